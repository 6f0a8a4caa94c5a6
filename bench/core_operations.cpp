// The "Gráfica" operations on a spectrum of 5000 points (the largest the tables hold): each
// benchmark times one operation as the menu runs it on the workspace, without the drawing
// except where the drawing is the operation (the zoom into the display list).
// bench/numpy_operations.py compares smoothing and normalising with numpy in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "operations/arithmetic.h"
#include "operations/selection.h"
#include "platform/surface.h"
#include "test_spectra.h"
#include "workspace/workspace.h"

namespace {

using lumo::Workspace;

// The wave over 400..800 nm, with a second wave in register X to add and divide by.
std::unique_ptr<Workspace> spectrum5000() {
    auto ws = lumo::bench::wave_spectrum_5000();
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    ws->Modo_Seleccion = 1;
    for (int i = 1; i <= 5000; ++i) ws->RegistroX(i) = static_cast<float>(2 + std::cos(i / 70.0));
    return ws;
}

void BM_Smooth5000(benchmark::State& state) {
    auto ws = spectrum5000();
    for (auto _ : state) {
        lumo::smooth(*ws);
        benchmark::DoNotOptimize(ws->Espectro(2500));
    }
}
BENCHMARK(BM_Smooth5000)->Unit(benchmark::kMicrosecond);

void BM_ZeroShift5000(benchmark::State& state) {
    auto ws = spectrum5000();
    double d = 0.25;
    for (auto _ : state) {
        lumo::shift_zero(*ws, d);
        d = -d;  // back and forth, so the values stay where they are
        benchmark::DoNotOptimize(ws->Espectro(2500));
    }
}
BENCHMARK(BM_ZeroShift5000)->Unit(benchmark::kMicrosecond);

void BM_Multiply5000(benchmark::State& state) {
    auto ws = spectrum5000();
    float f = 2;
    for (auto _ : state) {
        lumo::multiply(*ws, f);
        f = 1 / f;
        benchmark::DoNotOptimize(ws->Espectro(2500));
    }
}
BENCHMARK(BM_Multiply5000)->Unit(benchmark::kMicrosecond);

void BM_AddRegister5000(benchmark::State& state) {
    auto ws = spectrum5000();
    int sign = 1;
    for (auto _ : state) {
        lumo::add_values(*ws, ws->RegistroX, sign);
        sign = -sign;
        benchmark::DoNotOptimize(ws->Espectro(2500));
    }
}
BENCHMARK(BM_AddRegister5000)->Unit(benchmark::kMicrosecond);

void BM_Normalise5000(benchmark::State& state) {
    auto ws = spectrum5000();
    const lumo::PointArray sample = ws->Espectro;
    for (auto _ : state) {
        // The same spectrum every time (the copy, about 1 us, is timed too): normalising the
        // result again would drive the points towards 0.
        ws->Espectro = sample;
        lumo::normalise(*ws, ws->RegistroX);
        benchmark::DoNotOptimize(ws->Espectro(2500));
    }
}
BENCHMARK(BM_Normalise5000)->Unit(benchmark::kMicrosecond);

void BM_Interpolate5000(benchmark::State& state) {
    auto ws = spectrum5000();
    for (auto _ : state) {
        lumo::interpolate(*ws, 1, 5000);
        benchmark::DoNotOptimize(ws->Espectro(2500));
    }
}
BENCHMARK(BM_Interpolate5000)->Unit(benchmark::kMicrosecond);

// A zoom over the whole spectrum: 5000 points into the canvas's display list.
void BM_ZoomDisplayList5000(benchmark::State& state) {
    auto ws = spectrum5000();
    ws->Punto_Izq = 0;
    ws->Punto_Der = 5001;
    ws->Puntos_Ampliados = 5001;
    lumo::Surface canvas;
    for (auto _ : state) {
        canvas.clear();
        lumo::draw_zoom(canvas, *ws);
        benchmark::DoNotOptimize(canvas.items().data());
    }
}
BENCHMARK(BM_ZoomDisplayList5000)->Unit(benchmark::kMicrosecond);

}  // namespace
