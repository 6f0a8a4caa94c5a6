// The absorption coefficient's figures:
//   - Calculo_Absorcion over 5000 points (target: 100 us or less);
//   - the excitonic edge model at 5000 energies (target: 0.5 ms);
//   - the least-squares line of the band-edge plots over 5000 points (target: 20 us);
//   - saving and loading a 5000-point .ABS file (targets: 0.5 ms each).
// The first run writes its transmittance, its α, the model's energies and values and the
// .ABS file to $LUMO_BENCH_DIR (bench_folder.h), where bench/absorption_numpy.py computes
// the same with numpy and compares values and times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "absorption/abs_file.h"
#include "absorption/absorption.h"
#include "absorption/band_edge.h"
#include "absorption/edge_model.h"
#include "bench_folder.h"
#include "files/file_io.h"
#include "workspace/workspace.h"

namespace {

// A transmittance edge over 5000 points, 600..1000 nm: 0.5 below 1.5 eV falling as
// exp(-(E - 1.5)/0.05) above it, the limits marked at the two ends.
std::unique_ptr<lumo::Workspace> edge_5000() {
    auto ws = std::make_unique<lumo::Workspace>();
    ws->Num_Puntos = 5000;
    ws->Lon1 = 600;
    ws->Lon2 = 1000;
    for (int i = 1; i <= 5000; ++i) {
        const double e = 1240 / (600 + (i - 1) * 400.0 / 5000);
        ws->Espectro(i) = static_cast<float>(e < 1.5 ? .5 : .5 * std::exp(-(e - 1.5) / .05) + 1e-4);
    }
    ws->Lon_Izq = 600;
    ws->Lon_Der = 1000;
    ws->Izquierda_Marcada = ws->Derecha_Marcada = -1;
    ws->Izquierda_Absorcion = ws->Derecha_Absorcion = true;
    ws->Indice_Refraccion = 3.5;
    ws->Grosor = 1;
    ws->Muestra_Transparente = lumo::kRespuestaSi;
    return ws;
}

void write_columns(const std::string& name, const lumo::Workspace& ws, const std::vector<double>& a,
                   const std::vector<double>& b) {
    std::ofstream out(lumo::bench::output_folder() / name);
    out.precision(17);
    (void)ws;
    for (std::size_t k = 0; k < a.size(); ++k) out << a[k] << ' ' << b[k] << '\n';
}

void BM_Absorption5000(benchmark::State& state) {
    const auto start = edge_5000();
    auto ws = std::make_unique<lumo::Workspace>(*start);
    for (auto _ : state) {
        // The same transmittance every time (the copy, about 1 us, is timed too: pausing the
        // timer around it costs more than the copy and is not counted away exactly).
        ws->Espectro = start->Espectro;
        lumo::Calculo_Absorcion(*ws);
        benchmark::DoNotOptimize(ws->Alfa_Max);
    }
    std::vector<double> t, a;
    for (int i = 1; i <= 5000; ++i) {
        t.push_back(ws->Espectro(i));
        a.push_back(ws->Alfa(i));
    }
    write_columns("absorption_t_alpha.txt", *ws, t, a);
}
BENCHMARK(BM_Absorption5000)->Unit(benchmark::kMicrosecond);

void BM_EdgeModel5000(benchmark::State& state) {
    auto ws = std::make_unique<lumo::Workspace>();
    ws->Alfa_Inicio = 1;
    ws->Alfa_Fin = 5000;
    for (int i = 1; i <= 5000; ++i) ws->Energia(i) = static_cast<float>(1.9 + .2 * (i - 1) / 5000);
    ws->Ener_Gap = 2;
    ws->Ener_Ionizacion = .01f;
    ws->Anchura_Exciton = .002f;
    ws->Anchura_Continuo = .004f;
    ws->Indice_Refraccion = 2.5;
    ws->Constante_Elliot = 1000;
    for (auto _ : state) {
        lumo::compute_elliot(*ws);
        benchmark::DoNotOptimize(ws->Alfa_Calculada(1));
    }
    std::vector<double> e, m;
    for (int i = 1; i <= 5000; ++i) {
        e.push_back(ws->Energia(i));
        m.push_back(ws->Alfa_Calculada(i));
    }
    write_columns("absorption_model.txt", *ws, e, m);
}
BENCHMARK(BM_EdgeModel5000)->Unit(benchmark::kMicrosecond);

void BM_LineFit5000(benchmark::State& state) {
    std::vector<double> x, y;
    for (int k = 0; k < 5000; ++k) {
        x.push_back(1.5 + k * 1e-4);
        y.push_back(1e9 * (x.back() - 1.55) + (k % 2 ? 2e6 : -2e6));
    }
    for (auto _ : state) {
        const lumo::LineFit f = lumo::fit_line(x, y);
        benchmark::DoNotOptimize(f.x0_sigma());
    }
    write_columns("absorption_fit.txt", lumo::Workspace{}, x, y);
}
BENCHMARK(BM_LineFit5000)->Unit(benchmark::kMicrosecond);

std::unique_ptr<lumo::Workspace> computed_5000() {
    auto ws = edge_5000();
    lumo::Calculo_Absorcion(*ws);
    return ws;
}

void BM_AbsSave5000(benchmark::State& state) {
    const auto ws = computed_5000();
    const std::string path = (lumo::bench::output_folder() / "absorption_5000.ABS").string();
    for (auto _ : state) lumo::write_file_replacing(path, lumo::abs_file_bytes(*ws));
}
BENCHMARK(BM_AbsSave5000)->Unit(benchmark::kMicrosecond);

void BM_AbsLoad5000(benchmark::State& state) {
    const auto ws = computed_5000();
    const std::string path = (lumo::bench::output_folder() / "absorption_5000.ABS").string();
    lumo::write_file_replacing(path, lumo::abs_file_bytes(*ws));
    auto target = std::make_unique<lumo::Workspace>();
    for (auto _ : state) lumo::store_abs_file(*target, lumo::parse_abs_file(lumo::read_file(path)));
    if (target->Alfa_Fin != 5000) state.SkipWithError("not read");
}
BENCHMARK(BM_AbsLoad5000)->Unit(benchmark::kMicrosecond);

}  // namespace
