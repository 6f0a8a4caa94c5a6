#include "acquisition/timer_rule.h"

#include <cmath>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

std::int32_t timer_interval(double duracion, double num_puntos) {
    if (num_puntos == 0) throw RunError(11);
    return to_int32(std::floor(1000 * duracion / num_puntos - 20));
}

double least_duration(double num_puntos) { return 21 * num_puntos / 1000; }

}  // namespace lumo
