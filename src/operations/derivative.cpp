#include "operations/derivative.h"

#include <algorithm>
#include <cmath>

#include "files/number_text.h"
#include "operations/own_range.h"

namespace lumo {

namespace {

// The points of the spectrum: the whole ones of Num_Puntos, as a For loop to it counts.
int point_count(const Workspace& ws) {
    return ws.Num_Puntos >= 1 ? static_cast<int>(std::floor(ws.Num_Puntos)) : 0;
}

// The spacing of the points, nm (negative for a range that runs backwards).
double point_step(const Workspace& ws) {
    const SpectrumRange r = spectrum_range(ws);
    return (r.lon2 - r.lon1) / ws.Num_Puntos;
}

// Ventana_X and Ventana_Y take points first..first + count - 1 (count <= 5).
void fill_window(const Workspace& ws, DerivativeState& d, int first, int count) {
    const SpectrumRange r = spectrum_range(ws);
    const double step = point_step(ws);
    for (int k = 1; k <= count; ++k) {
        const int p = first + k - 1;
        d.Ventana_X(k) = r.lon1 + (p - 1) * step;
        d.Ventana_Y(k) = ws.Espectro(p);
    }
}

// Slope of the least-squares line through the `count` points of the window. The sums run
// about the window's centre: the wavelengths' offsets from it are whole multiples of the
// step, and the intensities' from their mean, so no large squares cancel and a flat window
// gives a slope of exactly 0.
float window_slope(const DerivativeState& d, int count, double step) {
    double sum_y = 0;
    for (int k = 1; k <= count; ++k) sum_y += d.Ventana_Y(k);
    const double mean_y = sum_y / count;
    const double centre = (count + 1) / 2.0;
    double sxx = 0, sxy = 0;
    for (int k = 1; k <= count; ++k) {
        const double dx = (k - centre) * step;
        sxx += dx * dx;
        sxy += dx * (d.Ventana_Y(k) - mean_y);
    }
    return to_float(checked_divide(sxy, sxx));
}

}  // namespace

std::optional<std::string> derivative_refusal(const Workspace& ws) {
    if (point_count(ws) < 2) return std::string(kDerivadaUnPunto);
    const SpectrumRange r = spectrum_range(ws);
    if (r.lon1 == r.lon2) return std::string(kDerivadaRangoVacio);
    return std::nullopt;
}

void Calcular_Derivada(const Workspace& ws, DerivativeState& d) {
    const int n = point_count(ws);
    const double step = point_step(ws);
    if (n < 5) {
        // Too few points for a window of five: one line through all of them.
        fill_window(ws, d, 1, n);
        const float slope = window_slope(d, n, step);
        for (int i = 1; i <= n; ++i) d.Deri_Espectro(i) = slope;
    } else {
        // The same least-squares slope, written out for five points at offsets -2..2 from
        // the centre c: (2 (y[c+2] - y[c-2]) + (y[c+1] - y[c-1])) / (10 step). Exact for a
        // flat window, and with no sums of large squares.
        const double denominator = 10 * step;
        const PointArray& y = ws.Espectro;
        for (int i = 1; i <= n - 2; ++i) {
            const int c = std::max(i, 3);
            const double num = 2 * (static_cast<double>(y(c + 2)) - y(c - 2)) +
                               (static_cast<double>(y(c + 1)) - y(c - 1));
            d.Deri_Espectro(i) = to_float(checked_divide(num, denominator));
        }
        fill_window(ws, d, n - 4, 5);  // the window of the last point computed, N - 2
        d.Deri_Espectro(n - 1) = d.Deri_Espectro(n - 2);
        d.Deri_Espectro(n) = d.Deri_Espectro(n - 1);
    }
    float max = 0, min = 0;
    for (int i = 1; i <= n; ++i) {
        max = std::max(max, d.Deri_Espectro(i));
        min = std::min(min, d.Deri_Espectro(i));
    }
    d.Deri_Max = max;
    d.Deri_Min = min;
}

}  // namespace lumo
