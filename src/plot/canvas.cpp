/*
 * Draws the main spectrum plot on a 0..500 user scale and converts between its coordinates,
 * wavelengths and axis texts. init_canvas erases and prepares the canvas; draw_point and
 * draw_points then add dots at x = (i - 1) * 500 / N and y = 50 * intensity. paint_spectrum_canvas
 * chooses between these by the workspace's scan state. wavelength_labels cuts six numbers to one
 * length before readable_axis_numbers evens them, and Dibujar_Ejes prints them with the intensity
 * labels.
 */
#include "plot/canvas.h"

#include <cmath>

#include "files/number_text.h"
#include "plot/axes.h"
#include "plot/axis_numbers.h"

namespace lumo {

void init_canvas(Surface& canvas) {
    canvas.set_background(palette(kBackgroundColour));
    canvas.set_foreground(palette(kTraceColour));
    canvas.set_scale(0, 500, 500, -500);
    draw_ticks(canvas, TickEdges::BottomLeft);
}

std::optional<double> point_x(double i, double n) {
    // Written as !(n > 0) so that a NaN count is refused along with zero and negative ones.
    if (!(n > 0)) return std::nullopt;
    // For example, with 250 points, point 1 lies at x = 0 and point 250 at x = 498.
    return (i - 1) * 500 / n;
}

void draw_point(Surface& canvas, const Workspace& ws, int i) {
    if (auto x = point_x(i, ws.Num_Puntos))
        canvas.dot(*x, static_cast<double>(ws.Espectro(i)) * 50);
}

void draw_points(Surface& canvas, const Workspace& ws, const PointArray& values) {
    if (!(ws.Num_Puntos > 0)) return;
    // Num_Puntos is tested once. With a fractional count the loop stops at its integer part, while
    // x still divides by the full count.
    const int n = static_cast<int>(ws.Num_Puntos);
    for (int i = 1; i <= n; ++i)
        canvas.dot((i - 1) * 500.0 / ws.Num_Puntos, static_cast<double>(values(i)) * 50);
}

void paint_spectrum_canvas(Surface& canvas, const Workspace& ws) {
    if (ws.Estado_Barrido == 0)
        init_canvas(canvas);
    else if (ws.Estado_Barrido == 1)
        draw_point(canvas, ws, static_cast<int>(ws.Punto_Actual));
}

std::string readout_x(const Workspace& ws, double x) { return readout_text(ws.Lon1, ws.Lon2, x); }

// This inverts the y = 50 * v mapping, so y = 250 reads as intensity 5.
std::string readout_y(double y) { return number_text(static_cast<float>(y / 50)); }

std::optional<double> wavelength_x(const Workspace& ws, double lon) {
    const double width = ws.Lon2 - ws.Lon1;
    if (width == 0) return std::nullopt;
    const double x = 500 * (lon - ws.Lon1) / width;
    // This also refuses an x that overflows, or a NaN lon.
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

std::vector<std::string> wavelength_labels(double l1, double l2) {
    const double v = l1 + std::fabs(l2 - l1) / 5;
    const auto a = number_text(v).size();
    const auto b = number_text(std::floor(v)).size();
    std::optional<std::size_t> length;
    // When v's text is only two characters longer than its floor's, it has one decimal and keeps
    // it. When it is longer still, it is cut to two decimals: a 4-character floor and a
    // 9-character v give length 7. Any other difference leaves no length, so the labels stay
    // whole.
    if (a == b || a == b + 2)
        length = a;
    else if (a > b + 2)
        length = b + 3;  // keeps two digits after the point
    std::vector<double> values;
    std::vector<std::string> labels;
    for (int i = 0; i <= 5; ++i) {
        values.push_back(l1 + (l2 - l1) * i / 5);
        std::string t = number_text(values.back());
        // Only texts longer than the length are cut, keeping their first characters.
        if (length && t.size() > *length) t.resize(*length);
        labels.push_back(std::move(t));
    }
    return readable_axis_numbers(values, std::move(labels));
}

void Dibujar_Ejes(Surface& window, const Place& c, const Font& font, Color color, double l1,
                  double l2) {
    print_axis_numbers(window, c, font, color, wavelength_labels(l1, l2), intensity_labels());
}

}  // namespace lumo
