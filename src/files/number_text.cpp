#include "files/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

#include "files/run_error.h"

namespace lumo {

namespace {

// std::to_chars with a precision gives exactly what printf's %g gives in the "C" locale
// (same digits, trailing zeros removed, exponent with a sign and at least two digits),
// without looking at the locale and without iostreams. The program's conventions are then
// applied while copying: the blank or minus sign, no 0 before the point, an upper-case E.
template <class T>
std::string format(T v, int precision, bool leading_blank) {
    if (!std::isfinite(v)) throw RunError(6);
    if (v == 0) v = 0;  // -0 prints as 0
    // The largest doubles would round up to 1.79769313486232E+308, beyond the largest double,
    // and a file holding that text could not be read back: they print rounded down instead.
    constexpr double kLargestText = 1.79769313486231E+308;
    if constexpr (std::is_same_v<T, double>) {
        if (precision == 15 && std::fabs(v) > kLargestText)
            v = v < 0 ? -kLargestText : kLargestText;
    }
    char buf[64];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    if (result.ec != std::errc{}) throw RunError(6);  // cannot happen: 64 bytes always suffice
    const char* p = buf;
    const char* const end = result.ptr;

    std::string out;
    out.reserve(static_cast<std::size_t>(end - p) + 1);
    if (*p == '-') {
        out.push_back('-');
        ++p;
    } else if (leading_blank) {
        out.push_back(' ');
    }
    if (end - p >= 2 && p[0] == '0' && p[1] == '.') ++p;
    for (; p != end; ++p) out.push_back(*p == 'e' ? 'E' : *p);
    return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The longest number that starts at s[0], split into its parts.
struct NumberScan {
    std::size_t length = 0;  // characters taken; 0 when s does not begin with a number
    bool negative = false;
    std::string_view int_digits;   // digits before the point
    std::string_view frac_digits;  // digits after the point
    std::string_view exp_digits;   // digits of the exponent (empty when there is none)
    bool exp_negative = false;
};

NumberScan scan_number(std::string_view s) {
    NumberScan n;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        n.negative = s[i] == '-';
        ++i;
    }
    const std::size_t int_start = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    n.int_digits = s.substr(int_start, i - int_start);
    if (i < s.size() && s[i] == '.') {
        const std::size_t frac_start = ++i;
        while (i < s.size() && is_digit(s[i])) ++i;
        n.frac_digits = s.substr(frac_start, i - frac_start);
    }
    if (n.int_digits.empty() && n.frac_digits.empty()) return NumberScan{};  // "", "-", "."
    std::size_t length = i;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool exp_negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exp_negative = s[j] == '-';
            ++j;
        }
        const std::size_t exp_start = j;
        while (j < s.size() && is_digit(s[j])) ++j;
        if (j > exp_start) {  // the exponent counts only when a digit follows
            n.exp_digits = s.substr(exp_start, j - exp_start);
            n.exp_negative = exp_negative;
            length = j;
        }
    }
    n.length = length;
    return n;
}

