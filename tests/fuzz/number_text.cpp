// Fuzz target: the value of a text and the text of a number (number_text.h), the one place
// where the program turns text into numbers and back, fed any text.
//
// Properties:
//   - reading raises only 6 (a number beyond a double), never gives inf or nan, and the strict
//     reading of a field (exact_text_value), when it finds a number, finds the value that the
//     reading of typed text finds;
//   - the text of any value read is a fixed point as a double (15 digits): read again it
//     gives a value with the same text, which reads back to itself exactly; it is itself one number
//     to the strict reading; the shown form is the bare form with a blank before it when the number
//     is not negative;
//   - as a float (7 digits) the text reads back to the same value to 7 significant digits,
//     and from then on it is a fixed point: that float's text reads back to that float;
//   - storing into a 16- or 32-bit integer raises only 6 and rounds to the nearest integer;
//   - the quick reading of file readers (quick_number) never raises, and where it reads a
//     whole text it gives the strict reading's value to the bit.
#include "files/number_text.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"

namespace {

using namespace lumo;

template <typename T>
void check_integer_store(double v, T (*store)(double)) {
    try {
        const T stored = store(v);
        FUZZ_CHECK(std::fabs(static_cast<double>(stored) - v) <= 0.5, bare_text(v));
    } catch (const RunError& e) {
        FUZZ_DOCUMENTED(e, 6);
        FUZZ_CHECK(!(std::fabs(v) < static_cast<double>(std::numeric_limits<T>::max())),
                   "overflow raised for " + bare_text(v));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double quick = 0;
    if (!text.empty() &&
        quick_number(text.data(), text.data() + text.size(), quick) == text.data() + text.size()) {
        const std::optional<double> strict = exact_text_value(text);
        FUZZ_CHECK(
            strict && std::bit_cast<std::uint64_t>(*strict) == std::bit_cast<std::uint64_t>(quick),
            "the quick reading gives " + bare_text(quick));
    }
    double value = 0;
    try {
        value = text_value(text);
    } catch (const RunError& e) {
        FUZZ_DOCUMENTED(e, 6);
        try {
            (void)exact_text_value(text);
        } catch (const RunError& strict) {
            FUZZ_DOCUMENTED(strict, 6);
        }
        return 0;
    }
    FUZZ_CHECK(std::isfinite(value), "a value that is not finite");
    try {
        if (const std::optional<double> strict = exact_text_value(text)) {
            FUZZ_CHECK(*strict == value, bare_text(*strict) + " against " + bare_text(value));
        }
    } catch (const RunError& e) {
        FUZZ_CHECK(false, "the strict reading overflowed where the other did not");
    }

    const std::string bare = bare_text(value);
    const double back = text_value(bare);
    FUZZ_CHECK(bare_text(back) == bare, bare);
    FUZZ_CHECK(text_value(bare_text(back)) == back, bare);
    FUZZ_CHECK(exact_text_value(bare) == text_value(bare), bare);
    const std::string shown = number_text(value);
    FUZZ_CHECK(shown == (bare.front() == '-' ? bare : " " + bare), shown + " / " + bare);

    try {
        const float f = to_float(value);
        const float back = to_float(text_value(bare_text(f)));
        FUZZ_CHECK(fuzz::same_to_seven_digits(f, back), bare_text(f) + " -> " + bare_text(back));
        FUZZ_CHECK(to_float(text_value(bare_text(back))) == back, bare_text(back));
    } catch (const RunError& e) {
        FUZZ_DOCUMENTED(e, 6);
        FUZZ_CHECK(std::fabs(value) > std::numeric_limits<float>::max(),
                   "a float overflow for " + bare);
    }

    check_integer_store<std::int16_t>(value, &to_int16);
    check_integer_store<std::int32_t>(value, &to_int32);
    return 0;
}
