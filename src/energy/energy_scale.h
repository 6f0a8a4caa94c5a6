// Photon energies of the energy window. E (eV) = 1239.8 / wavelength (nm), the constant of
// this window (the absorption calculation uses 1240). Point i of N over Lon1..Lon2 stands
// where the scan measured it, i - 1 steps of (Lon2 - Lon1) / N from Lon1, as on the main plot:
// point 1 on Lon1, point N one step short of Lon2.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "workspace/workspace.h"

namespace lumo {

inline constexpr double kEnergiaPorNm = 1239.8;  // eV nm

// The window's energy limits for the range lon1..lon2: 1239.8 / lon1 and 1239.8 / lon2, the
// smaller first. Nothing when either wavelength is 0 nm, which has no energy.
std::optional<std::pair<double, double>> energy_limits(double lon1, double lon2);

// The energies of points 1..n over lon1..lon2, 1239.8 / (lon1 + (i - 1) (lon2 - lon1) / n), as
// 32-bit floats, point 1 first. RunError 11 when a point's wavelength is 0, RunError 6 when
// its energy is beyond a 32-bit float; nothing is returned then.
std::vector<float> point_energies(double lon1, double lon2, double n);

// The loop under point_energies, and under the absorption window's energies: out[j] =
// constant / (lon1 + (first + j) span / n) for j = 0..count - 1, each quotient a double
// rounded to a 32-bit float, with the operations in that order ((first + j) span, then / n,
// then lon1 +; with n = 1 no division is made, which changes nothing since x / 1 is x).
// False when some wavelength is 0 or some energy does not fit a float: out is then
// incomplete, and the caller computes again with the checked operations to raise the error
// of the first such point.
bool photon_energies(double constant, double lon1, double span, double n, int first, int count,
                     float* out);

// Fills Energia(1..N) for the spectrum on screen. On an error Energia is left as it was.
void fill_energies(Workspace& ws);

}  // namespace lumo
