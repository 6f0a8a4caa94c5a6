// The absorption edge fitted whole, with no straight part to pick ("Ajuste del borde (Tauc +
// Urbach)" in the α² and α^½ windows).
//
// Model: the textbook edge of a gap Eg (Tauc's law; Pankove, Optical Processes in
// Semiconductors, 1971, ch. 3)
//   E >= E_t:  α = A (E - Eg)^p / E      p = 1/2 allowed direct, p = 2 allowed indirect,
// joined continuously to an exponential Urbach tail (Urbach 1953) below it,
//   E <  E_t:  α = α_t exp((E - E_t) / E_U),   α_t = A (p E_U)^p / E_t,
// at E_t = Eg + p E_U, where the slope of ln α of the power law, p / (E - Eg), equals the
// tail's 1 / E_U (the 1/E factor aside): the two join without a kink in log α, as the
// simulated film's edge does. Three free parameters: Eg, E_U and A.
//
// Residuals: α comes from a transmittance T ∝ exp(-α d) whose noise is the detector's, the
// same at every point, so each point is compared as exp(-α d) (model against data) divided by
// that noise σ_τ, read from the second differences of the points' exp(-α d) taken in order of
// energy. A point deep in the edge, where T is in the noise, then weighs as little as its
// transmittance tells, and the log of a noisy T never biases the fit. d is the sample's
// thickness (Grosor).
//
// Least squares by Levenberg-Marquardt (Ceres Solver, as the peak refinement; automatic
// derivatives; relative tolerances 1e-12), from a start found on a grid of Eg and E_U with A
// by linear least squares.
// σ of each parameter from the Jacobian at the solution, (J^T J)^-1 scaled by χ²_red, as
// scipy's curve_fit and the peak refinement give them; χ²_red = Σ r² / (n - 3) is about 1
// when the model holds and the noise is white.
//
// The range Lumo proposes: one stretch of the edge, by increasing energy from where α d,
// averaged over 7 neighbours (so that a noisy point is neither kept nor dropped for its
// noise), rises to 0.05 and stays there (5 points running) up to where it first passes 4:
// from where the film starts to absorb to where its transmittance is about to drown in the
// noise. A swing of the noise in the transparent part or in the opaque part beyond is no edge.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace lumo {

inline constexpr double kEdgeDirect = 0.5;    // p of an allowed direct transition
inline constexpr double kEdgeIndirect = 2.0;  // p of an allowed indirect transition
inline constexpr double kEdgeLowest = 0.05;   // the proposed range: α d from
inline constexpr double kEdgeHighest = 4.0;   // ... to

// α (cm⁻¹) of the model at E (eV).
double edge_alpha(double energy_ev, double gap_ev, double urbach_ev, double strength, double p);

struct EdgeFitRequest {
    std::vector<double> energy_ev, alpha_cm;  // the points fitted
    double thickness_cm = 0;                  // d
    double exponent = kEdgeDirect;            // p
};

struct EdgeFitResult {
    bool converged = false;
    double gap_ev = 0, gap_sigma = 0;
    double urbach_ev = 0, urbach_sigma = 0;
    double strength = 0, strength_sigma = 0;  // A, cm⁻¹ eV^(1 - p)
    double chi2_red = 0;
    double noise = 0;  // σ_τ
    int points = 0;
    int above_joint = 0;  // points at or above E_t = Eg + p E_U, where the power law holds
    int iterations = 0;
    double energy_min = 0, energy_max = 0;  // of the points fitted
};

// Below this many points above the joint, Eg rests on the shape of the tail alone (a thick
// film whose transmittance drowns before the power law): the result says so.
inline constexpr int kEdgeFewAbove = 30;

// The fit; not converged with fewer than 6 points, a thickness that is not positive, or when
// the solver does not converge to finite parameters with E_U and A positive.
EdgeFitResult fit_absorption_edge(const EdgeFitRequest& request);

// The proposed points among Alfa_Inicio..Alfa_Fin of the absorption spectrum, by increasing
// energy (d in µm).
std::vector<int> proposed_edge_points(const Workspace& ws, double thickness_um);

// The request for the given points of the absorption spectrum.
EdgeFitRequest edge_fit_request(const Workspace& ws, const std::vector<int>& points,
                                double thickness_um, double exponent);

// The result's lines, as the window shows them:
//   "Eg = 1.42013 ± 0.00061 eV", "EU = 25.1 ± 0.9 meV",
//   "A = 99700 ± 1200 cm^-1 eV^1/2" (cm^-1 eV^-1 for the indirect edge),
//   "chi2red = 0.98 (457 puntos, 1.3812 a 1.4523 eV)",
// and with fewer than kEdgeFewAbove points above the joint a fifth line:
//   "Solo 3 puntos por encima de Eg + p EU: Eg depende de la forma de la cola".
std::vector<std::string> edge_fit_lines(const EdgeFitResult& r, double exponent);

}  // namespace lumo
