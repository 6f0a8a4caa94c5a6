// The plot of the derivative window Derivada: its axis numbers, its canvas Graf_Derivada
// and its cursor read-out.
//
// The canvas runs 0..500 in x and y, y upwards. Point i of N stands at x = 500 (i - 1) / N
// and y = 250 + 250 Deri_Espectro(i) / Deri_Max, the zero line at y = 250 and the scale
// symmetric, so every point lies within the canvas. A derivative 0 everywhere (scale 0)
// puts every dot on the zero line.
#pragma once

#include <string>
#include <vector>

#include "operations/derivative.h"
#include "platform/form.h"
#include "platform/surface.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr Color kDerivadaCanvasBack = rgb(255, 255, 224);
inline constexpr Color kDerivadaWindowBack = rgb(224, 224, 224);

// The nine y numbers for the scale: the text of (4 - i) scale / 4 for i = 0..8 as a 32-bit
// float, cut to 4 characters (decimals only), from +scale at the top to -scale at the bottom.
std::vector<std::string> derivative_y_numbers(double scale);

// Dibujar_Ejes_Derivada: makes the scale symmetric (Deri_Max takes |Deri_Min| when that is
// larger) and prints the axis numbers around the canvas at `canvas_place` on the window: the
// six wavelengths of the spectrum's own range cut to 5 characters below it, the nine
// derivative values left of it.
void Dibujar_Ejes_Derivada(Surface& window, const Place& canvas_place, const Font& font,
                           Color color, const Workspace& ws, DerivativeState& d);

// Dibujar_Derivada: clears the canvas and draws, in black, the tick marks (x = 100..400 on
// the bottom and top edges, y = 62.5 i on the left and right), the zero line and the points
// 1..N as dots of width 2.
void Dibujar_Derivada(Surface& canvas, const Workspace& ws, const DerivativeState& d);

// The read-out of a mouse-down at (x, y) on the canvas: the wavelength under the pointer
// (DeriPuntX, over the spectrum's own range) and the derivative (DeriPuntY).
std::string derivative_readout_x(const Workspace& ws, double x);
std::string derivative_readout_y(const DerivativeState& d, double y);

}  // namespace lumo
