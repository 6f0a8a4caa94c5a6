/*
 * Texto_Estado_HPIB gives each status 0 to 13 its own English text, padded with one blank at each
 * end. Any other value, including negatives and both int16 extremes, gives " What? ".
 */
#include <gtest/gtest.h>

#include "acquisition/hpib/hpib.h"

namespace lumo {
namespace {

TEST(HpibStatusText, EveryStatusHasItsTextWithTheBlanksAtBothEnds) {
    struct Case {
        std::int16_t status;
        const char* text;
    };
    const Case cases[] = {
        {0, " No error "},
        {1, " Unknown error "},
        {2, " Invalid select code or device address "},
        {3, " Value out of range "},
        {4, " Timeout "},
        {5, " HP-IB must be controller "},
        {6, " Pass control not permitted "},
        {7, " Invalid Number "},
        {8, " Improper addressing "},
        {9, " File I/O Error "},
        {10, " Cannot Open This Card "},
        {11, " Card is not open "},
        {12, " Cannot close card "},
        {13, " Invalid handle for this ISC "},
        // Any other status.
        {14, " What? "},
        {-1, " What? "},
        {100, " What? "},
        {32767, " What? "},
        {-32768, " What? "},
    };
    // Compared as text, so the blanks at both ends must match too.
    for (const Case& c : cases) {
        EXPECT_EQ(Texto_Estado_HPIB(c.status), c.text) << "status " << c.status;
    }
}

}  // namespace
}  // namespace lumo
