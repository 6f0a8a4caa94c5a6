// The pressure plot of the window Pres: the sample pressure P (kbar) of each measurement
// against its membrane pressure Pm (bar), one thick dot each, on fixed scales of 0..150 bar
// across and 0..250 kbar up, with 5 divisions on each axis.
//
// The canvas runs 0..100 across and up: a measurement lies at (100 Pm / 150, 100 P / 250),
// so 75 bar and 125 kbar is the centre. Slots 1..Num_Medida are drawn (at most 100, so a full
// table draws its 100 measurements and no more); the slot the next measurement fills is
// drawn too, at the origin while it is empty (an empty membrane pressure counts as 0).
#pragma once

#include "platform/color.h"
#include "platform/font.h"
#include "platform/form.h"
#include "platform/surface.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr double kPresionMembranaFondo = 150;  // bar, full scale across
inline constexpr double kPresionFondo = 250;          // kbar, full scale up

// White background, black pen, the 0..100 scale with y upwards, and the tick marks: 25 short
// ones (2 units) every 4 units along the bottom edge, then 4 long ones (4 units) every 20;
// 4 ticks (3 units) every 20 units up the left edge. None on the top and right edges.
void draw_pressure_frame(Surface& canvas);

// The dots of the table, 4 pixels wide; the pen is 1 pixel wide again afterwards.
void draw_pressure_dots(Surface& canvas, const Workspace& ws);

// Prints the axis numbers on the window around the canvas placed at `canvas` (twips): below
// it 0, 30 ... 150 bar, each cut to 5 characters, top 100 twips under the canvas and centred
// on its fifths; left of it 250, 200 ... 0 kbar, each with its left end 400 twips left of the
// canvas and its top 100 twips above its fifth.
void print_pressure_numbers(Surface& window, const Place& canvas, const Font& font, Color color);

}  // namespace lumo
