// The envelope method: thickness, refractive index n(λ) and absorption coefficient α(λ) of a
// uniform film on a thick transparent substrate from one transmittance spectrum
// (R. Swanepoel, J. Phys. E 16 (1983) 1214; the formulas in film/swanepoel.h).
//
// The steps, each the paper's unless said otherwise:
//  1. The extremes of the fringes (film/extrema.h), or the ones the user left after adding,
//     moving or removing some, listed by decreasing wavelength.
//  2. T_M and T_m at each extreme (film/envelopes.h: fitted over the fringe around it rather
//     than drawn by hand), and n1 from them; x from T_M and n1. Where the film is transparent
//     (x >= 0.995) the maxima touch the bare substrate's T_s, and n1 comes from T_m alone
//     with T_M = T_s, as the paper does in its transparent region.
//  3. A first thickness d1 from each pair of neighbouring extremes, 2 n d = m λ at both; their
//     median d̄1.
//  4. The orders: whole for maxima, half for minima, one half apart from one extreme to the
//     next (a whole one across a fringe left out). The paper rounds 2 n1 d̄1 / λ; here, of
//     the orders within a quarter (at least 3) of that start, the one is taken for which the
//     thicknesses m λ / (2 n1) of all extremes agree best (their weighted χ²): a wrong first
//     order leaves a trend in them that the rounding of a single noisy value may miss.
//  5. d2 = m λ / (2 n1) at each extreme, and d the mean of those weighted by their σ (from the
//     σ of n1, itself from those of T_M and T_m), with extremes more than 3 σ off left out in
//     a second and third pass; σ_d = (2 / Σ w)^½ √max(1, χ²_red), the 2 because neighbouring
//     extremes share half their fringe period and its noise. Only extremes where the film is
//     transparent or nearly so (x >= 0.98) count: near the edge a fringe period spans a steep
//     change of x that the local envelope fit cannot follow. A d more than 30 % from d̄1
//     means a wrong first order and is refused.
//  6. n2 = m λ / (2 d) at each of them, and the Cauchy fit n(λ) = A + B/λ² (+ C/λ⁴) through
//     them (film/cauchy.h); the σ of the coefficients add in quadrature the common scale that
//     the σ of d gives them (n2 ∝ 1/d).
//  7. α at every point: the paper takes x from T_M in the absorbing region and from T where
//     the fringes are gone. Both need the envelope beyond its last measured extreme, where it
//     falls steeply; instead, with n(λ) from the Cauchy fit and d, the phase φ = 4 π n d / λ of
//     every point is known, and the basic expression is solved for x at each point
//     (x_from_transmittance), which is the paper's T_M formula where cos φ = 1 and its
//     interference-free limit where x is small. α = -ln x / d (cm⁻¹); nothing where T <= 0.
// Photon energies are E = 1239.84 / λ (eV, λ in nm).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "film/extrema.h"

namespace lumo {

inline constexpr double kFilmEvNm = 1239.84;        // E (eV) = kFilmEvNm / λ (nm)
inline constexpr double kFilmMinimumX = 0.98;       // extremes with x below this do not count for d
inline constexpr double kFilmTransparentX = 0.995;  // and with x above this, T_M = T_s

struct FilmInput {
    std::vector<double> lambda_nm;  // increasing, evenly spaced
    std::vector<double> t;          // transmittance, 0..1
    double substrate = 1.52;        // s
    bool c_term = false;            // the Cauchy fit with C / λ⁴
    // The extremes to use; empty: find them (film/extrema.h).
    std::vector<FringeExtremum> extrema;
};

struct FilmExtremumRow {
    FringeExtremum extremum;
    double tmax = 0, tmin = 0;  // envelopes at the extreme; 0 when they could not be fitted
    std::optional<double> n1, x;
    double order = 0;            // m
    std::optional<double> d_nm;  // m λ / (2 n1)
    double n2 = 0;               // m λ / (2 d)
    bool counts = false;         // used for d and the Cauchy fit
};

struct FilmResult {
    // Empty when the analysis was made; otherwise why not, as the window's "AVISO" says it.
    std::string refusal;
    std::vector<FilmExtremumRow> rows;  // by decreasing wavelength
    double first_thickness_nm = 0;      // d̄1
    double thickness_nm = 0, thickness_sigma_nm = 0;
    int counted = 0;                           // extremes that count
    std::vector<double> cauchy, cauchy_sigma;  // A, B (nm²) [, C (nm⁴)]
    std::vector<std::vector<double>> cauchy_covariance;
    double noise = 0;  // σ of the transmittance
    // At every point of the input: the envelopes between the first and the last extreme, n
    // from the Cauchy fit, and α (cm⁻¹).
    std::vector<std::optional<double>> envelope_max, envelope_min, alpha_cm;
    std::vector<double> index;
};

FilmResult analyse_film(const FilmInput& input);

// The texts of the window's result lines:
//   "d = 2.0012 ± 0.0011 µm (18 extremos)"
//   "n(λ) = A + B/λ²: A = 2.5994 ± 0.0012, B = 25040 ± 310 nm²" (with C when fitted)
// each σ to two significant digits and its value to the same decimals.
std::string film_thickness_text(const FilmResult& r);
std::string film_cauchy_text(const FilmResult& r);

}  // namespace lumo
