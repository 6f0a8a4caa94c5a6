// The figures of the calibration and of the one-click pressure: "Calibrar con lámpara de neón"
// on a 5000-point scan of the simulated lamp over 540-750 nm (40 lines found and fitted, then
// matched), and "Ajustar R1 y R2" on a 500-point ruby scan; each from its spectrum's points to
// its result, without the windows.
#include <benchmark/benchmark.h>

#include <vector>

#include "acquisition/samples.h"
#include "calibration/line_search.h"
#include "calibration/neon_calibration.h"
#include "pressure/ruby_fit.h"

namespace {

lumo::SpectrumPoints scan_of(const lumo::Sample& sample, double lon1, double lon2, int n) {
    std::vector<double> values;
    for (int i = 0; i < n; ++i)
        values.push_back(sample.light({0.35 + 1.0004 * (lon1 + i * (lon2 - lon1) / n), 0}));
    return *lumo::spectrum_points(lon1, lon2, values);
}

void BM_NeonCalibration5000(benchmark::State& state) {
    const lumo::SpectrumPoints s = scan_of(lumo::NeonSample(), 540, 750, 5000);
    for (auto _ : state) {
        const lumo::NeonCalibration c = lumo::calibrate_neon(s, "");
        if (!c.linear) state.SkipWithError("no calibration");
        benchmark::DoNotOptimize(c.linear->c.data());
    }
}
BENCHMARK(BM_NeonCalibration5000)->Unit(benchmark::kMillisecond);

void BM_RubyFit500(benchmark::State& state) {
    const lumo::SpectrumPoints s = scan_of(lumo::RubySample(10), 692, 702, 500);
    for (auto _ : state) {
        const lumo::RubyFit f = lumo::fit_ruby(s, false);
        if (!f.refusal.empty()) state.SkipWithError("no fit");
        benchmark::DoNotOptimize(f.r1.nm);
    }
}
BENCHMARK(BM_RubyFit500)->Unit(benchmark::kMillisecond);

}  // namespace
