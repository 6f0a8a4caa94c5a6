// The energy window's figures:
//   - the redraw after "Cambiar escala de energías" of a 5000-point spectrum into the
//     canvas's display list (target: 100 us or less);
//   - "Dibujar picos acumulados" with 20 peaks over 5000 points (targets: 1 ms Lorentzian,
//     2 ms Gaussian);
//   - the least-squares refinement of a fixture file (target: 1 ms) and of 20 peaks over 5000
//     points (target: 100 ms).
// The 20-peak refinement writes the data it fits and its result to $LUMO_BENCH_DIR
// (default: the system's temporary folder, lumo_bench/), where bench/energy_scipy.py fits
// the same data with scipy's curve_fit and compares.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "energy/energy_scale.h"
#include "energy/peak_fit.h"
#include "energy/peak_model.h"
#include "energy/refine.h"
#include "energy_window.h"
#include "files/asc_file.h"
#include "files/file_io.h"
#include "operations/asc_workspace.h"
#include "platform/large_buffers.h"
#include "ui/Lumo_ene.h"
#include "workspace/workspace.h"

namespace {

// The benchmarks run with the allocator as the program sets it (platform/large_buffers.h).
const bool kBuffersKept = (lumo::keep_large_buffers(), true);

using lumo::Peak;
using lumo::bench::output_folder;
using lumo::bench::spectrum_5000;

void BM_EnergyRedrawAfterScale5000(benchmark::State& state) {
    auto ws = spectrum_5000();
    lumo::bench::EnergyWindowBench bench(*ws);
    lumo::Lumo_ene& window = bench.window;
    for (auto _ : state) {
        window.Cambiar_Escala_Click();
        benchmark::DoNotOptimize(window.Graf_Energia().items().data());
    }
    if (window.Graf_Energia().items().size() != 5016) state.SkipWithError("not drawn");
}
BENCHMARK(BM_EnergyRedrawAfterScale5000)->Unit(benchmark::kMicrosecond);

// The energies of 5000 points over 400..800 nm, as the energy window fills Energia; written to
// $LUMO_BENCH_DIR/point_energies_5000.txt, where bench/energy_scipy.py checks numpy's same
// expression against them bit for bit.
void BM_PointEnergies5000(benchmark::State& state) {
    std::vector<float> e;
    for (auto _ : state) {
        e = lumo::point_energies(400, 800, 5000);
        benchmark::DoNotOptimize(e.data());
    }
    std::ofstream out(output_folder() / "point_energies_5000.txt");
    char line[32];
    for (float v : e) {
        std::snprintf(line, sizeof line, "%.9g\n", v);
        out << line;
    }
}
BENCHMARK(BM_PointEnergies5000)->Unit(benchmark::kMicrosecond);

// The 20 peaks of the figures: k = 0..19, E0 = 1.7 + .06 k, A = 2 + k mod 5,
// w = .01 + .002 (k mod 4).
std::vector<Peak> twenty_peaks() {
    std::vector<Peak> p;
    for (int k = 0; k < 20; ++k) p.push_back({1.7 + .06 * k, 2.0 + k % 5, .01 + .002 * (k % 4)});
    return p;
}

void BM_AccumulatedPeaks20x5000(benchmark::State& state, double tipo) {
    auto ws = spectrum_5000();
    lumo::fill_energies(*ws);
    const auto limits = lumo::energy_limits(ws->Lon1, ws->Lon2);
    ws->Ene_Inf = limits->first;
    ws->Ene_Sup = limits->second;
    ws->Tipo_Pico = tipo;
    ws->Indice_Pico = 1;
    for (const Peak& p : twenty_peaks()) {
        ws->Pico_Energia = p.energia;
        ws->Pico_Altura = p.altura;
        ws->Pico_Anchura = static_cast<float>(p.anchura);
        lumo::Acumular_Pico(*ws);
    }
    lumo::Surface canvas;
    canvas.set_scale(0, 500, 500, -500);
    const lumo::PeakWindow pw = lumo::energy_peak_window(*ws);
    for (auto _ : state) {
        canvas.clear();
        lumo::Dibujar_Picos_Acumulados(*ws, pw, canvas);
        benchmark::DoNotOptimize(canvas.items().data());
    }
}
BENCHMARK_CAPTURE(BM_AccumulatedPeaks20x5000, Lorentzian, lumo::kLorentziana)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AccumulatedPeaks20x5000, Gaussian, lumo::kGaussiana)
    ->Unit(benchmark::kMicrosecond);

// The refinement of a fixture file from its starting peaks, as the energy window asks it.
void BM_RefineFixture(benchmark::State& state, const char* file, bool lorentzian) {
    const lumo::SpectrumFileRead read =
        lumo::parse_spectrum_file(lumo::read_file(std::string(LUMO_BENCH_DATA) + "/" + file));
    lumo::RefineRequest r;
    r.lorentzian = lorentzian;
    r.start = {{2.01, 5.5, .025}, {2.14, 3, .06}};
    const std::vector<float> e = lumo::point_energies(*read.lon1, *read.lon2, *read.num_puntos);
    r.energies.assign(e.begin(), e.end());
    r.values.assign(read.points.begin(), read.points.end());
    for (auto _ : state) {
        const lumo::RefineResult got = lumo::refine_peaks(r);
        if (!got.converged) state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(got.peaks.data());
    }
}
BENCHMARK_CAPTURE(BM_RefineFixture, Lorentzian, "peaks_lorentz.ASC", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefineFixture, Gaussian, "peaks_gauss.ASC", false)
    ->Unit(benchmark::kMillisecond);

// 20 peaks over 5000 points from 400 to 800 nm (energies and intensities as 32-bit floats),
// started at E0 + .002, .9 A, 1.2 w.
void BM_Refine20x5000(benchmark::State& state, bool lorentzian) {
    const std::vector<Peak> truth = twenty_peaks();
    lumo::RefineRequest r;
    r.lorentzian = lorentzian;
    for (const Peak& p : truth)
        r.start.push_back({p.energia + .002, .9 * p.altura, 1.2 * p.anchura});
    for (float e : lumo::point_energies(400, 800, 5000)) {
        double v = 0;
        for (const Peak& p : truth)
            v += lumo::peak_value(lorentzian ? lumo::kLorentziana : lumo::kGaussiana, 1, e,
                                  p.energia, p.altura, p.anchura);
        r.energies.push_back(e);
        r.values.push_back(static_cast<float>(v));
    }
    lumo::RefineResult got;
    for (auto _ : state) {
        got = lumo::refine_peaks(r);
        if (!got.converged) state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(got.peaks.data());
    }
    const std::string stem = std::string("refine_20x5000_") + (lorentzian ? "lorentz" : "gauss");
    std::ofstream data(output_folder() / (stem + "_data.txt"));
    char line[96];
    for (std::size_t i = 0; i < r.energies.size(); ++i) {
        std::snprintf(line, sizeof line, "%.9g %.9g\n", r.energies[i], r.values[i]);
        data << line;
    }
    std::ofstream result(output_folder() / (stem + "_result.txt"));
    for (const Peak& p : lumo::refined_table(got)) {
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", p.energia, p.altura, p.anchura);
        result << line;
    }
    state.counters["iterations"] = got.iterations;
}
BENCHMARK_CAPTURE(BM_Refine20x5000, Lorentzian, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Refine20x5000, Gaussian, false)->Unit(benchmark::kMillisecond);

}  // namespace
