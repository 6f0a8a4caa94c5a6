// Plotting a whole spectrum of 5000 points into the canvas's display list,
// as "Volver a dibujar" does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "plot/canvas.h"
#include "workspace/workspace.h"

namespace {

void BM_PlotWholeSpectrum5000(benchmark::State& state) {
    auto ws = std::make_unique<lumo::Workspace>();
    ws->Num_Puntos = 5000;
    for (int i = 1; i <= 5000; ++i)
        ws->Espectro(i) = static_cast<float>(5 + 3 * std::sin(i / 100.0));
    lumo::Surface canvas;
    for (auto _ : state) {
        lumo::init_canvas(canvas);
        lumo::draw_points(canvas, *ws, ws->Espectro);
        benchmark::DoNotOptimize(canvas.items().data());
    }
}
BENCHMARK(BM_PlotWholeSpectrum5000)->Unit(benchmark::kMicrosecond);

}  // namespace
