// The excitonic absorption edge of Elliott (1957) as broadened by Toyozawa: the three lowest
// bound exciton lines m = 1, 2, 3 at E_m = Eg - Ry/m² with oscillator strengths 2Ry/m³, and
// the continuum with its Coulomb (Sommerfeld) enhancement, every part broadened by a
// Lorentzian in closed form ("Ajuste" > "Frente de absorcion" > "Formula de Elliot"):
//   α(E) = C / (n E) · (B + S - U + K),   x = E - Eg,
//   B = Σ (2Ry/m³) Γ_m / ((E - E_m)² + Γ_m²)        the lines, Γ1 = Γx, Γ_m = Γc - (Γc - Γx)/m²
//   S = ½ (π/2 + arctan(x/Γc))                        the broadened step
//   U = Σ (Ry/m³) Γc / ((E - E_m)² + Γc²)             the lines the continuum form counts again
//   K = (π/2) sinh 2a / (cosh 2a - cos 2b),           ρ = √(x² + Γc²),
//       a = π √(Ry/2) √((ρ + x)/ρ²),  b = π √(Ry/2) √((ρ - x)/ρ²)
// with π taken as 3.1416, as the laboratory's curves were computed.
//
// K is evaluated in the equal form (π/2)(1 - e^(-4a)) / ((1 - e^(-2a))² + 4 e^(-2a) sin²b)
// (numerator and denominator times 2e^(-2a)), and ρ ± x, which cancel, as Γc²/(ρ ∓ x): the
// textbook form overflows for Ry/Γc beyond about 2·10⁴ and loses every digit of ρ + x far
// below the gap, where the curve itself is finite and smooth.
#pragma once

#include <optional>
#include <string>

#include "workspace/workspace.h"

namespace lumo {

inline constexpr double kPiElliot = 3.1416;

struct ElliotParameters {
    double gap = 0;       // Eg, eV
    double rydberg = 0;   // Ry, eV
    double gamma_x = 0;   // Γx, eV
    double gamma_c = 0;   // Γc, eV
    double index = 0;     // n
    double constant = 0;  // C
};

// The parameters as the workspace holds them (Ener_Gap, Ener_Ionizacion ...).
ElliotParameters elliot_parameters(const Workspace& ws);

// The name of the first parameter that must be positive and is not (Ry, Γx, Γc, n: the boxes
// "Energía de ionización", "Anchura del pico excitónico", "Anchura del continuo", "Indice de
// refracción"), as the text of an AVISO; nothing when all are.
std::optional<std::string> elliot_refusal(const ElliotParameters& p);

// The step term S alone, and the whole model at energy e (eV). RunError 11 for e = 0, RunError
// 6 when the value is beyond a double.
double elliot_step(const ElliotParameters& p, double e);
double elliot_alpha(const ElliotParameters& p, double e);

// Calculo_Elliot's calculation: Alfa_Calculada over Alfa_Inicio..Alfa_Fin at Energia, as
// 32-bit floats, stored only when every point was computed (RunError otherwise, nothing
// changed).
void compute_elliot(Workspace& ws);

}  // namespace lumo
