// The limits that the scan settings keep: the number of points that the
// spectrum arrays hold and a timer interval that the timer can run at, with
// the messages that refuse anything else.
#pragma once

#include <cstdint>
#include <string>

namespace lumo {

// "AVISO" message when the number of points is refused.
inline constexpr const char* kNumPuntosRefusal =
    "El número de puntos debe ser un número entero entre 1 y 5000";

// Whether a spectrum can have n points: a whole number from 1 to 5000 (a spectrum saved
// with 2.5 points could not be loaded back).
bool valid_num_puntos(double n);

// "AVISO" message of the conditions dialog for an interval of `ms` that the timer cannot
// take, with the least duration that works for n points, rounded up to a tenth of a second.
std::string interval_refusal(std::int32_t ms, double n);

// "AVISO" message of the test-scan dialog (which takes the interval itself, in ms) for an
// interval the timer cannot take: the least interval is 1 ms.
std::string interval_ms_refusal(std::int32_t ms);

}  // namespace lumo
