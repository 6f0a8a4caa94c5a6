/*
 * Trims trailing CR and LF from an instrument reply and sorts what is left into a float reading,
 * not a number, or a number out of float range.
 */
#include "acquisition/hpib/instrument_reply.h"

#include <optional>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

InstrumentReply parse_instrument_reply(std::string_view reply) {
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.remove_suffix(1);
    InstrumentReply out;
    try {
        const std::optional<double> number = exact_text_value(reply);
        if (!number) return out;
        out.value = to_float(*number);
        out.kind = InstrumentReply::Kind::Number;
    } catch (const RunError&) {
        out.kind = InstrumentReply::Kind::OutOfRange;
    }
    return out;
}

}  // namespace lumo
