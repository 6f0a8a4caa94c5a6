// Least-squares refinement of the accumulated peaks ("Refinar picos (mínimos cuadrados)").
//
// Model: the sum of the table's peaks in the current shape (Tipo_Pico, the window's own
// Gaussian), each with its energy E0, height A and half width w free. Data: the window's data
// (Espectro or Alfa, not the working copy) at the points of its range whose energy lies
// within the window's present limits, compared as 32-bit floats, so the scale picks the
// region. Unit weights.
//
// Levenberg-Marquardt (Ceres Solver; derivatives by automatic differentiation), tolerances
// 1e-15 on the cost, the gradient and the parameters, at most 200 iterations. The standard
// errors are those of scipy's curve_fit: sigma_j = sqrt(chi2_red [(J^T J)^-1]_jj) from the
// Jacobian J at the solution, chi2_red = sum r^2 / (n - 3K). A J^T J whose smallest
// eigenvalue is negligible beside its largest is singular: the errors are then undetermined.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "energy/peak_fit.h"
#include "energy/peak_window.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr int kMaxRefineIterations = 200;

struct RefineRequest {
    bool lorentzian = true;
    double gauss_divisor = 1;
    std::vector<Peak> start;
    std::vector<double> energies, values;  // the points fitted
};

struct RefineResult {
    bool converged = false;
    std::vector<Peak> peaks;    // at the solution; a width may come out negative (w enters as w^2)
    std::vector<double> sigma;  // E0, A, w of each peak in turn; empty when undetermined
    double chi2_red = 0;
    int points = 0;
    int iterations = 0;
};

// The refinement the window's state asks for, or the reason it cannot be made (an "AVISO"
// text): no accumulated peak, no shape chosen, a peak of width 0, equal energy limits, fewer
// than 3K + 1 points within them.
struct RefineSetup {
    std::optional<RefineRequest> request;
    std::string refusal;
};
RefineSetup refinement_setup(const Workspace& ws, const PeakWindow& pw);

// Runs the fit (refine_solver.cpp).
RefineResult refine_peaks(const RefineRequest& request);

// The "AVISO" when the fit did not converge.
std::string no_convergence_text();

// The "RESULTADO" text: each peak's E0 (one line), A and |w| (the next) with their errors
// ("indeterminado" when undetermined), chi2_red, the number of points and of iterations, and
// the question "¿Sustituir los picos acumulados por los refinados?".
std::string refinement_report(const RefineResult& result);

// The refined peaks as the table takes them (w as |w|).
std::vector<Peak> refined_table(const RefineResult& result);

// "Yes": the table takes the refined peaks and Pico_Calculado their sum over the range
// (zeroed over 1..N and the range first, as Dibujar_Picos_Acumulados does).
void adopt_refined(Workspace& ws, const PeakWindow& pw, const RefineResult& result);

}  // namespace lumo
