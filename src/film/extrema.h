// The interference extremes of a transmittance spectrum: where Lumo finds them by itself, and
// where a hand-placed one lies exactly.
//
// Finding them. The spectrum's noise σ is read from its second differences (their median
// absolute deviation, which the fringes barely touch when a fringe spans many points). The
// spectrum is smoothed by a running mean and walked with a hysteresis: a maximum is confirmed
// once the smoothed curve has fallen 8 σ_w below it, a minimum once it has risen 8 σ_w above
// it (σ_w = σ / √w, the noise left after a mean over w points), so a swing of the noise is
// never taken for a fringe. A first pass over 5 points gives the fringe spacing; the second
// smooths over a quarter of the narrowest half fringe. Extremes closer to an end of the range
// than the smoothing window are not kept (they may be the end itself).
// Fringes of a film are evenly spaced in 1/λ up to the slow change of the group index, so the
// spacing in 1/λ of neighbouring extremes changes slowly: the longest run of extremes whose
// spacings change by less than a factor 1.6 from one to the next is kept, which leaves out
// the dips of the opaque end and of a noisy edge, where the fringes have faded.
// Each extreme is then placed at the vertex of a least-squares parabola in 1/λ through the
// unsmoothed points within a third of the distance to its nearest neighbour: a fringe is
// symmetric in 1/λ (its phase 4 π n d / λ), not in λ, where a parabola would pull its vertex
// towards the long side.
#pragma once

#include <string>
#include <vector>

namespace lumo {

enum class ExtremumKind { Maximum, Minimum };

struct FringeExtremum {
    double lambda_nm = 0;
    ExtremumKind kind = ExtremumKind::Maximum;
    bool by_hand = false;  // placed or moved by the user
};

// σ of the noise of evenly spaced values from their second differences:
// 1.4826 median |d2 - median d2| / √6. 0 for fewer than 5 values.
double noise_from_second_differences(const std::vector<double>& values);

struct ExtremaSearch {
    std::vector<FringeExtremum> extrema;  // by increasing wavelength
    double noise = 0;                     // σ of the transmittance
    int window = 0;                       // points of the running mean
};

// The extremes of t over the wavelengths `lambda_nm` (increasing, evenly spaced).
ExtremaSearch find_fringe_extrema(const std::vector<double>& lambda_nm,
                                  const std::vector<double>& t);

// The wavelength of the vertex of the least-squares parabola in 1/λ through the points within
// `reach_nm` of `near_nm`, when its vertex is of the given kind and lies among those points;
// otherwise `near_nm` itself (a click on a flank stays where it was put).
double refine_extremum(const std::vector<double>& lambda_nm, const std::vector<double>& t,
                       double near_nm, ExtremumKind kind, double reach_nm);

// The extremes sorted by decreasing wavelength (increasing order of interference), as the
// analysis numbers them.
std::vector<FringeExtremum> by_decreasing_wavelength(std::vector<FringeExtremum> extrema);

}  // namespace lumo
