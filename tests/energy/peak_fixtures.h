// The recipe of the refinement's fixture files tests/data/peaks_lorentz.ASC and
// peaks_gauss.ASC: 500 points over 400-800 nm, each the sum of two peaks of the energy
// window's shape at the energy where the scan measures the point (400 + (i - 1) 0.8 nm)
// plus a little noise from the minimal standard
// generator, stored as a 32-bit float and written as Lumo writes a spectrum.
#pragma once

#include <cstdint>
#include <string>

#include "energy/energy_scale.h"
#include "energy/peak_fit.h"
#include "energy/peak_model.h"
#include "files/asc_file.h"
#include "workspace/workspace.h"

namespace lumo::test {

// The peaks the noisy data were made from, and where the refinement starts.
inline const Peak kTruth[2] = {{2, 6, .03}, {2.15, 3.5, .05}};
inline const Peak kStart[2] = {{2.01, 5.5, .025}, {2.14, 3, .06}};

// Fills the spectrum on screen with the fixture of shape `tipo` (Lorentzian or Gaussian).
inline void fill_peak_fixture(Workspace& ws, double tipo) {
    ws.Num_Puntos = 500;
    ws.Lon1 = 400;
    ws.Lon2 = 800;
    std::uint64_t x = 1;
    for (int i = 1; i <= 500; ++i) {
        const double e = static_cast<float>(kEnergiaPorNm / (400 + (i - 1) * 400.0 / 500));
        x = 16807 * x % 2147483647;
        const double u = static_cast<double>(x) / 2147483647;
        double model = 0;
        for (const Peak& p : kTruth)
            model += peak_value(tipo, 1, e, p.energia, p.altura, p.anchura);
        ws.Espectro(i) = static_cast<float>(model + .1 * (u - .5));
    }
    for (int k = 0; k < kInfoTexts; ++k) ws.Datos_Info(k).clear();
}

}  // namespace lumo::test
