/*
 * Draws the calibration's residual plot. residual_scale gives the vertical half range, and
 * draw_residuals maps each line's reading and residual onto a 0..100 canvas.
 */
#include "calibration/residual_plot.h"

#include <algorithm>
#include <cmath>

#include "platform/color.h"
#include "plot/axes.h"

namespace lumo {

double residual_scale(const WavelengthCalibration& c) {
    double r = 0;
    for (const CalibrationLine& l : c.lines) r = std::max(r, std::fabs(l.residual_nm));
    // Example: a largest residual of 0.004 nm gives 0.0048. All-zero residuals still give 1e-3, so
    // the division below never meets zero.
    return std::max(1.2 * r, 1e-3);
}

void draw_residuals(Surface& canvas, const WavelengthCalibration& c) {
    canvas.set_background(palette(15));
    canvas.set_foreground(palette(0));
    canvas.set_scale(0, 100, 100, -100);
    canvas.set_draw_style(LineStyle::Dot);
    canvas.line(0, 50, 100, 50);
    canvas.set_draw_style(LineStyle::Solid);
    // Without lines, only the zero line is drawn.
    if (c.lines.empty()) return;
    double lo = c.lines.front().read_nm, hi = lo;
    for (const CalibrationLine& l : c.lines) {
        lo = std::min(lo, l.read_nm);
        hi = std::max(hi, l.read_nm);
    }
    // Equal readings use a span of 1 nm, which avoids dividing by zero.
    const double span = hi > lo ? hi - lo : 1;
    lo -= 0.02 * span;
    const double width = 1.04 * span;
    const double r = residual_scale(c);
    ScopedPen pen(canvas, 5, palette(4));
    // A residual of +r lands at the top (100) and -r at the bottom (0).
    for (const CalibrationLine& l : c.lines)
        canvas.dot(100 * (l.read_nm - lo) / width, 50 + 50 * l.residual_nm / r);
}

}  // namespace lumo
