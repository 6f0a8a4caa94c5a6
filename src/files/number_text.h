// Numbers as text: the one place where the program turns numbers into text and text into
// numbers. Nothing else formats or parses a number.
//
// The text of a number (text boxes, plot labels, messages, the clipboard):
//   - a double gets at most 15 significant digits, a 32-bit float at most 7 (printf "%.15G" and
//     "%.7G"); the exponent form ("1.5E-07", "1E+15") is used when the decimal exponent is
//     below -4 or reaches the number of digits, with an upper-case E, a sign and at least two
//     exponent digits;
//   - a leading blank when the number is not negative, "-" otherwise; -0 prints as " 0";
//   - no 0 before the point (" .5", "-.25"), no trailing zeros, integers without a point.
// The period is the decimal separator whatever the C locale says.
// The bare text (numbers written in files) is the same without the leading blank.
//
// The value of a text (what the user types, what a file holds): leading blanks and tabs are
// skipped, the longest leading part that forms a number is taken (sign, digits, point,
// digits, and an exponent E/e/D/d with an optional sign, taken only when a digit follows),
// and a text without a number gives 0.
//
// Infinity and NaN never reach a text box, a plot or a file: formatting one, parsing a text
// beyond the range of a double, or storing out of range raises RunError 6 (overflow).
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

namespace number_text_detail {
std::string integer_text(std::int64_t v, bool leading_blank);
[[noreturn]] void raise_overflow();  // RunError 6
}  // namespace number_text_detail

std::string number_text(double v);
std::string number_text(float v);
// Integers (16- and 32-bit integer variables, counts) print their digits, without a point.
template <std::integral I>
requires(!std::same_as<I, bool>) std::string number_text(I v) {
    return number_text_detail::integer_text(static_cast<std::int64_t>(v), true);
}

std::string bare_text(double v);
std::string bare_text(float v);
template <std::integral I>
requires(!std::same_as<I, bool>) std::string bare_text(I v) {
    return number_text_detail::integer_text(static_cast<std::int64_t>(v), false);
}

// A number in plain decimal form for messages: the 0 before the point kept, no exponent, no
// leading blank, at most `decimals` decimals (rounded), trailing zeros dropped: 0.3, 4.1, 21.
std::string plain_text(double v, int decimals);

// A number with exactly `decimals` decimals (rounded to nearest), in the style of the text of a
// number: a leading blank when not negative, no 0 before the point, no exponent, trailing zeros
// kept so that numbers printed side by side line up: (1.78, 3) gives " 1.780", (.5, 2) " .50",
// (1000, 0) " 1000". Axis numbers that must tell neighbours apart use it.
std::string fixed_text(double v, int decimals);

// The value of a text; 0 when it does not begin with a number. RunError 6 when the number is
// beyond the range of a double; a number too small for a double gives 0.
double text_value(std::string_view s);

// The value of the number a text begins with, read as text_value reads it; nothing when the
// text holds no leading number ("", "abc", "-", "."), where text_value would give 0. RunError 6
// as text_value.
std::optional<double> leading_value(std::string_view s);

// A result with its standard deviation, as results are shown to the user: σ rounded to two
// significant digits and the value rounded to the same decimal place, both in plain decimal
// form with the 0 before the point and the trailing zeros of that place kept, joined by "±"
// between no-break spaces, so that no line break falls inside the pair: (1.785432, 0.01449)
// gives "1.785 ± 0.014", (12345.6, 234) "12350 ± 230". When that place lies beyond 6
// decimals, or the value reaches 10^7, both share a power of ten: "(2.180 ± 0.012)E-07".
// A σ of 0 shows the value with 7 significant digits and "± 0". RunError 6 when either is not
// finite or σ is negative.
std::string value_sigma_text(double value, double sigma);

// The value of a text that is one number and nothing else, blanks and tabs around it aside
// (the strict reading of a number field of a file). Empty (or only blanks) or anything other
// than a number gives nullopt. RunError 6 as text_value.
std::optional<double> exact_text_value(std::string_view s);

// The quick reading of a number field, for readers that go through a file in one pass: reads
// the number that starts at `p` (no blanks before it) in its common form — an optional sign,
// digits with an optional point, an optional exponent (E, e, D or d, an optional sign, at least
// one digit) — into `value` and returns where it ends. Gives nullptr, and leaves `value` alone,
// where it cannot settle the value exactly by itself: no number there, an exponent letter with
// no digit after it, more than 19 significant digits, digits beyond 2^53 or a power of ten
// beyond 10^22. The caller then reads the field the general way (exact_text_value), which
// gives the same value wherever this one gives one.
// It is inline: a reader calls it once a number, thousands of times a file.
[[gnu::always_inline]] inline const char* quick_number(const char* p, const char* end,
                                                       double& value);

// Storing a number into a 16- or 32-bit integer: rounded half to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2); RunError 6 when the rounded value is outside the integer's range or v is NaN.
std::int16_t to_int16(double v);
std::int32_t to_int32(double v);

