// The 5000-point spectra the benchmarks work on (5000 is the most the tables hold).
#pragma once

#include <cmath>
#include <memory>

#include "workspace/workspace.h"

namespace lumo::bench {

// A measured-looking spectrum over 400..800 nm: a smooth band on `baseline`, with detector
// noise, 7-digit floats throughout. The energy window's benchmarks take it on a baseline of 1.
inline std::unique_ptr<Workspace> band_spectrum_5000(double baseline = 0.35) {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 5000;
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    for (int i = 1; i <= 5000; ++i) {
        const double band = 6 * std::exp(-std::pow((i - 2600) / 700.0, 2));
        ws->Espectro(i) = static_cast<float>(baseline + band + 0.01 * std::sin(i * 12.9898));
    }
    return ws;
}

// A slow wave, 5 + 3 sin(i / 100), with the range left as a new workspace has it.
inline std::unique_ptr<Workspace> wave_spectrum_5000() {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 5000;
    for (int i = 1; i <= 5000; ++i)
        ws->Espectro(i) = static_cast<float>(5 + 3 * std::sin(i / 100.0));
    return ws;
}

}  // namespace lumo::bench
