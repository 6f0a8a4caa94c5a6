// The point of a double-spectrum scan: input 1 over input 2, as a 32-bit float. A reference
// of 0, or a ratio beyond a 32-bit float, gives 0, so that no infinity or NaN enters the
// spectrum. Shared by the scan, which stores it, and by whatever asks whether the spectrum
// on screen is still that quotient of Traza1 and Traza2 (the print window).
#pragma once

#include <cmath>
#include <limits>

namespace lumo {

inline float scan_ratio(float input1, float input2) {
    if (input2 == 0) return 0;
    const double q = static_cast<double>(input1) / static_cast<double>(input2);
    if (!std::isfinite(q) || std::fabs(q) > std::numeric_limits<float>::max()) return 0;
    return static_cast<float>(q);
}

}  // namespace lumo