// Storing a number into a 32-bit float: rounded to nearest; RunError 6 when the result would
// be infinite (magnitude beyond the largest float) or v is not finite.
inline float to_float(double v) {
    // The smallest magnitude that rounds to infinity as a float: FLT_MAX plus half a unit
    // in its last place (a tie that rounds to the even neighbour, which is infinity).
    constexpr double kOverflow = 0x1.ffffffp+127;
    if (!(v < kOverflow && v > -kOverflow)) number_text_detail::raise_overflow();  // also NaN
    return static_cast<float>(v);
}

// a / b: RunError 11 (division by zero) when b is 0 and a is not; RunError 6 (overflow) for
// 0 / 0 and whenever the quotient is not finite.
double checked_divide(double a, double b);

// ---- the quick reading, inline ----------------------------------------------------------------

namespace number_text_detail {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits from p on (up to `end`), appended to m, which wraps beyond 64 bits: the caller
// counts the digits. Eight bytes at a time where eight remain (the bytes of the text are the
// low bytes of a little-endian word, the first the lowest): the digits among them found at
// once, then turned into their value by adding neighbouring digits, pairs and quadruples in
// three multiplications (the method of W. Muła and D. Lemire, 2018, for eight ASCII digits).
[[gnu::always_inline]] inline const char* gather_digits(const char* p, const char* const end,
                                                        std::uint64_t& m) {
    if constexpr (std::endian::native == std::endian::little) {
        static constexpr std::uint64_t kPowers[] = {1,      10,      100,      1000,     10000,
                                                    100000, 1000000, 10000000, 100000000};
        while (end - p >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            // A byte is a digit when its high half is 3 and its low half at most 9 (the low
            // half plus 6 stays below 16): each test is done within its byte.
            const std::uint64_t other =
                ((bytes & 0xF0F0F0F0F0F0F0F0) ^ 0x3030303030303030) |
                (((bytes & 0x0F0F0F0F0F0F0F0F) + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0);
            const int n = other == 0 ? 8 : std::countr_zero(other) / 8;
            if (n == 0) return p;
            // The n digits' values, moved to the top bytes with zeros (leading zero digits)
            // below them; what the subtraction did to the bytes after them is shifted out.
            std::uint64_t v = (bytes - 0x3030303030303030) << (8 * (8 - n));
            v = v * 10 + (v >> 8);
            v = (((v & 0x000000FF000000FF) * 0x000F424000000064) +
                 (((v >> 16) & 0x000000FF000000FF) * 0x0000271000000001)) >>
                32;
            m = m * kPowers[n] + static_cast<std::uint32_t>(v);
            p += n;
            if (n < 8) return p;
        }
    }
    for (; p != end && is_digit(*p); ++p) m = m * 10 + static_cast<unsigned>(*p - '0');
    return p;
}

}  // namespace number_text_detail

[[gnu::always_inline]] inline const char* quick_number(const char* p, const char* const end,
                                                       double& value) {
    using number_text_detail::gather_digits;
    using number_text_detail::is_digit;
    // The digits are gathered into one integer m and a power of ten e, value = m 10^e. When m
    // and 10^|e| are both exact doubles (m up to 2^53, |e| up to 22), one multiplication or
    // division rounds the exact value once, to nearest: the correctly rounded value that
    // from_chars gives too (Clinger 1990, "How to read floating point numbers accurately",
    // the fast path of section 3).
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::ptrdiff_t kMaxDigits = 19;  // 10^19 - 1 fits 64 bits
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    const char* const first = p;
    std::uint64_t m = 0;
    if (p != end && *p != '.') p = gather_digits(p, end, m);  // ".5" has no whole part
    std::ptrdiff_t digits = p - first;
    long long e = 0;  // beyond any int: it counts digits
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        p = gather_digits(p, end, m);
        digits += p - fraction;
        e = -static_cast<long long>(p - fraction);
    }
    if (digits == 0) return nullptr;
    if (digits > kMaxDigits) {
        // Leading zeros add nothing to m: only the digits from the first other one count.
        for (const char* z = first; z != p && (*z == '0' || *z == '.'); ++z)
            if (*z == '0') --digits;
        if (digits > kMaxDigits) return nullptr;
    }
    if (p != end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
        ++p;
        bool exp_negative = false;
        if (p != end && (*p == '+' || *p == '-')) exp_negative = *p++ == '-';
        if (p == end || !is_digit(*p)) return nullptr;
        long long x = 0;
        for (; p != end && is_digit(*p); ++p)
            if (x < 100000) x = x * 10 + (*p - '0');
        e += exp_negative ? -x : x;
    }
    if (m == 0) {
        value = negative ? -0.0 : 0.0;
        return p;
    }
    if (m > (std::uint64_t{1} << 53) || e < -22 || e > 22) return nullptr;
    const double v =
        e < 0 ? static_cast<double>(m) / kPowers[-e] : static_cast<double>(m) * kPowers[e];
    value = negative ? -v : v;
    return p;
}

}  // namespace lumo
