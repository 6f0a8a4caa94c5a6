/*
 * Checks a scan's number of points and builds the refusal messages for timer intervals.
 */
#include "acquisition/scan_settings.h"

#include <cmath>

#include "acquisition/timer_rule.h"
#include "files/number_text.h"
#include "workspace/workspace.h"

namespace lumo {

// NaN fails every comparison here, so it is refused along with fractions and values out of range.
bool valid_num_puntos(double n) { return n >= 1 && n <= kMaxPuntos && n == std::floor(n); }

std::string interval_refusal(std::int32_t ms, double n) {
    // Rounded up, so the duration named is one the dialog accepts.
    const double tenths = std::ceil(least_duration(n) * 10 - 1e-9) / 10;
    // least_duration of 2.31 s gives 23.1 tenths, rounded up to 24, so the message names 2.4 s.
    return "Intervalo de reloj no válido: " + bare_text(ms) + " ms. Para" + number_text(n) +
           " puntos la duración del barrido debe ser de al menos " + plain_text(tenths, 1) + " s.";
}

std::string interval_ms_refusal(std::int32_t ms) {
    return "Intervalo de reloj no válido: " + bare_text(ms) +
           " ms. El intervalo debe ser de al menos 1 ms.";
}

}  // namespace lumo
