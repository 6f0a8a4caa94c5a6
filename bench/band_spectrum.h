// The spectrum the output benchmarks work on: 5000 points over 400..800 nm, a smooth band
// with detector noise, as a measurement looks.
#pragma once

#include <cmath>

#include "workspace/workspace.h"

namespace lumo::bench {

inline void fill_band_spectrum(Workspace& ws) {
    ws.Num_Puntos = 5000;
    ws.Lon1 = 400;
    ws.Lon2 = 800;
    for (int i = 1; i <= 5000; ++i) {
        const double band = 6 * std::exp(-std::pow((i - 2600) / 700.0, 2));
        ws.Espectro(i) = static_cast<float>(0.35 + band + 0.01 * std::sin(i * 12.9898));
    }
}

}  // namespace lumo::bench
