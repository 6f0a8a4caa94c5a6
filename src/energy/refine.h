// Least-squares refinement of the accumulated peaks ("Refinar picos (mínimos cuadrados)").
//
// Model: the sum of the table's peaks in the current shape (Tipo_Pico, the window's own
// Gaussian), each with its energy E0, height A and half width w free (and, for the
// pseudo-Voigt, its mixing η, kept within [0, 1]), plus the background the user chose
// (background.h), fitted together with them. Data: the window's data (Espectro or
// Alfa, not the working copy) at the points of its range whose energy lies within the
// window's present limits, compared as 32-bit floats, so the scale picks the region. Unit
// weights.
//
// The core, refine_peaks, takes any (energy, value) arrays, peak starts and background: the
// window's state reaches it through refinement_setup, and nothing else of the workspace does.
//
// Levenberg-Marquardt (Ceres Solver; derivatives by automatic differentiation), tolerances
// 1e-15 on the cost, the gradient and the parameters, at most 200 iterations. The standard
// errors are those of scipy's curve_fit and of NIST's certified fits: sigma_j =
// sqrt(chi2_red [(J^T J)^-1]_jj) from the Jacobian J at the solution, chi2_red = sum r^2 /
// (n - p), p = 3K (4K for the pseudo-Voigt) + the background's parameters (those not fixed).
// A J^T J whose smallest eigenvalue is negligible beside its largest is singular: the errors
// are then undetermined.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "energy/background.h"
#include "energy/peak_fit.h"
#include "energy/peak_window.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr int kMaxRefineIterations = 200;

struct RefineRequest {
    bool lorentzian = true;
    double gauss_divisor = 1;   // the Gaussian exp(-(E - E0)^2 / (divisor w^2))
    bool pseudo_voigt = false;  // the pseudo-Voigt (peak_model.h); `lorentzian` is then unread
    std::vector<Peak> start;
    Background background = Background::None;
    std::vector<double> background_start;  // background_parameters(background) values
    std::vector<double> energies, values;  // the points fitted
    std::vector<int> points;               // their numbers in the window's data (1..N)
    // Scripts only (the window leaves them empty): per parameter, in the order E0, A, w of each
    // peak then the background's, whether it stays at its start, and its bounds (-inf / +inf:
    // open; the start must lie within them); per point, the weight each residual is multiplied
    // by (1/σ of the point, as lmfit's weights). Empty: all free, unbounded, unit weights.
    std::vector<bool> fixed;
    std::vector<double> lower, upper;
    std::vector<double> weights;
};

struct RefineResult {
    bool converged = false;
    std::size_t per_peak = 3;  // parameters a peak: E0, A, w, and η for the pseudo-Voigt
    std::vector<Peak> peaks;   // at the solution; a width may come out negative (w enters as w^2)
    Background background = Background::None;
    std::vector<double> background_values;  // the background's parameters at the solution
    // E0, A, w (and η) of each peak in turn, then the background's parameters; empty when
    // undetermined.
    std::vector<double> sigma;
    // The covariance of those parameters, row-major p x p: chi2_red (J^T J)^-1 over the free
    // parameters (the matrix sigma comes from), 0 in the rows and columns of fixed ones; empty
    // when undetermined.
    std::vector<double> covariance;
    std::vector<double> best_fit;  // the model at each point fitted
    int free_parameters = 0;
    double rss = 0;  // sum of the squared (weighted) residuals
    double chi2_red = 0;
    int points = 0;
    int iterations = 0;
};

// The number of free parameters of a request: 3 a peak (4 for the pseudo-Voigt) and the
// background's.
std::size_t refine_parameters(const RefineRequest& request);
std::size_t peak_parameters(const RefineRequest& request);

// The refinement the window's state asks for, or the reason it cannot be made (an "AVISO"
// text): no accumulated peak, no shape chosen, a peak of width 0, equal energy limits, fewer
// than p + 1 points within them. The background starts from background_start on what the
// data leave above the table's peaks.
struct RefineSetup {
    std::optional<RefineRequest> request;
    std::string refusal;
};
RefineSetup refinement_setup(const Workspace& ws, const PeakWindow& pw,
                             Background background = Background::None);

// Runs the fit (refine_solver.cpp).
RefineResult refine_peaks(const RefineRequest& request);

// The "AVISO" when the fit did not converge.
std::string no_convergence_text();

// The "RESULTADO" text: each peak's E0 with its error and its centre in nm (lambda =
// ev_nm / E0, error ev_nm sigma_E0 / E0^2) on one line, A and |w| (and η) on the next
// (errors "indeterminado" when undetermined); the background's parameters with their errors;
// chi2_red, the number of points and of iterations, and the question "¿Sustituir los picos
// acumulados por los refinados?".
std::string refinement_report(const RefineResult& result, double ev_nm);

// The refined curve over the window's range, one value a point, first point first: the
// refined peaks (as the table would hold them) plus the fitted background at Energia(i).
std::vector<double> refined_curve(const Workspace& ws, const PeakWindow& pw,
                                  const RefineResult& result);

// The refined peaks as the table takes them (w as |w|).
std::vector<Peak> refined_table(const RefineResult& result);

// "Yes": the table takes the refined peaks and Pico_Calculado their sum over the range
// (zeroed over 1..N and the range first, as Dibujar_Picos_Acumulados does). The background is
// not part of the table: Pico_Calculado holds the peaks alone, as it does after "Dibujar picos
// acumulados", so that "Sustraer pico ajustado" leaves the background in the working copy.
void adopt_refined(Workspace& ws, const PeakWindow& pw, const RefineResult& result);

}  // namespace lumo
