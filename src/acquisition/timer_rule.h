// The timer-interval rule of a scan: one point per tick, N points spread over
// the duration D (s) of the sweep, 20 ms of every tick set aside for the
// reading and the drawing:
//
//     interval (ms) = Int(1000 * D / N - 20), Int rounding down.
//
// For N = 500: 110 s -> 200 ms, 137.5 s -> 255 ms, 165 s -> 310 ms,
// 220 s -> 420 ms; for N = 1000, 220 s -> 200 ms.
//
// The interval is what the timer shows ("Comprobación intervalo de reloj"); the ticks of a
// scan come on a schedule of their own (scan_period_ms). Int() drops up to a millisecond a
// tick, which over 1500 points of 400 s would end the scan a second early and take its last
// point a whole nanometre short of where the read-out puts it: so when the interval came from
// the duration, tick k is due k x D / N after the start, whatever the fraction of a
// millisecond. An interval typed by hand ("Ajuste", a test scan) has no duration behind it,
// and its ticks come every interval + 20 ms.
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

// The period of the scan's ticks, ms: 1000 x duracion / num_puntos when the interval in
// force came from that duration (`from_duration`) and is still the rule's for it and this
// count, else interval_ms + 20.
double scan_period_ms(bool from_duration, double duracion, double num_puntos,
                      std::int32_t interval_ms);

}  // namespace lumo
