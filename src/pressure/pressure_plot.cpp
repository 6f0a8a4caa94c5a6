#include "pressure/pressure_plot.h"

#include <cmath>

#include "files/number_text.h"
#include "plot/axes.h"
#include "plot/axis_numbers.h"
#include "pressure/pressure_file.h"

namespace lumo {

void draw_pressure_frame(Surface& canvas) {
    canvas.set_background(palette(15));
    canvas.set_foreground(palette(0));
    canvas.set_scale(0, 100, 100, -100);
    for (int i = 1; i <= 25; ++i) canvas.line(4 * i, 0, 4 * i, 2);
    for (int i = 1; i <= 4; ++i) canvas.line(20 * i, 0, 20 * i, 4);
    for (int i = 1; i <= 4; ++i) canvas.line(0, 20 * i, 3, 20 * i);
}

void draw_pressure_dots(Surface& canvas, const Workspace& ws) {
    ScopedPen pen(canvas, 4);
    const int last = pressure_slots_in_use(ws);
    for (int k = 1; k <= last; ++k) {
        const double x = 100 * ws.Pres_Membrana(k).value_or(0) / kPresionMembranaFondo;
        const double y = 100 * static_cast<double>(ws.Presion_Medida(k)) / kPresionFondo;
        // A membrane pressure near the largest double would put its dot at infinity: it lies
        // far outside the canvas anyway, so it is left out rather than handed to the view.
        if (std::isfinite(x)) canvas.dot(x, y);
    }
}

void print_pressure_numbers(Surface& window, const Place& canvas, const Font& font, Color color) {
    print_x_numbers(window, canvas, range_numbers(0, kPresionMembranaFondo, 5, 5), font, color);
    // The kbar numbers stand with their left ends in one column, 400 twips left of the canvas.
    const auto numbers = range_numbers(kPresionFondo, 0, 5, 16);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        window.text(numbers[i], canvas.left - 400,
                    canvas.top + static_cast<double>(i) * canvas.height / 5 - 100, HAlign::Left,
                    VAlign::Top, font, color);
}

}  // namespace lumo
