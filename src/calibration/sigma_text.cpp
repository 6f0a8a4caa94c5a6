/*
 * Writes a value and its σ rounded to the same decimal place.
 */
#include "calibration/sigma_text.h"

#include <algorithm>
#include <cmath>

#include "files/number_text.h"

namespace lumo {

std::string with_sigma(double value, double sigma) {
    if (!(sigma > 0) || !std::isfinite(sigma)) return plain_text(value, 6) + " ± ?";
    // For σ = 0.00012, floor(log10) is -4, giving 5 decimals: two significant digits of σ.
    const int decimals = std::clamp(1 - static_cast<int>(std::floor(std::log10(sigma))), 0, 12);
    return plain_text(value, decimals) + " ± " + plain_text(sigma, decimals);
}

}  // namespace lumo
