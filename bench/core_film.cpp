// The film window's figures:
//   - the whole envelope method over a 5000-point spectrum (target: under 5 ms): a 2 µm film
//     of n = 2.3 + 4·10⁴/λ² on glass over 380-1000 nm with 1 % noise, 25 extremes;
//   - the edge fit of the α² window over the points it proposes (target: under 20 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "absorption/edge_fit.h"
#include "acquisition/samples.h"
#include "film/film_analysis.h"
#include "workspace/workspace.h"

namespace {

lumo::FilmInput film_5000() {
    const lumo::FilmSample film(2.0, 2.3, 4e4, 1.52, 3.0);
    lumo::FilmInput in;
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 0.01);
    for (int i = 0; i < 5000; ++i) {
        const double l = 380 + i * 620.0 / 5000;
        in.lambda_nm.push_back(l);
        in.t.push_back(static_cast<float>(film.transmittance(l) + noise(random)));
    }
    return in;
}

void BM_FilmEnvelope5000(benchmark::State& state) {
    const lumo::FilmInput in = film_5000();
    std::size_t extremes = 0;
    for (auto _ : state) {
        const lumo::FilmResult r = lumo::analyse_film(in);
        extremes = r.rows.size();
        benchmark::DoNotOptimize(r.thickness_nm);
    }
    state.counters["extremes"] = static_cast<double>(extremes);
}
BENCHMARK(BM_FilmEnvelope5000)->Unit(benchmark::kMillisecond);

void BM_EdgeFit(benchmark::State& state) {
    const lumo::FilmInput in = film_5000();
    const lumo::FilmResult r = lumo::analyse_film(in);
    auto ws = std::make_unique<lumo::Workspace>();
    int k = 0;
    for (std::size_t i = 0; i < in.lambda_nm.size(); ++i) {
        if (!r.alpha_cm[i]) continue;
        ++k;
        ws->Energia(k) = static_cast<float>(lumo::kFilmEvNm / in.lambda_nm[i]);
        ws->Alfa(k) = *r.alpha_cm[i];
    }
    ws->Alfa_Inicio = 1;
    ws->Alfa_Fin = static_cast<std::int16_t>(k);
    const double d_um = r.thickness_nm / 1000;
    const lumo::EdgeFitRequest request =
        lumo::edge_fit_request(*ws, lumo::proposed_edge_points(*ws, d_um), d_um, lumo::kEdgeDirect);
    for (auto _ : state) {
        const lumo::EdgeFitResult e = lumo::fit_absorption_edge(request);
        benchmark::DoNotOptimize(e.gap_ev);
    }
    state.counters["points"] = static_cast<double>(request.energy_ev.size());
}
BENCHMARK(BM_EdgeFit)->Unit(benchmark::kMillisecond);

}  // namespace
