// The numerical derivative dI/dλ of the spectrum on screen ("Cálculo" > "Derivada"): at each
// point the slope of the least-squares straight line through a window of five points, the
// window centred on the point where it can be (points 1 and 2 take the window 1..5; points
// N - 1 and N repeat the value of point N - 2), x being the absolute wavelengths in nm of
// the main plot's convention, λp = Lon1 + (p - 1) (Lon2 - Lon1) / N, over the spectrum's own
// range while a zoom is in force.
//
// Computed in double: the wavelengths of the window and the sums. (In 32-bit floats the
// denominator 5 Σx² - (Σx)² loses its digits: a line of slope 0.5 over 400..800 nm gives 0/0
// at 5000 points.) The sums are taken about the window's centre, the same slope without the
// cancellation of large squares: a flat window gives exactly 0.
//
// Refused before anything is computed: an empty range (Lon1 = Lon2), and a spectrum of one
// point. A spectrum of 2 to 4 points gives every point the slope of the least-squares line
// through all of them.
#pragma once

#include <optional>
#include <string>

#include "workspace/workspace.h"

namespace lumo {

// The derivative's state (Deri_Espectro, Deri_Max, Deri_Min) and the window of the last
// point computed (Ventana_X, Ventana_Y).
struct DerivativeState {
    PointArray Deri_Espectro;  // intensity units per nm, points 1..N
    // After the calculation the largest value, never below 0; once the derivative window
    // has printed its axis numbers, the largest magnitude (the plot's vertical scale).
    double Deri_Max = 0;
    float Deri_Min = 0;  // the smallest value, never above 0
    BoundedArray<double, 1, 5> Ventana_X;
    BoundedArray<double, 1, 5> Ventana_Y;
};

// "AVISO" texts of the refusals.
inline constexpr const char* kDerivadaRangoVacio =
    "No se puede calcular la derivada: el rango del espectro está vacío (la longitud de onda "
    "inicial es igual a la final).";
inline constexpr const char* kDerivadaUnPunto =
    "No se puede calcular la derivada de un espectro de un solo punto.";

// Why the derivative of the spectrum on screen cannot be computed (an "AVISO" text), or
// nothing when it can.
std::optional<std::string> derivative_refusal(const Workspace& ws);

// Calcular_Derivada: fills Deri_Espectro for points 1..N, then Deri_Max and Deri_Min. Call it
// only when derivative_refusal gives nothing. RunError 6 when a slope does not fit a 32-bit
// float, 11 when a window's wavelengths all coincide (a range too narrow for a double), 9
// when N exceeds the arrays.
void Calcular_Derivada(const Workspace& ws, DerivativeState& d);

}  // namespace lumo
