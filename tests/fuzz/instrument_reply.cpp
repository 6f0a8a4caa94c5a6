// Fuzz target: the reader of an instrument's reply (acquisition/hpib/instrument_reply.h),
// the one reader of the bytes that come back from the bus.
//
// Properties:
//   - any bytes give a number, not-a-number or out-of-range, and nothing escapes;
//   - a number is finite, and it is the value of the reply's text (the program's rule),
//     stored as a 32-bit float: the whole reply was that one number;
//   - no reply with anything but one number in it is a number: none with a '#' ("1.#INF"),
//     none with a blank between two characters that are not blanks ("1.5 2.5");
//   - the text of any number read back is read as the same number, with line ends after
//     it or not.
#include "acquisition/hpib/instrument_reply.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/number_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const InstrumentReply reply = parse_instrument_reply(bytes);
    if (reply.kind != InstrumentReply::Kind::Number) return 0;

    FUZZ_CHECK(std::isfinite(reply.value), "a number that is not finite");
    FUZZ_CHECK(bytes.find('#') == std::string_view::npos, "a reply with '#' read as a number");
    std::string_view inner = bytes;
    while (!inner.empty() && (inner.back() == '\n' || inner.back() == '\r')) inner.remove_suffix(1);
    while (!inner.empty() && (inner.front() == ' ' || inner.front() == '\t'))
        inner.remove_prefix(1);
    while (!inner.empty() && (inner.back() == ' ' || inner.back() == '\t')) inner.remove_suffix(1);
    FUZZ_CHECK(
        inner.find(' ') == std::string_view::npos && inner.find('\t') == std::string_view::npos,
        "two numbers read as one");
    FUZZ_CHECK(static_cast<double>(reply.value) == static_cast<double>(to_float(text_value(inner))),
               "the number is not the value of the reply's text");

    const std::string again = bare_text(reply.value);
    for (const std::string& text : {again, again + "\r\n", " " + again + "\n"}) {
        const InstrumentReply back = parse_instrument_reply(text);
        FUZZ_CHECK(back.kind == InstrumentReply::Kind::Number, "a number's text not read back");
        FUZZ_CHECK(fuzz::same_to_seven_digits(back.value, reply.value), "read back otherwise");
    }
    return 0;
}
