/*
 * Turns a 16-bit HP-IB library status into its fixed message by indexing a table of fourteen
 * texts.
 */
#include "acquisition/hpib/hpib.h"

#include <array>

namespace lumo {

std::string Texto_Estado_HPIB(std::int16_t status) {
    static constexpr std::array<const char*, 14> kTexts = {
        " No error ",
        " Unknown error ",
        " Invalid select code or device address ",
        " Value out of range ",
        " Timeout ",
        " HP-IB must be controller ",
        " Pass control not permitted ",
        " Invalid Number ",
        " Improper addressing ",
        " File I/O Error ",
        " Cannot Open This Card ",
        " Card is not open ",
        " Cannot close card ",
        " Invalid handle for this ISC ",
    };
    // Any negative status, or any status of 14 or more, gives " What? ". For example, status 4
    // gives " Timeout ".
    if (status < 0 || status >= static_cast<std::int16_t>(kTexts.size())) return " What? ";
    return kTexts[static_cast<std::size_t>(status)];
}

}  // namespace lumo
