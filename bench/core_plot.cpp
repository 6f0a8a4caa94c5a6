// Plotting a whole spectrum of 5000 points into the canvas's display list,
// as "Volver a dibujar" does.
#include <benchmark/benchmark.h>

#include "plot/canvas.h"
#include "test_spectra.h"

namespace {

void BM_PlotWholeSpectrum5000(benchmark::State& state) {
    const auto ws = lumo::bench::wave_spectrum_5000();
    lumo::Surface canvas;
    for (auto _ : state) {
        lumo::init_canvas(canvas);
        lumo::draw_points(canvas, *ws, ws->Espectro);
        benchmark::DoNotOptimize(canvas.items().data());
    }
}
BENCHMARK(BM_PlotWholeSpectrum5000)->Unit(benchmark::kMicrosecond);

}  // namespace
