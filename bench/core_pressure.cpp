// The cell pressure: one pressure on each ruby scale (target 100 ns or less), 100 000
// wavelengths on each scale in one call of the array form (bench/numpy_pressure.py runs the same
// expression vectorised in numpy beside it and gives the ratio), and a .PRE file of 100 records
// saved and loaded (target 50 µs or less each; the same script reads the file with
// numpy.genfromtxt). The save is timed whole, flush to disk included, and its bytes alone beside
// it.
//
// The file is written to $LUMO_BENCH_DIR/presiones_100.PRE (default: the system's temporary
// folder, lumo_bench/).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "pressure/pressure_file.h"
#include "pressure/ruby_reading.h"
#include "pressure/ruby_scales.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

constexpr RubyScale kScales[] = {RubyScale::Laboratorio, RubyScale::Mao1986, RubyScale::Dewaele2008,
                                 RubyScale::Ruby2020};

// The spectrometer's wavelengths 690..730 nm; bench/numpy_pressure.py builds the same.
std::vector<double> wavelengths() {
    std::vector<double> l(100000);
    for (std::size_t i = 0; i < l.size(); ++i) l[i] = 690 + 40.0 * static_cast<double>(i) / 1e5;
    return l;
}

void BM_OnePressure(benchmark::State& state) {
    const RubySettings s{kScales[state.range(0)], {}, {}};
    double lambda = 699.38;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lambda);
        auto p = ruby_pressure(s, false, lambda, 0);
        benchmark::DoNotOptimize(p);
    }
    state.SetLabel(scale_name(s.scale));
}
BENCHMARK(BM_OnePressure)->DenseRange(0, 3)->Unit(benchmark::kNanosecond);

void BM_Pressures100k(benchmark::State& state) {
    const RubyScale scale = kScales[state.range(0)];
    const std::vector<double> l = wavelengths();
    std::vector<double> p(l.size());
    const RubyZero zero;  // 694.38 nm
    for (auto _ : state) {
        ruby_pressures_kbar(scale, false, zero, l.data(), l.size(), p.data());
        benchmark::DoNotOptimize(p.data());
    }
    state.SetLabel(scale_name(scale));
    state.counters["last_kbar"] = p.back();
}
BENCHMARK(BM_Pressures100k)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

std::unique_ptr<Workspace> table_100() {
    auto ws = std::make_unique<Workspace>();
    set_start_values(*ws);
    for (int i = 1; i <= 100; ++i) {
        ws->Pres_Membrana(i) = 1.5 * i - 0.25;
        ws->Presion_Medida(i) = static_cast<float>(2.5 * i + 0.125);
    }
    ws->Num_Medida = 101;
    return ws;
}

std::string pre_path() { return (bench::output_folder() / "presiones_100.PRE").string(); }

// The file's bytes alone: what the save costs before the disk (the safe save then writes them
// beside the old file, forces them to disk and renames, which the disk's flush dominates).
void BM_PreBytes100(benchmark::State& state) {
    const auto ws = table_100();
    for (auto _ : state) {
        std::string bytes = pressure_file_bytes(*ws);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PreBytes100)->Unit(benchmark::kMicrosecond);

void BM_SavePre100(benchmark::State& state) {
    const auto ws = table_100();
    const std::string path = pre_path();
    for (auto _ : state) Salvar_Presiones(*ws, path);
}
BENCHMARK(BM_SavePre100)->Unit(benchmark::kMicrosecond);

void BM_LoadPre100(benchmark::State& state) {
    const std::string path = pre_path();
    Salvar_Presiones(*table_100(), path);
    auto ws = std::make_unique<Workspace>();
    int line = 0;
    for (auto _ : state) {
        Cargar_Presiones(*ws, path, line);
        benchmark::DoNotOptimize(ws->Num_Medida);
    }
    if (ws->Num_Medida != 101) state.SkipWithError("the table did not load whole");
}
BENCHMARK(BM_LoadPre100)->Unit(benchmark::kMicrosecond);

}  // namespace
