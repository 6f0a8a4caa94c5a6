#include "acquisition/timer_rule.h"

#include <cmath>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

std::int32_t timer_interval(double duracion, double num_puntos) {
    if (num_puntos == 0) throw RunError(11);
    return to_int32(std::floor(1000 * duracion / num_puntos - 20));
}

double least_duration(double n) {
    // 21 N / 1000 can fall a hair short once it has passed through binary
    // arithmetic (195 points: 4.095 s gives 0.99999... ms, so 0), so the value
    // as the user will read it is checked, a millisecond at a time.
    double d = 21 * n / 1000;
    for (int step = 0; step < 1000; ++step) {
        const double shown = text_value(bare_text(d));
        if (usable_interval(timer_interval(shown, n))) return shown;
        d += 0.001;
    }
    return d;
}

double scan_period_ms(bool from_duration, double duracion, double num_puntos,
                      std::int32_t interval_ms) {
    // Only while the interval in force is still the rule's for this duration and count: a
    // count changed since by other means (a register loaded) keeps the interval's own period.
    if (from_duration && duracion > 0 && num_puntos > 0) {
        const double period = 1000 * duracion / num_puntos;
        if (std::isfinite(period) && std::floor(period - 20) == interval_ms) return period;
    }
    return static_cast<double>(interval_ms) + 20;
}

}  // namespace lumo
