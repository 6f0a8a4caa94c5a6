// The Ne I lines a wavelength calibration matches: wavelengths in standard air (nm), as NIST's
// Atomic Spectra Database tabulates them (observed lines of Ne I, rounded to 0.1 pm), the
// strong lines of a neon lamp between 533 and 915 nm. They are the lines the simulated lamp
// shows (acquisition/samples.h), among them 587.2828, 596.5471, 597.4627 and 705.9108 nm.
#pragma once

#include <vector>

namespace lumo {

// In increasing order.
const std::vector<double>& neon_lines_nm();

}  // namespace lumo
