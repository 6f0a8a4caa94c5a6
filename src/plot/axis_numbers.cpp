#include "plot/axis_numbers.h"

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

std::vector<std::string> range_numbers(double from, double to, int parts, std::size_t n) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(parts) + 1);
    for (int i = 0; i <= parts; ++i)
        out.push_back(cut_number(number_text(from + i * (to - from) / parts), n));
    return out;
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