// Decimal exponent of the number's first significant digit (123.4 -> 2, 0.05 -> -2),
// exponent part included, saturated far beyond the range of a double. Only asked when the
// conversion fell outside that range, so the number has a significant digit.
long long scientific_exponent(const NumberScan& n) {
    long long e = 0;
    std::size_t lead = 0;
    while (lead < n.int_digits.size() && n.int_digits[lead] == '0') ++lead;
    if (lead < n.int_digits.size()) {
        e = static_cast<long long>(n.int_digits.size() - lead) - 1;
    } else {
        std::size_t zeros = 0;
        while (zeros < n.frac_digits.size() && n.frac_digits[zeros] == '0') ++zeros;
        e = -static_cast<long long>(zeros) - 1;
    }
    long long x = 0;
    for (char c : n.exp_digits) {
        x = x * 10 + (c - '0');
        if (x > 1'000'000'000) break;
    }
    return e + (n.exp_negative ? -x : x);
}

double convert(const NumberScan& n, std::string_view s) {
    // from_chars takes neither a leading '+' nor a D exponent: copy the number without its
    // sign and with an 'e' for the exponent letter.
    const std::size_t sign = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const std::size_t size = n.length - sign;
    char small[64];
    std::string large;
    char* buf = small;
    if (size > sizeof small) {
        large.resize(size);
        buf = large.data();
    }
    for (std::size_t k = 0; k < size; ++k) {
        const char c = s[sign + k];
        buf[k] = (c == 'D' || c == 'd' || c == 'E') ? 'e' : c;
    }
    double value = 0;
    const auto result = std::from_chars(buf, buf + size, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (scientific_exponent(n) > 0) throw RunError(6);
        value = 0;  // too small for a double
    } else if (result.ec != std::errc{} || !std::isfinite(value)) {
        throw RunError(6);
    }
    return n.negative ? -value : value;
}

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

double round_half_even(double v) {
    double r = std::round(v);  // halves away from zero
    if (std::fabs(r - v) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}

// The common form of a number in a file, read in one step: an optional minus, then digits and
// a point, an optional E exponent, and nothing after it. from_chars takes exactly the numbers
// of that form that scan_number takes and rounds them the same way, so the value is the one
// convert would give; anything else (a '+', a D exponent, a number beyond a double, no
// number at all) is left to the general reading.
std::optional<double> quick_value(std::string_view s) {
    const std::size_t digit = !s.empty() && s[0] == '-' ? 1 : 0;
    if (digit >= s.size() || !(is_digit(s[digit]) || s[digit] == '.')) return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec != std::errc{} || result.ptr != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

namespace number_text_detail {
void raise_overflow() { throw RunError(6); }

std::string integer_text(std::int64_t v, bool leading_blank) {
    char buf[24];
    char* p = buf;
    if (v >= 0 && leading_blank) *p++ = ' ';
    p = std::to_chars(p, buf + sizeof buf, v).ptr;
    return std::string(buf, p);
}
}  // namespace number_text_detail

std::string number_text(double v) { return format(v, 15, true); }
std::string number_text(float v) { return format(v, 7, true); }
std::string bare_text(double v) { return format(v, 15, false); }
std::string bare_text(float v) { return format(v, 7, false); }

namespace {
std::string plain_text_fixed(double v, int decimals) {
    if (!std::isfinite(v)) throw RunError(6);
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) throw RunError(6);
    return std::string(buf, r.ptr);
}
}  // namespace

std::string plain_text(double v, int decimals) {
    std::string t = plain_text_fixed(v, decimals);
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    if (t == "-0") t = "0";
    return t;
}

std::string fixed_text(double v, int decimals) {
    std::string t = plain_text_fixed(v, decimals);
    const bool negative = t[0] == '-';
    std::string digits = negative ? t.substr(1) : t;
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
    // A value that rounds to zero prints without its sign.
    if (digits.find_first_not_of("0.") == std::string::npos) return " " + digits;
    return (negative ? "-" : " ") + digits;
}

double text_value(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    const NumberScan n = scan_number(s);
    if (n.length == 0) return 0;
    return convert(n, s);
}

std::optional<double> exact_text_value(std::string_view s) {
    s = trim_blanks(s);
    if (const std::optional<double> quick = quick_value(s)) return quick;
    const NumberScan n = scan_number(s);
    if (n.length == 0 || n.length != s.size()) return std::nullopt;
    return convert(n, s);
}

std::optional<double> leading_value(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    const NumberScan n = scan_number(s);
    if (n.length == 0) return std::nullopt;
    return convert(n, s);
}

namespace {

constexpr const char* kPlusMinus = "\u00A0\u00B1\u00A0";  // no-break space, ±, no-break space

// Both numbers with `decimals` decimals (value rounded there, σ already is).
std::string fixed_pair(double value, double sigma, int decimals) {
    std::string v = plain_text_fixed(value, decimals);
    if (v.find_first_not_of("-0.") == std::string::npos && v[0] == '-') v.erase(0, 1);  // -0.00
    return v + kPlusMinus + plain_text_fixed(sigma, decimals);
}

// σ rounded to two significant digits, and the power of ten of its last digit.
std::pair<double, int> two_digits(double sigma) {
    int place = static_cast<int>(std::floor(std::log10(sigma))) - 1;
    double rounded = std::round(sigma / std::pow(10.0, place));
    if (rounded >= 100) {  // 0.0996 -> 0.10
        ++place;
        rounded = std::round(sigma / std::pow(10.0, place));
    }
    return {rounded * std::pow(10.0, place), place};
}

}  // namespace

std::string value_sigma_text(double value, double sigma) {
    if (!std::isfinite(value) || !std::isfinite(sigma) || sigma < 0) throw RunError(6);
    if (sigma == 0)
        return plain_text(std::stod(bare_text(static_cast<float>(value))), 15) + kPlusMinus + "0";
    auto [s, place] = two_digits(sigma);
    const double magnitude = std::max(std::fabs(value), s);
    if (place >= -6 && magnitude < 1e7) {
        const double unit = std::pow(10.0, place);
        const double v = place > 0 ? std::round(value / unit) * unit : value;
        return fixed_pair(v, s, std::max(0, -place));
    }
    // A shared power of ten: that of the larger of the two.
    const int k = static_cast<int>(std::floor(std::log10(magnitude)));
    const double scale = std::pow(10.0, -k);
    auto [ms, mplace] = two_digits(sigma * scale);
    std::string exp = std::to_string(k < 0 ? -k : k);
    if (exp.size() < 2) exp.insert(0, "0");
    return "(" + fixed_pair(value * scale, ms, std::max(0, -mplace)) + ")E" + (k < 0 ? "-" : "+") +
           exp;
}

std::int16_t to_int16(double v) {
    const double r = round_half_even(v);
    if (!(r >= -32768.0 && r <= 32767.0)) throw RunError(6);  // also NaN
    return static_cast<std::int16_t>(r);
}

std::int32_t to_int32(double v) {
    const double r = round_half_even(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw RunError(6);
    return static_cast<std::int32_t>(r);
}

double checked_divide(double a, double b) {
    if (b == 0) throw RunError(a == 0 || std::isnan(a) ? 6 : 11);
    const double q = a / b;
    if (!std::isfinite(q)) throw RunError(6);
    return q;
}

}  // namespace lumo
