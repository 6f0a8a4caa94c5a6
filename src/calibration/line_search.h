// Lines found in a spectrum by the program itself, and fitted as the energy window refines
// its peaks: what the neon calibration and the one-click ruby fit stand on.
//
// Finding: a line is a highest point whose prominence (how far it stands above the higher of
// the lowest points between it and a higher point on either side, or the spectrum's end)
// exceeds `min_snr` times the noise, and 1 % of the tallest line's, so that neither noise
// nor the ripples of a noiseless spectrum pass for lines; a line that the end of the scan
// cuts before it falls to half its height is left out. The noise is measured on the
// spectrum itself (noise_level).
//
// Fitting: the lines of a window of points together, with a background, by the energy
// window's least-squares refinement (energy/refine.h) on the points' energies as that window
// holds them (32-bit floats of 1239.8 / λ), so that a line fitted here and the same line
// refined in the energy window over the same points give the same centre. Gaussians are the
// energy window's, A exp(-(E - E0)² / w²); pseudo-Voigts as in energy/peak_model.h. The
// results come back in nm: λ = 1239.8 / E0, σλ = 1239.8 σE / E0².
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "energy/background.h"
#include "energy/refine.h"
#include "workspace/workspace.h"

namespace lumo {

// The points of a spectrum: the wavelength (nm) where the scan measured each, Lon1 +
// (i - 1) (Lon2 - Lon1) / N, its energy as the energy window holds it, and its value.
struct SpectrumPoints {
    std::vector<double> nm, energies, values;
    std::size_t size() const { return values.size(); }
};

// Nothing when there is no point, or a point lies at 0 nm or beyond a 32-bit energy. The
// spectrum on screen gives its points over their own range, also while a zoom is in force.
std::optional<SpectrumPoints> spectrum_points(double lon1, double lon2,
                                              const std::vector<double>& values);
std::optional<SpectrumPoints> spectrum_points(const Workspace& ws);

// The level the lines stand on and the noise on it: the median of the values, and the
// standard deviation of the noise from the median absolute deviation of the differences of
// neighbouring points (1.4826 MAD / √2), which a few lines among many points do not move.
struct NoiseLevel {
    double baseline = 0;
    double sigma = 0;
};
NoiseLevel noise_level(const std::vector<double>& values);

struct FoundLine {
    int index = 0;       // its highest point (from 0)
    double nm = 0;       // that point's wavelength
    double height = 0;   // its prominence, in the spectrum's unit
    double fwhm_nm = 0;  // full width at half that height, from the points
};

// The lines, in the order of the points.
std::vector<FoundLine> find_lines(const SpectrumPoints& s, double min_snr = 10);

enum class LineShape { Gaussian, PseudoVoigt };

struct FittedLine {
    double nm = 0, sigma_nm = 0;  // centre
    double height = 0, sigma_height = 0;
    double fwhm_nm = 0;             // full width at half maximum
    double eta = 0, sigma_eta = 0;  // the pseudo-Voigt's mixing
};

struct LinesFit {
    bool converged = false;
    bool determined = false;        // the errors are known (not a singular fit)
    std::vector<FittedLine> lines;  // in the order asked
    RefineResult result;            // in energy, as the energy window's refinement gives it
    int first = 0, last = -1;       // the points fitted, from 0
    std::vector<double> curve;      // the fitted lines and background at those points
};

// Fits `lines` together, in `shape`, with `background`, over the points first..last.
LinesFit fit_lines(const SpectrumPoints& s, const std::vector<FoundLine>& lines, LineShape shape,
                   Background background, int first, int last);

// The points within `widths` full widths either side of the lines first..last of `lines`
// (in the order of the points), at least 3 points either side, within the spectrum.
std::pair<int, int> line_window(const SpectrumPoints& s, const FoundLine& low,
                                const FoundLine& high, double widths);

}  // namespace lumo
