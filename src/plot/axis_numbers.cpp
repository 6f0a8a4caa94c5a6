#include "plot/axis_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

std::vector<std::string> whole_texts(const std::vector<double>& values) {
    std::vector<std::string> whole;
    for (const double v : values) whole.push_back(number_text(v));
    return whole;
}

// Decimals beyond which no axis of the program needs to go.
constexpr int kMostDecimals = 12;

// Axes whose numbers are written in the exponent form (very large or very small magnitudes)
// keep the window's texts, which the exponent rule already makes whole.
bool exponent_axis(const std::vector<double>& values) {
    double largest = 0;
    for (const double v : values) largest = std::max(largest, std::fabs(v));
    return largest >= 1e7 || (largest > 0 && largest < 1e-4);
}

// Whether `labels`, written with `decimals` decimals, read as an even axis for `values`: each
// within a tenth of the spacing of its value, and the steps between neighbours equal, or
// unequal by one unit of the last decimal where that unit is at most 5 % of a step (so that
// "1.931 1.935 1.938" is not even, and "1.7762 1.7803 1.7845" is).
bool reads_evenly(const std::vector<double>& values, const std::vector<std::string>& labels,
                  int decimals, double spacing) {
    const double unit = std::pow(10.0, -decimals);
    long long lo = 0, hi = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double shown = text_value(labels[i]);
        if (std::fabs(shown - values[i]) > spacing / 10) return false;
        if (i == 0) continue;
        const long long step = std::llround((shown - text_value(labels[i - 1])) / unit);
        if (step == 0) return false;
        if (i == 1) {
            lo = hi = step;
        } else {
            if ((step > 0) != (lo > 0)) return false;
            lo = std::min(lo, step);
            hi = std::max(hi, step);
        }
    }
    const long long least = std::min(std::llabs(lo), std::llabs(hi));
    return hi - lo == 0 || (hi - lo == 1 && 20 * (hi - lo) <= least);
}

}  // namespace

std::vector<std::string> readable_axis_numbers(const std::vector<double>& values,
                                               std::vector<std::string> cut) {
    if (values.size() != cut.size() || values.size() < 2) return cut;
    for (const double v : values)
        if (!std::isfinite(v)) return cut;
    if (exponent_axis(values)) return misleading(values, cut) ? whole_texts(values) : cut;
    double spacing = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double gap = std::fabs(values[i] - values[i - 1]);
        if (i == 1 || gap < spacing) spacing = gap;
    }
    if (spacing == 0) return whole_texts(values);  // an axis of no extent
    for (int d = 0; d <= kMostDecimals; ++d) {
        std::vector<std::string> out;
        out.reserve(values.size());
        for (const double v : values) out.push_back(fixed_text(v, d));
        if (!reads_evenly(values, out, d, spacing)) continue;
        // The origin of an axis reads " 0", not " .00".
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == 0) out[i] = " 0";
        return out;
    }
    return whole_texts(values);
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
