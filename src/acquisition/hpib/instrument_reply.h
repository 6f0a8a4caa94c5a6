// The reply of an instrument to a query, as a reading: the whole reply, blanks, tabs
// and its line ends aside, must be one number ("1.5", "-2.25E-03", "+7"), and that
// number must fit a 32-bit float. Anything else is not a reading: "1.#INF", "-1.#IND",
// "1.#QNAN", "12abc", "1.5 2.5", an empty reply. The instruments' own codes for an
// overload or a missing number (9.9E+37, 9.91E+37) are numbers here; the scan tells
// them apart (acquisition/reading.h).
//
// This is the one reader of what comes back from the bus, so it takes any bytes
// (the fuzz target tests/fuzz/instrument_reply.cpp feeds it).
#pragma once

#include <string_view>

namespace lumo {

struct InstrumentReply {
    enum class Kind { Number, NotANumber, OutOfRange } kind = Kind::NotANumber;
    float value = 0;  // when kind is Number
};

InstrumentReply parse_instrument_reply(std::string_view reply);

}  // namespace lumo
