// The derivative of a 5000-point spectrum, as "Cálculo" > "Derivada" computes it (target:
// 50 µs or less), and its clipboard text, as "Copiar en portapapeles" builds it (target: 1 ms
// or less).
//
// The spectrum and Lumo's derivative of it are written to
// $LUMO_BENCH_DIR/derivative_5000.txt (default: the system's temporary folder, lumo_bench/),
// one point a line: wavelength, intensity, derivative. bench/scipy_derivative.py checks that
// scipy's savgol_filter gives the same values and times it, numpy.gradient and numpy.savetxt
// beside these two benchmarks.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench_folder.h"
#include "files/number_text.h"
#include "operations/clipboard_text.h"
#include "operations/derivative.h"
#include "test_spectra.h"
#include "workspace/workspace.h"

namespace {

using lumo::bench::band_spectrum_5000;

void write_for_python(const lumo::Workspace& ws, const lumo::DerivativeState& d) {
    std::ofstream out(lumo::bench::output_folder() / "derivative_5000.txt", std::ios::binary);
    for (int i = 1; i <= 5000; ++i)
        out << lumo::bare_text(ws.Lon1 + (i - 1) * (ws.Lon2 - ws.Lon1) / ws.Num_Puntos) << ' '
            << lumo::bare_text(static_cast<double>(ws.Espectro(i))) << ' '
            << lumo::bare_text(static_cast<double>(d.Deri_Espectro(i))) << '\n';
}

void BM_Derivative5000(benchmark::State& state) {
    const auto ws = band_spectrum_5000();
    auto d = std::make_unique<lumo::DerivativeState>();
    for (auto _ : state) {
        lumo::Calcular_Derivada(*ws, *d);
        benchmark::DoNotOptimize(d->Deri_Max);
    }
    write_for_python(*ws, *d);
}
BENCHMARK(BM_Derivative5000)->Unit(benchmark::kMicrosecond);

void BM_ClipboardText5000(benchmark::State& state) {
    const auto ws = band_spectrum_5000();
    for (auto _ : state) {
        std::string text = lumo::spectrum_clipboard_text(*ws);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ClipboardText5000)->Unit(benchmark::kMicrosecond);

}  // namespace
