// The sample's thickness from its interference maxima (Calcular_Grosor_Maximos).
//
// Neighbouring maxima of a film of thickness d and refractive index n lie at orders m and
// m + 1 of 2 n d = m lambda, so d = lambda^2 / (2 n |delta lambda|) for a mean wavelength
// lambda and a mean spacing delta lambda. With the n requested maxima lambda_1..lambda_n:
//   delta lambda = (sum over i = 2..n of (lambda_i - lambda_(i-1))) / (n - 1)
//   mean lambda  = (sum over i = 1..n of lambda_i) / n
//   Grosor       = mean lambda^2 / (1000 * |delta lambda| * 2 * n)   (nm^2 / nm = nm; / 1000: um)
// The spacing is taken by its size: the order in which the fringes were marked (towards
// longer or shorter wavelengths) is not a property of the sample.
//
// That laboratory formula treats the maxima as evenly spaced in wavelength. They are evenly
// spaced in 1 / lambda (2 n d / lambda_k = m0 - k for neighbouring orders), so over a wide range
// its mean spacing and mean wavelength do not match and it reads low: 3 % for a 2 um film of
// index 2.4 marked over 400-1000 nm. Its result stays as the laboratory knows it; beside it
// the thickness from the fringe orders, with no such bias:
//   sort the M maxima by wavelength and fit f_k = a + b k (k = 0, 1 ...) by weighted least
//   squares, f = n(λ) / λ; d = 1 / (2 |b|), sigma_d = d sigma_b / |b|, sigma_b the slope's
//   standard error from the weighted residuals (M - 2 degrees of freedom).
// The index may disperse, n(λ) = A + B / λ² (A the index typed, B the dispersion, nm²; B = 0
// gives f = A / λ): 2 n(λ) d / λ = m makes f linear in the order with slope 1 / (2 d)
// whatever B is, whereas with n taken constant the fringe spacing measures d times the group
// index n - λ dn/dλ, not n, and the thickness reads high by their ratio (11 % for a 2 µm film
// of n = 2.3 + 4·10⁴ nm²/λ² over 400-1000 nm).
// The weights: a maximum is marked with an error in λ of about the same size everywhere, which
// is an error in 1/λ of σ_λ / λ² and in f of (A + 3 B / λ²) σ_λ / λ², so each maximum weighs
// λ⁴ / (A + 3 B / λ²)²: the long-wavelength maxima, whose 1/λ the click fixes best, count more.
// It assumes that the maxima are neighbouring orders: every fringe of the range marked, none
// skipped.
#pragma once

#include <optional>
#include <string>

#include "workspace/workspace.h"

namespace lumo {

// Messages of a calculation that cannot be made (the descriptions of its run-time errors).
inline constexpr const char* kPocosMaximos =
    "Se necesitan al menos dos máximos para calcular el grosor";
inline constexpr const char* kEspaciadoCero =
    "División por cero: el espaciado medio entre los máximos es 0";
inline constexpr const char* kIndiceCero = "División por cero: el índice de refracción es 0";
inline constexpr const char* kIndiceNegativo = "El índice de refracción debe ser mayor que 0";

// The thickness in micrometres, as the 32-bit Grosor keeps it, from Lon_Maximos(1..count)
// and the refractive index. RunError 11 for fewer than two maxima, a mean spacing of 0 or an
// index of 0; RunError 5 for a negative index; RunError 6 when the result does not fit a
// 32-bit float. Nothing in the workspace changes.
float thickness_from_maxima(const EntryArray& lon_maximos, int count, double indice);

// The result text of the box: the text of the thickness with its leading blank, cut to its
// first 6 characters when longer than 5 (" 6.051273" -> " 6.051"). A text that the cut would
// rob of a digit before the point or of its exponent (" 123456.8", " 1.234568E+07") is
// given whole.
std::string thickness_text(float grosor);

// The box "Grosor de la muestra: <text> micras".
std::string thickness_message(float grosor);

// The thickness from the orders of the maxima Lon_Maximos(1..count), in micrometres.
struct OrderThickness {
    double grosor_um = 0;
    double sigma_um = 0;
    int maxima = 0;
};

// Nothing under 3 maxima, for an index that is not above 0, a dispersion that leaves n or the
// group index n + 2 B / λ² not positive at a maximum, or when a wavelength is not above 0 or
// two maxima share one (they cannot be neighbouring orders).
std::optional<OrderThickness> thickness_from_orders(const EntryArray& lon_maximos, int count,
                                                    double indice, double dispersion_nm2 = 0);

// "Grosor por órdenes de interferencia: X ± σ µm (M máximos)": σ to two significant digits and
// X to the same decimals; with a dispersion, "(M máximos, n = A + B/λ²)" closes the line.
std::string order_thickness_text(const OrderThickness& t, bool dispersion = false);

// The result box: the laboratory's line and, when there is one, the line of the orders under it.
std::string thickness_message(float grosor, const std::optional<OrderThickness>& orders,
                              bool dispersion = false);

}  // namespace lumo
