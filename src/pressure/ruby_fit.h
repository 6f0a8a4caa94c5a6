// "Ajustar R1 y R2": the ruby's R1 line found and fitted in the spectrum on screen, without
// marks.
//
// R1 is the strongest line of the spectrum; R2 its partner, the strongest line 1.2 to 1.7 nm
// shorter (1.39 nm at ambient pressure, up to about 1.6 nm as the pressure grows). Both are fitted
// together, as pseudo-Voigts (energy/peak_model.h) with a linear background, over the points
// from 3 full widths below R2 to 3 above R1; any other line found in that window (a neon line
// beside the ruby) is fitted with them, so that it does not pull them. The fit is the energy
// window's refinement (calibration/line_search.h): the same spectrum refined there with the
// same shape and background over the same points gives the same R1.
//
// With the neon reference (mode 1) the neon line of the laboratory's offset, Ne I 703.2413 nm,
// is fitted too: the strongest line within 0.6 nm of it other than R1 and R2, as a Gaussian
// with a constant background (as the calibration fits the lamp's lines), or taken from the
// ruby's fit when it lies in that window.
#pragma once

#include <optional>
#include <string>

#include "calibration/line_search.h"

namespace lumo {

struct RubyFit {
    std::string refusal;  // why there is no fit (an "AVISO" text); empty when there is one
    FittedLine r1, r2;
    std::optional<FittedLine> neon;
    LinesFit fit;  // the doublet's fit, with its curve over its window
};

RubyFit fit_ruby(const SpectrumPoints& s, bool neon_reference);

// Where the neon line of mode 1 must be sought: within this of 703.2413 nm.
inline constexpr double kNeonSearchNm = 0.6;

}  // namespace lumo
