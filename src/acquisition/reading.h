// A reading of a detector as a record of its own: the number the instrument gave,
// or why there is none, and when it came. A reading that failed never becomes data:
// the scan stores the 0 that the spectrum file needs for that point and keeps the
// point's failure, so that the plot, the status line, the journal and the question
// before saving all know it.
//
// Why a reading fails, in the words the user sees (the "kind" of a failure is its
// `reason`: each kind is told once per scan, and the status line counts the rest):
//
//   HP-IB status s                 "Timeout (estado 4)", "Card is not open (estado 11)"
//                                  (the status's text without its blanks)
//   the instrument's overload code "sobrecarga del instrumento"   (SCPI 9.9E+37, ±)
//   its not-a-number code, or a    "el instrumento no da un número" (SCPI 9.91E+37, or a
//   reply that is not one number    reply such as "1.#INF", "-1.#IND", "12abc")
//   lines nobody asked for         "el instrumento envía datos sin que se le pidan"
//   the card driver's error        its own text, "Device does not respond"
//
// and the end of a scan that a run of failures stopped says it a little longer
// (`stop_reason`): "el instrumento no responde (Timeout, estado 4)", "error del bus
// HP-IB (Card is not open, estado 11)", "error de la tarjeta (Device not open)".
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "acquisition/hpib/hpib.h"

namespace lumo {

struct Reading {
    bool ok = false;
    float value = 0;          // the instrument's number (before sign and factor), when ok
    std::string reason;       // why there is none; empty when ok
    std::string stop_reason;  // the same, as the end of a stopped scan says it
    double time_s = 0;        // when the answer (or its failure) came, on the steady clock
};

// The SCPI codes an instrument sends instead of a number.
inline constexpr float kScpiOverload = 9.9e37f;
inline constexpr float kScpiNotANumber = 9.91e37f;

inline constexpr const char* kReasonOverload = "sobrecarga del instrumento";
inline constexpr const char* kReasonNotANumber = "el instrumento no da un número";
inline constexpr const char* kReasonUnasked = "el instrumento envía datos sin que se le pidan";

// The number an instrument gave: a reading, unless it is one of the codes above or
// not finite.
Reading reading_of(float value, double time_s);

// A failed HP-IB call: its status, and what the library knows beyond it.
Reading hpib_failure(std::int16_t status, HpibFault fault, double time_s);

// A card reading that the driver refused, with the driver's text of its error.
Reading card_failure(const std::string& driver_text, double time_s);

// A number of points and the word: "1 lectura fallida", "3 lecturas fallidas".
std::string failed_readings_text(std::size_t count);

// The points as the user reads them, runs joined by a dash: "40–100", "3, 7–9, 12".
// After six runs the rest is left as ", …".
std::string point_list_text(const std::set<int>& points);

}  // namespace lumo
