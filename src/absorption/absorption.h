// The absorption coefficient α (cm⁻¹) of a plane-parallel sample from its transmittance
// spectrum, over the range marked on the main plot ("Cálculo" > "Coeficiente de absorción").
//
// The spectrum on screen is scaled so that the point at the low-energy end of the range has
// a known transmittance (T0 of a non-absorbing plate when the sample is transparent there,
// otherwise the value the user types), then each point's T gives α by inverting
//   T = (1 - R)² e^(-αd) / (1 - R² e^(-2αd)),   R = (n - 1)² / (n + 1)²
// (a plate with multiple incoherent reflections at its two faces):
//   A = (1 - R)² / (2T),   α = ln(A + √(A² + R²)) / d,   d = Grosor · 10⁻⁴ cm.
//
// Points lie where the scan measured them: point i at Lon1 + (i - 1)(Lon2 - Lon1)/N, so
// Energia(i) = 1240 / that wavelength (eV). The range is the points at or between the two
// marks, Indice_Punto + 1 of each mark, clamped to 1..N; indices and wavelengths come from the
// spectrum's own range, so a zoom in force changes nothing.
#pragma once

#include <cstdint>

#include "workspace/workspace.h"

namespace lumo {

inline constexpr double kEnergiaAbsorcion = 1240;  // eV nm, the constant of this calculation

// Answer codes of the transparency question.
inline constexpr std::int16_t kRespuestaSi = 6;
inline constexpr std::int16_t kRespuestaNo = 7;

// The reflection terms of index n: R = (n - 1)² / (n + 1)² and T0 = (1 - R)² / (1 - R²).
// RunError 11 for n = -1 (and for n = 0, where R = 1 and T0 has no value).
struct Reflection {
    double R = 0, T0 = 0;
};
Reflection reflection_terms(double n);

// α (cm⁻¹) of transmittance t for reflection r and thickness d_cm. RunError 11 for t = 0 or
// d = 0; RunError 5 when the argument of the logarithm is not positive (only for R = 0 and
// t < 0); RunError 6 when α is beyond a double.
double alpha_of(double t, double R, double d_cm);

// Whether both marks are set and were last set as absorption limits ("Límites ").
bool absorption_limits_marked(const Workspace& ws);

// Calculo_Absorcion up to the AlphaMax dialog: the energy limits from the marks, the index
// range, Espectro rescaled over the range (32-bit), Alfa and Energia over the range, and
// Alfa_Max (the largest α, 0 when none is positive). Everything is computed first: on a
// RunError nothing of the workspace has changed.
void Calculo_Absorcion(Workspace& ws);

}  // namespace lumo
