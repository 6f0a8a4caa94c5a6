/*
 * Lays out both printouts: the print window's axis numbers and canvas, and the plotter page of
 * lines. The canvas decides while drawing whether to show the two input traces or Espectro. It
 * does this through espectro_is_trace_ratio, which compares every point with scan_ratio instead of
 * keeping a flag. So any change to the spectrum switches the page to Espectro on its own.
 */
#include "operations/print_layout.h"

#include <cmath>

#include "acquisition/scan_ratio.h"
#include "files/number_text.h"
#include "operations/own_range.h"
#include "plot/axis_numbers.h"

namespace lumo {

namespace {
int point_count(const Workspace& ws) {
    return ws.Num_Puntos >= 1 ? static_cast<int>(std::floor(ws.Num_Puntos)) : 0;
}
}  // namespace

bool espectro_is_trace_ratio(const Workspace& ws) {
    const int n = point_count(ws);
    // An empty spectrum never counts as a ratio, so the page falls back to Espectro and draws no
    // dots.
    if (n == 0) return false;
    for (int i = 1; i <= n; ++i)
        if (ws.Espectro(i) != scan_ratio(ws.Traza1(i), ws.Traza2(i))) return false;
    return true;
}

std::vector<std::string> print_window_x_numbers(const Workspace& ws) {
    const SpectrumRange r = spectrum_range(ws);
    return range_numbers(r.lon1, r.lon2, 5, 5);
}

void Dibujar_Ejes_Imprimir(Surface& window, const Place& c, const Font& font, Color color,
                           const Workspace& ws) {
    print_x_numbers(window, c, print_window_x_numbers(ws), font, color);
    std::vector<std::string> y;
    // Six numbers from 100 down to 0 in steps of 20, one for each 100 canvas units.
    for (int i = 0; i <= 5; ++i) y.push_back(number_text(100 - 20 * i));
    print_y_numbers(window, c, y, font, color);
}

void draw_print_canvas(Surface& canvas, const Workspace& ws) {
    // With top 500 and height -500, y = 0 is at the bottom and y runs upwards, the same convention
    // plotter_page sets in its fields.
    canvas.set_scale(0, 500, 500, -500);
    for (int k = 1; k <= 4; ++k) {
        canvas.line(100 * k, 0, 100 * k, 7);
        canvas.line(100 * k, 500, 100 * k, 493);
    }
    for (int k = 1; k <= 4; ++k) {
        canvas.line(0, 100 * k, 5, 100 * k);
        canvas.line(500, 100 * k, 495, 100 * k);
    }
    const int n = point_count(ws);
    const bool traces = espectro_is_trace_ratio(ws);
    for (int k = 1; k <= n; ++k) {
        // Divides by Num_Puntos itself, not its whole part, so the spacing matches the main
        // plot's.
        const double x = 500.0 * (k - 1) / ws.Num_Puntos;
        if (traces) {
            // Both traces share the scale of 50 canvas units per unit of intensity.
            canvas.dot(x, 50 * static_cast<double>(ws.Traza1(k)));
            canvas.dot(x, 50 * static_cast<double>(ws.Traza2(k)));
        } else {
            canvas.dot(x, 50 * static_cast<double>(ws.Espectro(k)));
        }
    }
}

LinePage plotter_page() {
    LinePage page;
    page.left = 0;
    page.top = 500;
    page.width = 500;
    page.height = -500;
    page.lines = {{50, 50, 500, 50}, {500, 50, 500, 500}, {500, 500, 50, 500}, {50, 500, 50, 50}};
    for (int i = 1; i <= 4; ++i) {
        // Ticks at 140, 230, 320 and 410 split the 450-wide frame, from 50 to 500, into five parts
        // of 90.
        const double p = 90.0 * i + 50;
        page.lines.push_back({p, 50, p, 57});
        page.lines.push_back({p, 500, p, 493});
    }
    for (int i = 1; i <= 4; ++i) {
        const double p = 90.0 * i + 50;
        page.lines.push_back({50, p, 55, p});
        page.lines.push_back({500, p, 495, p});
    }
    return page;
}

}  // namespace lumo
