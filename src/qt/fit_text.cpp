#include "qt/fit_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace lumo::qt {

namespace {

// The fewest significant digits a read-out shows, whatever the box's width.
constexpr std::size_t kLeastDigits = 4;

struct Parts {
    std::string prefix;    // leading blanks and sign
    std::string whole;     // digits before the point
    std::string fraction;  // digits after it
    std::optional<int> exponent;
};

bool digits(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// " 2.567114E-07", "-1E+15", ".5E-03", " 694.2578", "-.25"; nothing for a text of another
// shape.
std::optional<Parts> split(const std::string& text) {
    Parts p;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '-' || text[i] == '+')) ++i;
    p.prefix = text.substr(0, i);
    const std::size_t e = text.find_first_of("Ee", i);
    const std::string mantissa = text.substr(i, e == std::string::npos ? e : e - i);
    const std::size_t point = mantissa.find('.');
    p.whole = mantissa.substr(0, point);
    if (point != std::string::npos) p.fraction = mantissa.substr(point + 1);
    if (p.whole.size() + p.fraction.size() == 0) return std::nullopt;
    if (!digits(p.whole) || !digits(p.fraction)) return std::nullopt;
    if (e == std::string::npos) return p;
    std::string exp = text.substr(e + 1);
    const bool negative = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.erase(0, 1);
    if (exp.empty() || exp.size() > 4 || !digits(exp)) return std::nullopt;
    p.exponent = std::atoi(exp.c_str()) * (negative ? -1 : 1);
    return p;
}

// The decimals that keep `kLeastDigits` significant digits (all there are, when fewer).
std::size_t least_decimals(const Parts& p) {
    const std::size_t lead = p.whole.find_first_not_of('0');
    if (lead != std::string::npos) {
        const std::size_t in_whole = p.whole.size() - lead;
        return std::min(p.fraction.size(), in_whole >= kLeastDigits ? 0 : kLeastDigits - in_whole);
    }
    const std::size_t zeros = std::min(p.fraction.find_first_not_of('0'), p.fraction.size());
    return std::min(p.fraction.size(), zeros + kLeastDigits);
}

// The number rounded half up to `keep` decimals, its trailing zeros kept (they tell how many
// digits are shown): for the exponent form the exponent one higher when the rounding carries a
// one-digit whole part to 10.
std::string rounded(const Parts& p, std::size_t keep) {
    std::string d = p.whole + p.fraction.substr(0, keep);
    std::size_t whole_len = p.whole.size();
    if (keep < p.fraction.size() && p.fraction[keep] >= '5') {
        std::size_t k = d.size();
        bool carry = true;
        while (carry && k > 0) {
            --k;
            if (d[k] == '9') {
                d[k] = '0';
            } else {
                ++d[k];
                carry = false;
            }
        }
        if (carry) {
            d.insert(d.begin(), '1');
            ++whole_len;
        }
    }
    std::string whole = d.substr(0, whole_len);
    std::string fraction = d.substr(whole_len);
    if (!p.exponent) return p.prefix + whole + (fraction.empty() ? "" : "." + fraction);
    int exponent = *p.exponent;
    if (whole.size() == 2 && p.whole.size() == 1) {
        // 9.99 to no decimals is 10: written as 1 with the exponent one higher.
        fraction = (whole.substr(1) + fraction).substr(0, keep);
        whole = whole.substr(0, 1);
        ++exponent;
    }
    std::string exp = std::to_string(exponent < 0 ? -exponent : exponent);
    if (exp.size() < 2) exp.insert(0, "0");
    return p.prefix + whole + (fraction.empty() ? "" : "." + fraction) + "E" +
           (exponent < 0 ? "-" : "+") + exp;
}

}  // namespace

std::string fit_number_text(const std::string& text,
                            const std::function<bool(const std::string&)>& fits) {
    if (fits(text)) return text;
    const std::optional<Parts> parts = split(text);
    if (!parts) return text;
    const std::size_t least = least_decimals(*parts);
    std::string candidate = text;
    for (std::size_t keep = parts->fraction.size(); keep-- > least;) {
        candidate = rounded(*parts, keep);
        if (fits(candidate)) return candidate;
    }
    return candidate;
}

}  // namespace lumo::qt
