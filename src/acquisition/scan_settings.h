// The limits that the scan settings keep: the number of points that the
// spectrum arrays hold and a timer interval that the timer can run at, with
// the messages that refuse anything else.
#pragma once

#include <cstdint>
#include <string>

namespace lumo {

// "AVISO" message when the number of points is refused.
inline constexpr const char* kNumPuntosRefusal = "El número de puntos debe estar entre 1 y 5000";

// Whether a spectrum can have n points: 1 to 5000.
bool valid_num_puntos(double n);

// "AVISO" message for an interval of `ms` that the timer cannot take, with the
// least duration that works for n points.
std::string interval_refusal(std::int32_t ms, double n);

}  // namespace lumo
