/*
 * Implements the plot pieces shared by every window: the value-to-canvas map with its run errors,
 * a pen guard, tick marks, the mouse read-out, and the axis numbers.
 */
#include "plot/axes.h"

#include <cmath>

#include "files/number_text.h"
#include "files/run_error.h"
#include "plot/axis_numbers.h"

namespace lumo {

CanvasScale::CanvasScale(double lo, double hi) : lo_(lo), span_(hi - lo) {
    // A zero span is refused here, before any division happens.
    if (span_ == 0) throw RunError(11);
}

double CanvasScale::operator()(double v) const {
    // Example: lo 0, hi 10, v 4 gives 500 × 4 / 10 = 200; a huge v or a NaN fails the finite
    // check.
    const double p = kCanvasUnits * (v - lo_) / span_;
    if (!std::isfinite(p)) throw RunError(6);
    return p;
}

// The old width and colour are saved before they change; the destructor restores them, even when
// drawing throws.
ScopedPen::ScopedPen(Surface& canvas, int width, std::optional<Color> colour)
    : canvas_(canvas), width_(canvas.draw_width()), colour_(canvas.foreground()) {
    canvas_.set_draw_width(width);
    if (colour) canvas_.set_foreground(*colour);
}

ScopedPen::~ScopedPen() {
    canvas_.set_draw_width(width_);
    canvas_.set_foreground(colour_);
}

// A 0..10 range maps each unit to 50 canvas units.
CanvasScale intensity_scale() { return CanvasScale(0, 10); }

void draw_ticks(Surface& canvas, TickEdges edges) {
    const bool all = edges == TickEdges::All;
    for (int k = 1; k <= 4; ++k) canvas.line(100 * k, 0, 100 * k, 7);
    if (all)
        for (int k = 1; k <= 4; ++k) canvas.line(100 * k, 500, 100 * k, 493);
    for (int k = 1; k <= 4; ++k) canvas.line(0, 100 * k, 5, 100 * k);
    if (all)
        for (int k = 1; k <= 4; ++k) canvas.line(500, 100 * k, 495, 100 * k);
}

std::string readout_text(double lo, double hi, double pos) {
    // Example: lo 0, hi 10, pos 250 gives 0 + 250 × 10 / 500 = 5.
    return number_text(lo + pos * (hi - lo) / kCanvasUnits);
}

std::vector<std::string> cut_axis_labels(double lo, double hi, std::size_t length) {
    return range_numbers(lo, hi, 5, length);
}

std::vector<std::string> intensity_labels() {
    std::vector<std::string> labels;
    // i from 0 to 5 gives 100, 80, 60, 40, 20, 0.
    for (int i = 0; i <= 5; ++i) labels.push_back(number_text(static_cast<double>(100 - 20 * i)));
    return labels;
}

void print_axis_numbers(Surface& window, const Place& c, const Font& font, Color color,
                        const std::vector<std::string>& x_labels,
                        const std::vector<std::string>& y_labels) {
    // Example: a canvas at left 1000 and width 5000 puts label 2 at 1000 + 2 × 5000 / 5 = 3000
    // twips.
    for (std::size_t i = 0; i < x_labels.size(); ++i)
        window.text(x_labels[i], c.left + static_cast<double>(i) * c.width / 5.0,
                    c.top + c.height + 100, HAlign::Center, VAlign::Top, font, color);
    for (std::size_t i = 0; i < y_labels.size(); ++i)
        window.text(y_labels[i], c.left - 50, c.top + static_cast<double>(i) * c.height / 5.0,
                    HAlign::Right, VAlign::Center, font, color);
}

}  // namespace lumo
