// The residual plot of the neon calibration window: each line's residual (tabulated minus
// calibrated reading, nm) against its reading, one thick dot each, about a dotted zero line.
// The canvas runs 0..100 across and up: readings from the lowest to the highest line (2 %
// spare at each side), residuals from -r to +r with r = 1.2 times the largest one (at least
// 1 pm), so the zero line is the middle.
#pragma once

#include "calibration/neon_calibration.h"
#include "platform/surface.h"

namespace lumo {

// The half height r of the plot, nm.
double residual_scale(const WavelengthCalibration& c);

// Draws the plot, from a white canvas.
void draw_residuals(Surface& canvas, const WavelengthCalibration& c);

}  // namespace lumo
