// Transmittance spectra of the simulated film (acquisition/samples.h) as a double-mode scan
// records them, without the window: point i of N at lon1 + (i - 1)(lon2 - lon1)/N, the ratio
// T + σ z with z a bell-shaped number bounded to ±2√3 (the simulated detector's noise, 1 % of
// the lamp, divided by the lamp), kept as a 32-bit float.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "acquisition/samples.h"

namespace lumo::test {

struct FilmScan {
    std::vector<double> lambda_nm, t;
};

inline FilmScan film_scan(const FilmSample& film, double lon1, double lon2, int points,
                          std::uint32_t seed, double noise = 0.01) {
    FilmScan scan;
    std::mt19937 random(seed);
    const auto uniform = [&random] { return (static_cast<double>(random()) + 0.5) / 4294967296.0; };
    for (int i = 0; i < points; ++i) {
        const double lambda = lon1 + i * (lon2 - lon1) / points;
        // Box-Muller, bounded as the simulated detector bounds its noise.
        const double z =
            std::sqrt(-2 * std::log(uniform())) * std::cos(2 * std::numbers::pi * uniform());
        const double bounded = std::clamp(z, -2 * std::sqrt(3.0), 2 * std::sqrt(3.0));
        scan.lambda_nm.push_back(lambda);
        scan.t.push_back(static_cast<float>(film.transmittance(lambda) + noise * bounded));
    }
    return scan;
}

}  // namespace lumo::test
