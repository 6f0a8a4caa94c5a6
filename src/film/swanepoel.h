// The closed formulas of the envelope method for a uniform thin film on a thick transparent
// substrate (R. Swanepoel, "Determination of the thickness and optical constants of amorphous
// silicon", J. Phys. E: Sci. Instrum. 16 (1983) 1214-1222). Each function names the part of
// the paper it comes from; the paper's own equation numbers are not repeated here.
//
// The film (index n, thickness d, absorption coefficient α, x = exp(-α d)) lies on a
// substrate of index s, thick enough for its own reflections to add incoherently, in air.
// With k² << n² the transmittance at normal incidence is (the paper's basic expression)
//   T = A x / (B - C x cos φ + D x²),   φ = 4 π n d / λ,
//   A = 16 n² s,  B = (n + 1)³ (n + s²),  C = 2 (n² - 1)(n² - s²),  D = (n - 1)³ (n - s²).
// Its extremes, cos φ = 1 and -1, are the two envelopes
//   T_M = A x / (B - C x + D x²),   T_m = A x / (B + C x + D x²),
// the maxima where 2 n d = m λ with m whole and the minima at half orders (for n > s).
//
// Every function returns nothing when its formula has no real value for the arguments
// (a square root of a negative number, a division by zero), never a NaN.
#pragma once

#include <optional>

namespace lumo {

// The four coefficients of the basic expression for index n on substrate s.
struct FilmCoefficients {
    double A = 0, B = 0, C = 0, D = 0;
};
FilmCoefficients film_coefficients(double n, double s);

// T of the basic expression.
std::optional<double> film_transmittance(double n, double s, double x, double phi);

// The bare substrate (the paper's substrate section): T_s = 2 s / (s² + 1) and back,
// s = 1 / T_s + (1 / T_s² - 1)^½, for 0 < T_s <= 1.
double substrate_transmittance(double s);
std::optional<double> substrate_index(double ts);

// The refractive index from the two envelopes at one wavelength (the paper's region of weak
// and medium absorption, which holds in the transparent region too):
//   N = 2 s (T_M - T_m) / (T_M T_m) + (s² + 1) / 2,   n = [N + (N² - s²)^½]^½.
std::optional<double> index_from_envelopes(double tmax, double tmin, double s);

// x from the envelope of the maxima and n (the paper's formula for x in terms of T_M):
//   E_M = 8 n² s / T_M + (n² - 1)(n² - s²),
//   x = [E_M - (E_M² - (n² - 1)³ (n² - s⁴))^½] / [(n - 1)³ (n - s²)],
// the root of T_M(x) = T_M that lies in 0 < x < ~1; for n = s² (D = 0) x = B T_M / (A + C T_M).
std::optional<double> x_from_max_envelope(double n, double tmax, double s);

// x from the transmittance T at a point whose phase φ is known: the basic expression solved
// for x, D T x² - (A + C T cos φ) x + B T = 0, the smaller root (the one that goes to 0 with
// T). With cos φ = 1 it is x_from_max_envelope. Nothing for T <= 0.
std::optional<double> x_from_transmittance(double n, double s, double t, double phi);

// The thickness from two extremes at λ1 and λ2 with indices n1 and n2, `orders` apart (1/2
// for a maximum and the next minimum, 1 for two neighbouring maxima):
//   d = orders λ1 λ2 / (2 (λ1 n2 - λ2 n1)),   from 2 n d = m λ at both,
// in the unit of the wavelengths; nothing when λ1 n2 = λ2 n1.
std::optional<double> thickness_from_pair(double lambda1, double n1, double lambda2, double n2,
                                          double orders);

}  // namespace lumo
