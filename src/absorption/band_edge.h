// The band-edge plots of the absorption spectrum: α² (window Alfa_Cuad), |α|^½ (Raizalfa) and
// log₁₀ α (Logalfa) against photon energy, each with its own y scale, and the straight lines
// that read the band gap off them.
//
// A direct gap gives α ∝ √(E - Eg)/E above the gap, so (αE)² (and nearly α²) is a straight
// line meeting zero at Eg; an indirect one gives (αE)^½ linear. Below the gap the Urbach tail
// α = α0 exp((E - E0)/EU) is a straight line in log₁₀ α with slope log₁₀e / EU.
//
// Decimal logarithms are ln x / ln 10 throughout, as the laboratory's plots were numbered
// (log₁₀ 10⁶ is then 5.999999999999999, and the α² axis of an α top of 1000 counts in 10⁵).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace lumo {

enum class EdgeKind { Cuadrado, Raiz, Log };

// The α tops (cm⁻¹) that every plot of the absorption window can scale: the top's square and
// its power of ten, and the decades of log α, stay well within a double and the axis numbers.
// No measured α comes near either end.
inline constexpr double kAlfaMaxMinimo = 1e-6;
inline constexpr double kAlfaMaxMaximo = 1e10;

// Why `top` cannot be the top of the α axis (outside kAlfaMaxMinimo..kAlfaMaxMaximo, or not a
// number), as the text of an AVISO that gives the range; nothing when it can.
std::optional<std::string> alpha_top_refusal(double top);

// Why the plot of `kind` cannot be drawn for the present absorption spectrum (Alfa_Max not
// positive or outside the range above, equal energy limits, or for the logarithm Alfa_Max
// below 1, which leaves no decade), as the text of an AVISO; nothing when it can.
std::optional<std::string> edge_refusal(const Workspace& ws, EdgeKind kind);

// The calculation of the menu item: the member's array over Alfa_Inicio..Alfa_Fin and its top
// (Alfa_Cuadrado_Max, Alfa_Raiz_Max or Log_Alfa_Max). Call only when edge_refusal gives
// nothing.
void compute_edge_series(Workspace& ws, EdgeKind kind);

// The member's value of point i and the value at the top of its canvas (for Log the number
// of decades D = Int(Log_Alfa_Max) + 1).
double edge_value(const Workspace& ws, EdgeKind kind, int i);
double edge_top(const Workspace& ws, EdgeKind kind);

// The y-axis numbers, top to bottom (for Log: D - 1 down to 0, at T + i (B - T) / D for
// i = 1..D), and for α² the exponent k of the unit 10^k.
struct EdgeAxis {
    std::vector<std::string> numbers;
    int exponent = 0;
};
EdgeAxis edge_axis(const Workspace& ws, EdgeKind kind);

// The caption of α²'s unit label: "(10^ 5 cm^-2)".
std::string square_unit_caption(int exponent);

// Where the line through the canvas points (x1, y1) and (x2, y2) meets y = 0, in eV on the
// axis Ener_Min..Ener_Max: the text " Eg = E eV" (4 decimals), or "sin corte" for a level
// line.
std::string line_crossing_text(const Workspace& ws, double x1, double y1, double x2, double y2);

// On the log plot: the Urbach energy of the line's slope b (decades per eV),
// " EU = log₁₀e / b meV", or "sin pendiente" for a level or an upright line.
std::string urbach_line_text(const Workspace& ws, double x1, double y1, double x2, double y2);

// A least-squares straight line y = a + b x over n points.
struct LineFit {
    int n = 0;
    double a = 0, b = 0;
    double s = 0;       // standard deviation of the residuals, √(Σr² / (n - 2))
    double mean_x = 0;  // x̄
    double sxx = 0;     // Σ(x - x̄)²
    // Where the line meets y = 0, and its standard deviation
    // (s / |b|) √(1/n + (x0 - x̄)² / Sxx).
    double x0() const { return -a / b; }
    double x0_sigma() const;
    double b_sigma() const;  // s / √Sxx
};
// RunError 11 for fewer than 3 points or a level line (b = 0), whose crossing has no value.
LineFit fit_line(const std::vector<double>& x, const std::vector<double>& y);

// The points of the absorption range whose Energia lies between e1 and e2 (either order).
std::vector<int> points_between(const Workspace& ws, double e1, double e2);

// The fit of "Ajuste por mínimos cuadrados" over `points`: for α² and α^½ the gap (eV)
// E0 ± σ of the Tauc form (αE)² or (αE)^½ (first line) and of the member's values (second);
// for log α the Urbach energy EU = log₁₀e / b (meV) ± EU σb / |b|, over the points whose α has
// a logarithm. Its report lines (σ to two significant digits, value_sigma_text) and the fit of
// the member's values (for the drawing).
struct EdgeFit {
    LineFit fit;
    std::vector<std::string> lines;
    std::optional<LineFit> tauc;  // the fit of the Tauc form (α² and α^½ only)
};
// RunError 11 as fit_line.
EdgeFit edge_fit(const Workspace& ws, EdgeKind kind, const std::vector<int>& points);

}  // namespace lumo
