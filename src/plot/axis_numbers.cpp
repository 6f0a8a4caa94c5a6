#include "plot/axis_numbers.h"

#include <cmath>
#include <utility>

#include "files/number_text.h"

namespace lumo {

std::string cut_number(const std::string& t, std::size_t n) {
    if (t.size() <= n) return t;
    if (t.find('E') != std::string::npos) return t;
    // Every digit before the point must survive: the point may fall at the cut itself.
    const auto point = t.find('.');
    if (point == std::string::npos || point > n) return t;
    return t.substr(0, n);
}

namespace {

bool has_exponent(const std::string& t) { return t.find('E') != std::string::npos; }

// The part of a text before its point (all of it when it has none).
std::string whole_part(const std::string& t) { return t.substr(0, t.find('.')); }

// Whether the cut texts put a wrong number on the axis.
bool misleading(const std::vector<double>& values, const std::vector<std::string>& cut) {
    for (std::size_t i = 0; i < cut.size(); ++i) {
        const std::string& t = cut[i];
        if (has_exponent(t)) continue;  // never cut
        const std::string full = number_text(values[i]);
        if (has_exponent(full)) return true;  // a cut took its exponent away
        if (!t.empty() && t.back() == '.') return true;
        if (whole_part(t) != whole_part(full)) return true;
        if (i > 0 && t == cut[i - 1]) return true;
    }
    return false;
}

// Decimals beyond which no axis of the program needs to go.
constexpr int kMostDecimals = 12;

}  // namespace

std::vector<std::string> readable_axis_numbers(const std::vector<double>& values,
                                               std::vector<std::string> cut) {
    if (values.size() != cut.size() || !misleading(values, cut)) return cut;
    for (const double v : values)
        if (!std::isfinite(v) || std::fabs(v) >= 1e15) return cut;
    double spacing = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double gap = std::fabs(values[i] - values[i - 1]);
        if (i == 1 || gap < spacing) spacing = gap;
    }
    for (int d = 0; d <= kMostDecimals; ++d) {
        std::vector<std::string> out;
        bool fits = true;
        for (std::size_t i = 0; i < values.size() && fits; ++i) {
            out.push_back(fixed_text(values[i], d));
            const double shown = text_value(out.back());
            fits = std::fabs(shown - values[i]) <= spacing / 5 && (i == 0 || out[i] != out[i - 1]);
        }
        if (fits) return out;
    }
    // Labels that no number of decimals tells apart (an axis of no extent): whole texts.
    std::vector<std::string> whole;
    for (const double v : values) whole.push_back(number_text(v));
    return whole;
}

std::vector<std::string> range_numbers(double from, double to, int parts, std::size_t n) {
    std::vector<double> values;
    std::vector<std::string> out;
    values.reserve(static_cast<std::size_t>(parts) + 1);
    out.reserve(static_cast<std::size_t>(parts) + 1);
    for (int i = 0; i <= parts; ++i) {
        values.push_back(from + i * (to - from) / parts);
        out.push_back(cut_number(number_text(values.back()), n));
    }
    return readable_axis_numbers(values, std::move(out));
}

namespace {
double step(double extent, std::size_t count) {
    return count > 1 ? extent / static_cast<double>(count - 1) : 0;
}
}  // namespace

void print_x_numbers(Surface& window, const Place& c, const std::vector<std::string>& numbers,
                     const Font& font, Color color) {
    const double dx = step(c.width, numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        window.text(numbers[i], c.left + static_cast<double>(i) * dx, c.top + c.height + 100,
                    HAlign::Center, VAlign::Top, font, color);
}

void print_y_numbers(Surface& window, const Place& c, const std::vector<std::string>& numbers,
                     const Font& font, Color color) {
    const double dy = step(c.height, numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        window.text(numbers[i], c.left - 50, c.top + static_cast<double>(i) * dy, HAlign::Right,
                    VAlign::Center, font, color);
}

}  // namespace lumo
