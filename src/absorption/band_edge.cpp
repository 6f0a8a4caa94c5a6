/*
 * Builds the three band-edge plots from the absorption range and reads gaps off them.
 * compute_edge_series fills Alfa_Cuadrado, Alfa_Raiz or Log_Alfa over Alfa_Inicio..Alfa_Fin, along
 * with that plot's top, once edge_refusal has found nothing against it. edge_value and edge_top
 * read those back for the drawing, and edge_axis numbers the y axis from the top. The texts for a
 * hand-drawn line map canvas coordinates (500 units per axis) onto Ener_Min..Ener_Max and 0..top.
 * fit_line is an ordinary least-squares line, and edge_fit runs it over the indices from
 * points_between.
 */
#include "absorption/band_edge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "files/number_text.h"
#include "files/run_error.h"
#include "plot/axes.h"
#include "plot/axis_numbers.h"

namespace lumo {

namespace {

// A non-positive v gives NaN or -inf, so each caller makes sure its argument is positive first.
double log10_of(double v) { return std::log(v) / std::log(10.0); }

const char* const kSinAlfa =
    "El valor máximo de alfa no es positivo: no hay escala para la gráfica. Calcular de nuevo "
    "el coeficiente de absorción o elegir otro valor máximo.";
const char* const kSinEnergias =
    "Los límites del eje de energías son iguales: no hay escala para la gráfica.";
const char* const kSinDecadas =
    "El valor máximo de alfa es menor que 1 cm^-1: la escala logarítmica no tiene ninguna "
    "década.";

}  // namespace

std::optional<std::string> alpha_top_refusal(double top) {
    // A NaN fails both comparisons, so it falls through to the refusal text.
    if (top >= kAlfaMaxMinimo && top <= kAlfaMaxMaximo) return std::nullopt;
    // The range as kAlfaMaxMinimo and kAlfaMaxMaximo say it, in the exponent form.
    return std::string(
        "El valor máximo de alfa debe estar entre 1E-06 y 1E+10 cm^-1, para que "
        "las gráficas tengan escala.");
}

std::optional<std::string> edge_refusal(const Workspace& ws, EdgeKind kind) {
    // Written as !(x > 0) so that 0, negatives and NaN all get this message rather than the range
    // text below.
    if (!(ws.Alfa_Max > 0)) return kSinAlfa;
    if (auto refusal = alpha_top_refusal(ws.Alfa_Max)) return refusal;
    if (ws.Ener_Max == ws.Ener_Min) return kSinEnergias;
    // The log axis needs D = floor(log10 Alfa_Max) + 1 ≥ 1. For Alfa_Max = 0.5 the logarithm is
    // about -0.3, so D = 0 and the axis would have no numbers.
    if (kind == EdgeKind::Log && !(ws.Alfa_Max >= 1)) return kSinDecadas;
    return std::nullopt;
}

void compute_edge_series(Workspace& ws, EdgeKind kind) {
    const int first = static_cast<int>(ws.Alfa_Inicio);
    // An empty range, where Alfa_Inicio > Alfa_Fin, writes nothing and only sets the top below.
    for (int i = first; i <= ws.Alfa_Fin; ++i) {
        const double a = ws.Alfa(i);
        switch (kind) {
            case EdgeKind::Cuadrado:
                ws.Alfa_Cuadrado(i) = a * a;
                break;
            case EdgeKind::Raiz:
                // The magnitude is taken so that a negative α is plotted by its size instead of
                // becoming NaN.
                ws.Alfa_Raiz(i) = std::sqrt(std::fabs(a));
                break;
            case EdgeKind::Log:
                // A non-positive α has no logarithm and is drawn at 0. edge_fit leaves such points
                // out of the Urbach fit.
                ws.Log_Alfa(i) = a > 0 ? to_float(log10_of(a)) : 0.0f;
                break;
        }
    }
    // The tops come from Alfa_Max, not from the series just filled. edge_refusal has already made
    // Alfa_Max positive, so the square root and logarithm are defined.
    switch (kind) {
        case EdgeKind::Cuadrado:
            ws.Alfa_Cuadrado_Max = ws.Alfa_Max * ws.Alfa_Max;
            break;
        case EdgeKind::Raiz:
            ws.Alfa_Raiz_Max = std::sqrt(ws.Alfa_Max);
            break;
        case EdgeKind::Log:
            ws.Log_Alfa_Max = to_float(log10_of(ws.Alfa_Max));
            break;
    }
}

double edge_value(const Workspace& ws, EdgeKind kind, int i) {
    switch (kind) {
        case EdgeKind::Cuadrado:
            return ws.Alfa_Cuadrado(i);
        case EdgeKind::Raiz:
            return ws.Alfa_Raiz(i);
        case EdgeKind::Log:
            return ws.Log_Alfa(i);
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}

double edge_top(const Workspace& ws, EdgeKind kind) {
    switch (kind) {
        case EdgeKind::Cuadrado:
            return ws.Alfa_Cuadrado_Max;
        case EdgeKind::Raiz:
            return ws.Alfa_Raiz_Max;
        case EdgeKind::Log:
            // Example: Alfa_Max 500 gives a log of about 2.7, so D = 3 and the axis spans decades
            // 0..3.
            return std::floor(static_cast<double>(ws.Log_Alfa_Max)) + 1;
    }
    return 0;
}

EdgeAxis edge_axis(const Workspace& ws, EdgeKind kind) {
    EdgeAxis axis;
    if (kind == EdgeKind::Log) {
        // For D = 3 the labels are "2", "1", "0", one per decade line below the top.
        const int d = static_cast<int>(edge_top(ws, kind));
        for (int i = 1; i <= d; ++i) axis.numbers.push_back(number_text(d - i));
        return axis;
    }
    const double top = edge_top(ws, kind);
    if (kind == EdgeKind::Cuadrado) {
        // k = floor(log10 top) puts top·10^-k in [1, 10). For an α top of 500 the top is 250000,
        // so k = 5 and the labels run 2.5, 2, 1.5, 1, 0.5, 0.
        axis.exponent = static_cast<int>(std::floor(log10_of(top)));
        const double unit = std::pow(10.0, -axis.exponent);
        std::vector<double> values;
        std::vector<std::string> texts;
        for (int i = 0; i <= 5; ++i) {
            values.push_back((5 - i) * top * unit / 5);
            texts.push_back(number_text(values.back()));
        }
        axis.numbers = readable_axis_numbers(values, std::move(texts));
        return axis;
    }
    std::vector<double> values;
    std::vector<std::string> cut;
    for (int i = 0; i <= 5; ++i) {
        // For α^½ the six labels are top, 4/5 top, … down to 0, with no change of unit.
        values.push_back((5 - i) * top / 5);
        cut.push_back(cut_number(number_text(values.back()), 5));
    }
    axis.numbers = readable_axis_numbers(values, std::move(cut));
    return axis;
}

std::string square_unit_caption(int exponent) { return "(10^" + number_text(exponent) + " cm^-2)"; }

std::string line_crossing_text(const Workspace& ws, double x1, double y1, double x2, double y2) {
    if (y2 == y1) return "sin corte";
    // The x where the straight line reaches y = 0. Example: (100, 50) and (200, -50) give x0 =
    // 150, which on an axis of 1 to 3 eV is 1 + 150·2/500 = 1.6 eV.
    const double x0 = x1 - y1 * (x2 - x1) / (y2 - y1);
    const double e = ws.Ener_Min + x0 * (ws.Ener_Max - ws.Ener_Min) / 500;
    // A nearly level line puts x0 so far out that e overflows, so that case is reported like a
    // level one.
    if (!std::isfinite(e)) return "sin corte";
    return " Eg = " + plain_text(e, 4) + " eV";
}

std::string urbach_line_text(const Workspace& ws, double x1, double y1, double x2, double y2) {
    // The canvas distances are turned into decades and eV before dividing. Example: a rise of 250
    // units with D = 4 is 2 decades; a run of 100 units on a 1 to 3 eV axis is 0.4 eV; EU =
    // 0.4343·0.4/2·1000 ≈ 86.9 meV.
    const double decades = (y2 - y1) * edge_top(ws, EdgeKind::Log) / 500;
    const double ev = (x2 - x1) * (ws.Ener_Max - ws.Ener_Min) / 500;
    const double eu = std::numbers::log10e * ev / decades * 1000;
    // The division comes before these tests, and a zero there yields inf or NaN, which the same
    // test also catches.
    if (decades == 0 || ev == 0 || !std::isfinite(eu)) return "sin pendiente";
    return " EU = " + plain_text(eu, 3) + " meV";
}

double LineFit::x0_sigma() const {
    const double x = x0();
    // x0 comes from the line; n, mean_x and sxx are the ones fit_line filled in.
    return s / std::fabs(b) * std::sqrt(1.0 / n + (x - mean_x) * (x - mean_x) / sxx);
}

double LineFit::b_sigma() const { return s / std::sqrt(sxx); }

LineFit fit_line(const std::vector<double>& x, const std::vector<double>& y) {
    LineFit f;
    f.n = static_cast<int>(x.size());
    // At least three points also keeps n - 2 positive, so the n > 2 branch below always holds past
    // this check.
    if (f.n < 3) throw RunError(11);
    double sum_x = 0, sum_y = 0;
    for (int k = 0; k < f.n; ++k) {
        sum_x += x[static_cast<std::size_t>(k)];
        sum_y += y[static_cast<std::size_t>(k)];
    }
    f.mean_x = sum_x / f.n;
    const double mean_y = sum_y / f.n;
    double sxy = 0;
    for (int k = 0; k < f.n; ++k) {
        const double dx = x[static_cast<std::size_t>(k)] - f.mean_x;
        f.sxx += dx * dx;
        sxy += dx * (y[static_cast<std::size_t>(k)] - mean_y);
    }
    // Sxx is 0 when every x is equal, and NaN when some x is not finite; either way there is no
    // slope.
    if (!(f.sxx > 0)) throw RunError(11);
    f.b = sxy / f.sxx;
    // With b = 0 both x0 = -a/b and the Urbach energy log10e/b would have no value.
    if (f.b == 0 || !std::isfinite(f.b)) throw RunError(11);
    // The least-squares line passes through the point of means.
    f.a = mean_y - f.b * f.mean_x;
    double rr = 0;
    for (int k = 0; k < f.n; ++k) {
        const double r =
            y[static_cast<std::size_t>(k)] - f.a - f.b * x[static_cast<std::size_t>(k)];
        rr += r * r;
    }
    // s takes its n - 2 degrees of freedom from the two fitted parameters.
    f.s = f.n > 2 ? std::sqrt(rr / (f.n - 2)) : 0;
    return f;
}

std::vector<int> points_between(const Workspace& ws, double e1, double e2) {
    const double lo = std::min(e1, e2), hi = std::max(e1, e2);
    std::vector<int> points;
    // Points are scanned in index order over the inclusive range and tested against a closed
    // energy interval.
    for (int i = static_cast<int>(ws.Alfa_Inicio); i <= ws.Alfa_Fin; ++i) {
        const double e = ws.Energia(i);
        if (e >= lo && e <= hi) points.push_back(i);
    }
    return points;
}

namespace {

// The result reads as "<what>Eg = value ± σ eV (n puntos)".
std::string gap_line(const char* what, const LineFit& f) {
    return std::string(what) + "Eg = " + value_sigma_text(f.x0(), f.x0_sigma()) + " eV (" +
           std::to_string(f.n) + " puntos)";
}

}  // namespace

EdgeFit edge_fit(const Workspace& ws, EdgeKind kind, const std::vector<int>& points) {
    std::vector<double> e, y, tauc;
    for (int i : points) {
        // A point without a logarithm (α not positive, drawn at 0) is no point of the tail.
        if (kind == EdgeKind::Log && !(ws.Alfa(i) > 0)) continue;
        const double energy = ws.Energia(i);
        e.push_back(energy);
        y.push_back(edge_value(ws, kind, i));
        // The Tauc values are (αE)² for α² and |αE|^½ otherwise, gathered over the same points as
        // the plotted values.
        const double ae = ws.Alfa(i) * energy;
        tauc.push_back(kind == EdgeKind::Cuadrado ? ae * ae : std::sqrt(std::fabs(ae)));
    }
    // The plotted member is fitted first, so a RunError 11 from a bad point set comes out before
    // any Tauc work is done.
    EdgeFit result{fit_line(e, y), {}, std::nullopt};
    const LineFit& f = result.fit;
    if (kind == EdgeKind::Log) {
        // b is in decades per eV, so EU in eV is log10e/b. Example: b = 5 gives about 0.0869 eV,
        // or 86.9 meV. The relative σ of b carries over to EU unchanged.
        const double eu = std::numbers::log10e / f.b * 1000;
        const double sigma = std::fabs(eu) * f.b_sigma() / std::fabs(f.b);
        result.lines.push_back(" EU = " + value_sigma_text(eu, sigma) + " meV (" +
                               std::to_string(f.n) + " puntos)");
        return result;
    }
    // The Tauc form first: (αE)² is the one that is straight for a direct gap.
    const bool square = kind == EdgeKind::Cuadrado;
    // The Tauc fit uses the same energies, and its crossing x0 is the reported gap.
    result.tauc = fit_line(e, tauc);
    result.lines.push_back(gap_line(square ? " (Alfa E)^2: " : " (Alfa E)^1/2: ", *result.tauc));
    result.lines.push_back(gap_line(square ? " Alfa^2: " : " Alfa^1/2: ", f));
    return result;
}

}  // namespace lumo
