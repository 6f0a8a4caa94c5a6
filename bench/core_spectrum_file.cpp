// Saving and loading a 5000-point spectrum file with its fourteen information texts, as
// "Salvar" and "Cargar" do (targets: 0.5 ms or less each), and the same two steps without
// the disk, to tell the format's share from the file system's.
//
// The file is written to $LUMO_BENCH_DIR/asc_5000.ASC (default: the system's temporary
// folder, lumo_bench/), where bench/numpy_loadtxt.py reads the same file for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_folder.h"
#include "files/file_io.h"
#include "operations/asc_workspace.h"
#include "test_spectra.h"
#include "workspace/workspace.h"

namespace {

std::string bench_file() { return (lumo::bench::output_folder() / "asc_5000.ASC").string(); }

// The measured-looking band over 400..632.8 nm, with its fourteen information texts.
std::unique_ptr<lumo::Workspace> spectrum_5000() {
    auto ws = lumo::bench::band_spectrum_5000();
    ws->Lon2 = 632.8;
    const char* texts[lumo::kInfoTexts] = {"GaAs, cara (100), pulida",
                                           "Jobin Yvon HR640",
                                           "0.5 mm",
                                           "100 nm/min",
                                           "Fotomultiplicador",
                                           "Lock-in SR830",
                                           "10 mV",
                                           "300 ms",
                                           "400 nm - 632.8 nm",
                                           "1100 s",
                                           "1 atm",
                                           "25 ºC",
                                           "14/05/2024 (10:05:09)",
                                           "Referencia: lámpara W"};
    for (int k = 0; k < lumo::kInfoTexts; ++k) ws->Datos_Info(k) = texts[k];
    return ws;
}

void BM_SaveSpectrum5000(benchmark::State& state) {
    const auto ws = spectrum_5000();
    const std::string path = bench_file();
    for (auto _ : state) lumo::write_file_replacing(path, lumo::spectrum_file_bytes(*ws));
}
BENCHMARK(BM_SaveSpectrum5000)->Unit(benchmark::kMicrosecond);

void BM_LoadSpectrum5000(benchmark::State& state) {
    const std::string path = bench_file();
    lumo::write_file_replacing(path, lumo::spectrum_file_bytes(*spectrum_5000()));
    auto ws = std::make_unique<lumo::Workspace>();
    for (auto _ : state) {
        const lumo::SpectrumFileRead read = lumo::parse_spectrum_file(lumo::read_file(path));
        lumo::store_spectrum_read(*ws, read);
        benchmark::DoNotOptimize(ws->Espectro(5000));
    }
}
BENCHMARK(BM_LoadSpectrum5000)->Unit(benchmark::kMicrosecond);

void BM_SpectrumFileBytes5000(benchmark::State& state) {
    const auto ws = spectrum_5000();
    for (auto _ : state) {
        std::string bytes = lumo::spectrum_file_bytes(*ws);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SpectrumFileBytes5000)->Unit(benchmark::kMicrosecond);

void BM_ParseSpectrumFile5000(benchmark::State& state) {
    const std::string bytes = lumo::spectrum_file_bytes(*spectrum_5000());
    for (auto _ : state) {
        lumo::SpectrumFileRead read = lumo::parse_spectrum_file(bytes);
        benchmark::DoNotOptimize(read.points.data());
    }
}
BENCHMARK(BM_ParseSpectrumFile5000)->Unit(benchmark::kMicrosecond);

}  // namespace
