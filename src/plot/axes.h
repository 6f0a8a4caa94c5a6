// The pieces that every plot window shares: the map of a value range onto the 500-unit
// canvas, the tick marks, the read-out of a mouse-down, the axis numbers printed on the
// window around the canvas, and the plotting of a curve as one dot per point. Each window
// gives its own range, labels and cut rule as parameters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/font.h"
#include "platform/form.h"
#include "platform/surface.h"

namespace lumo {

// The canvas runs 0..500 user units across and up.
inline constexpr double kCanvasUnits = 500;

// The map of a value range onto the canvas: lo at 0, hi at 500, so v lies at
// 500 (v - lo) / (hi - lo). hi below lo mirrors the axis.
class CanvasScale {
  public:
    // RunError 11 (division by zero) when the range has no extent (lo equal to hi).
    CanvasScale(double lo, double hi);
    // The canvas position of v; RunError 6 (overflow) when it is not a finite number.
    double operator()(double v) const;

  private:
    double lo_, span_;
};

// The y scale of the intensity plots: v at 50 v, so 0..10 fills the height.
CanvasScale intensity_scale();

// Tick marks at 100, 200, 300 and 400, 7 units long on the x edges and 5 on the y edges, in
// the canvas's drawing colour: the bottom edge, then (All) the top edge, then the left edge,
// then (All) the right edge.
enum class TickEdges { BottomLeft, All };
void draw_ticks(Surface& canvas, TickEdges edges);

// The read-out of a mouse-down at canvas position `pos` on an axis that runs lo..hi: the text
// of lo + pos (hi - lo) / 500 (a double).
std::string readout_text(double lo, double hi, double pos);

// The six x-axis numbers lo + i (hi - lo) / 5, i = 0..5, each cut to `length` characters
// (range_numbers in axis_numbers.h: decimals dropped only, and never a wrong number).
std::vector<std::string> cut_axis_labels(double lo, double hi, std::size_t length);

// The y-axis numbers of the intensity plots, top to bottom: 100, 80, 60, 40, 20, 0.
std::vector<std::string> intensity_labels();

// Prints the axis numbers on the window around a canvas placed at `canvas` (twips): the x
// numbers with their top 100 twips below its bottom edge, centred on left + i width / 5; the
// y numbers with their right end 50 twips left of it, centred on top + i height / 5.
void print_axis_numbers(Surface& window, const Place& canvas, const Font& font, Color color,
                        const std::vector<std::string>& x_labels,
                        const std::vector<std::string>& y_labels);

// Draws with a pen `width` pixels wide, in `colour` when one is given, and puts the canvas's
// previous width and colour back however the drawing ends.
class ScopedPen {
  public:
    ScopedPen(Surface& canvas, int width, std::optional<Color> colour = std::nullopt);
    ~ScopedPen();
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

  private:
    Surface& canvas_;
    int width_;
    Color colour_;
};

// Plots points first..last as dots at (sx(x_of(i)), sy(y_of(i))) in the canvas's current
// colour and width. Every position is computed before the first dot is drawn, so a point
// that cannot be placed (RunError) leaves the canvas as it was.
template <class X, class Y>
void plot_dots(Surface& canvas, const CanvasScale& sx, const CanvasScale& sy, int first, int last,
               X&& x_of, Y&& y_of) {
    std::vector<std::pair<double, double>> at;
    if (last >= first) at.reserve(static_cast<std::size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) at.emplace_back(sx(x_of(i)), sy(y_of(i)));
    for (const auto& [x, y] : at) canvas.dot(x, y);
}

}  // namespace lumo
