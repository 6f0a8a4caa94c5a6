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

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

namespace number_text_detail {
std::string integer_text(std::int64_t v, bool leading_blank);
}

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

// A value with its standard deviation, "v ± σ", in plain decimal form (no exponent, the 0
// before the point kept): σ to two significant digits and v to the same decimals, trailing
// zeros kept so that the two read alike ("2.600 ± 0.012", "25030 ± 310", "99700 ± 1200");
// 4 decimals when σ is 0. At most 9 decimals.
std::string value_sigma_text(double value, double sigma);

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

// Storing a number into a 16- or 32-bit integer: rounded half to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2); RunError 6 when the rounded value is outside the integer's range or v is NaN.
std::int16_t to_int16(double v);
std::int32_t to_int32(double v);

// Storing a number into a 32-bit float: rounded to nearest; RunError 6 when the result would
// be infinite (magnitude beyond the largest float) or v is not finite.
float to_float(double v);

// a / b: RunError 11 (division by zero) when b is 0 and a is not; RunError 6 (overflow) for
// 0 / 0 and whenever the quotient is not finite.
double checked_divide(double a, double b);

}  // namespace lumo
