// The timer-interval rule of a scan: one point per tick, N points spread over
// the duration D (s) of the sweep, 20 ms of every tick set aside for the
// reading and the drawing:
//
//     interval (ms) = Int(1000 * D / N - 20), Int rounding down.
//
// For N = 500: 110 s -> 200 ms, 137.5 s -> 255 ms, 165 s -> 310 ms,
// 220 s -> 420 ms; for N = 1000, 220 s -> 200 ms.
#pragma once

#include <cstdint>

namespace lumo {

// The rule as it stands; the result may be 0 or negative (a duration too
// short for N points), which the timer cannot take: see usable_interval.
// RunError 11 when N is 0, RunError 6 when the result does not fit 32 bits.
std::int32_t timer_interval(double duracion, double num_puntos);

// Whether the timer can run at this interval (at least 1 ms).
inline bool usable_interval(std::int32_t ms) { return ms >= 1; }

// The least duration (s), as it is shown to the user, whose interval is at
// least 1 ms for N points (1..5000): about 21 * N / 1000, and typed back into
// the conditions dialog it is accepted.
double least_duration(double num_puntos);

}  // namespace lumo
