// The monochromator's wavelength calibration on the neon lamp ("Calibración" > "Calibrar con
// lámpara de neón").
//
// From a scan of the lamp: the lines are found and each group of neighbouring ones is fitted
// (Gaussians with a constant background, as the energy window's refinement; line_search.h);
// the fitted centres are matched to the tabulated Ne I lines (neon_lines.h), and the
// calibration is the least-squares polynomial through the pairs,
//   λ_true = c0 + c1 λ_read            (linear)
//   λ_true = c0 + c1 λ_read + c2 λ_read²  (quadratic, offered when the linear one's
//                                          residuals curve)
// with unit weights: σ = sqrt(Σ r² / (N - p)) is the scatter of the residuals (nm), and the
// coefficients' σ come from σ² (XᵀX)⁻¹, computed on the readings centred and scaled so that
// the sums keep their digits.
//
// Matching. A drive can be off by a few nanometres, more than the spacing of some neon lines,
// so each pair of a fitted line and a tabulated one within 10 nm proposes an offset; the
// offset that brings most lines within 0.1 nm of a tabulated one wins (on a tie, the smaller
// sum of distances), and the pairs are then made again from the fitted calibration with a
// tolerance of 4 σ (at least 0.05 nm) until they no longer change. Left out: a tabulated line
// with another within 2.5 line widths (the lamp shows the two as one blended line, whose
// centre is neither), a fitted line more than twice as wide as the lines' median width (a
// blend of lines the table may lack), and a fitted line or a tabulated one claimed twice (the
// closer pair stays). A pair whose residual exceeds 5 σ of the others is left out as well, one
// at a time, while more than 3 remain.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calibration/line_search.h"

namespace lumo {

// A tabulated line and where the scan read it.
struct CalibrationLine {
    double read_nm = 0;
    double sigma_read_nm = 0;  // the fit's σ of the reading
    double true_nm = 0;        // tabulated
    double residual_nm = 0;    // true - calibration(read)
};

struct WavelengthCalibration {
    std::string fecha;      // dd/mm/yyyy, when it was made
    std::vector<double> c;  // c0, c1 and for a quadratic one c2 (nm, 1, 1/nm)
    std::vector<double> sigma_c;
    double sigma_nm = 0;  // scatter of the residuals
    std::vector<CalibrationLine> lines;

    bool quadratic() const { return c.size() == 3; }
    // The true wavelength of a reading.
    double apply(double read_nm) const;
};

struct NeonCalibration {
    std::optional<WavelengthCalibration> linear;
    std::optional<WavelengthCalibration> quadratic;  // when at least 5 lines were matched
    // The linear residuals curve: the quadratic term exceeds 3 of its σ.
    bool curved = false;
    std::string refusal;             // why there is no calibration (an "AVISO" text)
    std::vector<FittedLine> fitted;  // every line found and fitted, in the order of the points
};

// Calibrates on the lamp scan `s`; `fecha` dates the result.
NeonCalibration calibrate_neon(const SpectrumPoints& s, const std::string& fecha);

// The polynomial of `degree` (1 or 2) through the pairs, with σ; nothing when there are not
// more pairs than coefficients or the readings do not tell them apart.
std::optional<WavelengthCalibration> fit_calibration(const std::vector<CalibrationLine>& pairs,
                                                     int degree);

// The formula as the window and the information texts say it, with "λ" and "σ" spelled out
// as `lambda` and `sigma` (the information texts are written in Windows-1252, which has
// neither): "λ = 0.35012 + 1.000399·λ, σ = 0.0012 nm, 12 líneas".
std::string calibration_formula(const WavelengthCalibration& c, const std::string& lambda = "λ",
                                const std::string& sigma = "σ");

}  // namespace lumo
