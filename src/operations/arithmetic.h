// Spectrum arithmetic: the operations of the "Gráfica" menu that change the spectrum on screen
// in place (Espectro, points 1 to Num_Puntos, 32-bit floats): zero shift, multiplication,
// automatic zero, adding, subtracting and dividing by a second spectrum, shifting by one point,
// reversing the x axis, the straight line over a zoomed window, and smoothing. Drawing the
// result is the window's business; none of them changes Estado_Salvado.
//
// All or nothing: an operation computes every new value first, each rounded to a 32-bit float
// as it will be stored, and stores them only when all of them are finite. Otherwise it raises
// the run-time error (11 division by zero, 6 overflow) and the spectrum and the range stay as
// they were, so a failed operation never leaves a half-changed spectrum.
#pragma once

#include <optional>
#include <utility>

#include "operations/selection.h"
#include "workspace/workspace.h"

namespace lumo {

// "Aceptar" of the Cero dialog: subtracts d by Modo_Seleccion. Mode 1: every point. Mode 3 (a
// partial zero shift): the left part, points 1 to Punto_Der, when Derecha_Marcada is 1, then
// the right part, Punto_Izq to Num_Puntos, when Izquierda_Marcada is 1 (each limit point
// belongs to its part; only the points of a part that exist change); those marks go back to 0
// and Modo_Seleccion to 1. Other modes change nothing. Returns how many parts changed (1 for
// the whole spectrum), the number of times the window plots the spectrum over.
int shift_zero(Workspace& ws, double d);

// "Aceptar" of the Factor dialog, once the factor passed the zero test: multiplies by
// `factor` as the zero shift subtracts, with mode 4 as the partial mode; Factor_Multiplicar
// takes the factor.
int multiply(Workspace& ws, float factor);

// The automatic zero: the mean subtracted from every point. At the right end it is the mean
// of the 20 points before the last (N - 20 to N - 1, which for 500 points are 480 to 499); at
// the left end the mean of points 1 to 20.
enum class ZeroEnd { Right, Left };
inline constexpr int kPuntosCeroDerecha = 21;    // the right mean needs N - 20 >= 1
inline constexpr int kPuntosCeroIzquierda = 20;  // the left mean needs points 1 to 20
// False, with nothing changed, when the spectrum has fewer points than the mean needs.
bool automatic_zero(Workspace& ws, ZeroEnd end);

// Sumar / Restar: Espectro(k) + values(k) (sign +1) or - values(k) (sign -1), k = 1..N.
void add_values(Workspace& ws, const PointArray& values, int sign);

// Normalising by a reference: q(i) = Espectro(i) / reference(i); M = the largest q, starting
// from 0; Espectro(i) = q(i) x 10 / M, so that the largest value becomes 10. A reference value
// of 0 gives 11 (6 for 0 / 0); M = 0 (no quotient above 0) gives 11 (6 for a quotient of 0).
void normalise(Workspace& ws, const PointArray& reference);

// "Desplazar en lambda" by one point, the range unchanged. Side::Left: point i takes the old
// value of point i + 1 and the last point keeps its own; Side::Right: point i takes point
// i - 1's and the first keeps its own. Traza1 is not used.
void shift_points(Workspace& ws, Side direction);

// "Invertir eje X": ends a zoom in force, then Lon1 and Lon2 swap (the new Lon2 as a 32-bit
// float: RunError 6 beyond one) and point i takes the old value of point N + 1 - i.
void reverse_x(Workspace& ws);

// The two points "Interpolar " joins: max(Punto_Izq, 1) and min(Punto_Der, N). Only when a zoom
// selected with both limits is in force (Modo_Seleccion 2, both marks -1) and the two points
// are at least one step apart; nothing otherwise.
std::optional<std::pair<int, int>> interpolation_span(const Workspace& ws);

// Points first to last (both included) become the straight line between their old values:
// yL + (i - first) (yR - yL) / (last - first). Needs last > first.
void interpolate(Workspace& ws, int first, int last);

// "Suavizar": one pass in increasing order, each point becoming the mean of points
// max(1, i - 2) to min(N, i + 2) as they stand, so its left neighbours are already smoothed
// and its right ones not yet. For N >= 4 these are the rules (E1 + E2 + E3) / 3,
// (E1' + E2 + E3 + E4) / 4, (E(i-2)' + E(i-1)' + Ei + E(i+1) + E(i+2)) / 5 ... and the mirror
// ones at the right end; no point past N is read.
void smooth(Workspace& ws);

}  // namespace lumo
