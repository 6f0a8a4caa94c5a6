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
#pragma once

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

}  // namespace lumo
