// The main spectrum plot Graf_Espectro: its coordinate system, colours, grid
// of tick marks, the mapping of a spectrum point to a dot, the cursor
// read-out and the axis numbers printed on the window around it.
//
// User coordinates run from 0 to 500 in x (left to right) and in y (bottom
// to top). Point i of N lies at x = (i - 1) * 500 / N, its intensity v at
// y = 50 * v, so intensities 0..10 fill the height.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/surface.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr int kBackgroundColour = 9;  // light blue
inline constexpr int kTraceColour = 15;      // white
inline constexpr int kInput1Colour = 13;     // light magenta (double spectrum)
inline constexpr int kInput2Colour = 14;     // yellow (double spectrum)

// Initialises a canvas: background (which erases it), drawing colour, the
// 0..500 scale with y upwards, and the eight tick marks (the four bottom ones,
// then the four left ones).
void init_canvas(Surface& canvas);

// x of point i of n; nothing when n is not positive (no division by zero
// reaches the plot).
std::optional<double> point_x(double i, double n);

// Draws the dot of point i of the spectrum on screen, in the canvas's current
// colour and width. Nothing when Num_Puntos is not positive.
void draw_point(Surface& canvas, const Workspace& ws, int i);

// Draws points 1..Num_Puntos of `values` over what the canvas shows.
void draw_points(Surface& canvas, const Workspace& ws, const PointArray& values);

// The paint handler of Graf_Espectro: initialises the canvas when no scan
// runs, adds the dot of Punto_Actual while one runs, nothing otherwise.
void paint_spectrum_canvas(Surface& canvas, const Workspace& ws);

// Cursor read-out of a mouse-down at user position (x, y): the texts for
// PuntX (wavelength, double) and PuntY (intensity, 32-bit float).
std::string readout_x(const Workspace& ws, double x);
std::string readout_y(double y);

// The inverse of the read-out: x on the canvas of wavelength `lon`,
// 500 * (lon - Lon1) / (Lon2 - Lon1). Nothing when Lon1 equals Lon2 or x would
// not be finite, so a mark drawn there is simply left out.
std::optional<double> wavelength_x(const Workspace& ws, double lon);

// The six wavelength numbers for the range l1..l2, already cut to the length
// rule: the length comes from the second number; when the rule gives no
// length the numbers are left whole.
std::vector<std::string> wavelength_labels(double l1, double l2);

// Dibujar_Ejes: prints the axis numbers around `canvas_place` (twips) on the
// window surface, in the window's font and text colour. Nothing is cleared.
void Dibujar_Ejes(Surface& window, const Place& canvas_place, const Font& font, Color color,
                  double l1, double l2);

}  // namespace lumo
