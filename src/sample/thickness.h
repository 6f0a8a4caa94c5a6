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
//   sort the M maxima by wavelength and fit 1 / lambda_k = a + b k (k = 0, 1 ...) by least
//   squares; d = 1 / (2 n |b|), sigma_d = d sigma_b / |b|, sigma_b the slope's standard error
//   from the residuals (M - 2 degrees of freedom).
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

// Nothing under 3 maxima, for an index that is not above 0, or when a wavelength is not above
// 0 or two maxima share one (they cannot be neighbouring orders).
std::optional<OrderThickness> thickness_from_orders(const EntryArray& lon_maximos, int count,
                                                    double indice);

// "Grosor por órdenes de interferencia: X ± σ µm (M máximos)": σ to two significant digits and
// X to the same decimals.
std::string order_thickness_text(const OrderThickness& t);

// The result box: the laboratory's line and, when there is one, the line of the orders under it.
std::string thickness_message(float grosor, const std::optional<OrderThickness>& orders);

}  // namespace lumo
