/*
 * Draws the derivative window. Dibujar_Ejes_Derivada widens Deri_Max into a symmetric scale and
 * prints the axis numbers, and Dibujar_Derivada plots Deri_Espectro against that scale. The two
 * read-out functions invert the canvas mapping to turn a pointer position back into values. Both
 * the plot and the read-out use Deri_Max as the axis call leaves it.
 */
#include "operations/derivative_plot.h"

#include <cmath>
#include <utility>

#include "files/number_text.h"
#include "operations/own_range.h"
#include "plot/axis_numbers.h"

namespace lumo {

std::vector<std::string> derivative_y_numbers(double scale) {
    std::vector<double> values;
    std::vector<std::string> out;
    for (int i = 0; i <= 8; ++i) {
        // Each value is rounded to a float before its text is made; a scale of 2 gives 2, 1.5, 1,
        // 0.5, 0, -0.5, -1, -1.5, -2.
        const float v = static_cast<float>((4 - i) * scale / 4);
        values.push_back(v);
        out.push_back(cut_number(number_text(v), 4));
    }
    return readable_axis_numbers(values, std::move(out));
}

void Dibujar_Ejes_Derivada(Surface& window, const Place& c, const Font& font, Color color,
                           const Workspace& ws, DerivativeState& d) {
    const SpectrumRange r = spectrum_range(ws);
    print_x_numbers(window, c, range_numbers(r.lon1, r.lon2, 5, 5), font, color);
    // A maximum of 0.3 and a minimum of -0.8 give a scale of 0.8, so the lowest dot lands at y = 0
    // and none falls below the canvas.
    if (std::fabs(d.Deri_Min) > d.Deri_Max) d.Deri_Max = std::fabs(d.Deri_Min);
    print_y_numbers(window, c, derivative_y_numbers(d.Deri_Max), font, color);
}

void Dibujar_Derivada(Surface& canvas, const Workspace& ws, const DerivativeState& d) {
    canvas.set_background(kDerivadaCanvasBack);
    canvas.set_foreground(rgb(0, 0, 0));
    canvas.set_scale(0, 500, 500, -500);
    canvas.set_draw_width(1);
    for (int k = 1; k <= 4; ++k) {
        canvas.line(100 * k, 0, 100 * k, 7);
        canvas.line(100 * k, 500, 100 * k, 493);
    }
    for (int k = 1; k <= 8; ++k) {
        const double y = 62.5 * k;
        canvas.line(0, y, 5, y);
        canvas.line(500, y, 495, y);
    }
    canvas.line(0, 250, 500, 250);
    // A count below 1, or not a number, leaves only the ticks and the zero line.
    if (!(ws.Num_Puntos >= 1)) return;
    const int n = static_cast<int>(std::floor(ws.Num_Puntos));
    canvas.set_draw_width(2);
    for (int i = 1; i <= n; ++i) {
        const double v = d.Deri_Espectro(i);
        // A scale of 0 means a derivative 0 everywhere: the dots lie on the zero line.
        const double y = d.Deri_Max > 0 ? 250 + 250 * v / d.Deri_Max : 250;
        canvas.dot(500.0 * (i - 1) / ws.Num_Puntos, y);
    }
    canvas.set_draw_width(1);
}

std::string derivative_readout_x(const Workspace& ws, double x) {
    const SpectrumRange r = spectrum_range(ws);
    // Maps x from 0..500 linearly onto the spectrum's own range; x = 250 over 400..800 reads 600.
    return number_text(r.lon1 + x * (r.lon2 - r.lon1) / 500);
}

std::string derivative_readout_y(const DerivativeState& d, double y) {
    // The inverse of the plot's y mapping: y = 250 reads 0 and y = 500 reads +Deri_Max.
    return number_text(to_float((y - 250) * d.Deri_Max / 250));
}

}  // namespace lumo
