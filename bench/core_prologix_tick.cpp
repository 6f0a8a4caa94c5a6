// A tick's reading through a Prologix-type adapter on loopback: the query text out
// (HpibOutputs "?1") and the answer in (HpibEnter: "++read eoi", one line back), with
// the adapter emulator of the tests playing the instrument on the simulated bus. The
// timer rule sets 20 ms aside for a whole tick; the reading must stay well under it.
// Besides the mean, each run reports the distribution of single readings: p50, p90,
// p99 and the slowest, in µs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "acquisition/hpib/prologix_hpib.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "support/prologix_emulator.h"

namespace {

using namespace lumo;

void report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const auto at = [&us](double q) {
        return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p90_us"] = at(0.90);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
}

void reading_through_adapter(benchmark::State& state, bool serial) {
    SimulatedHpib bus;
    test::PrologixEmulator emulator(bus);
    PrologixHpib::Options options;
    if (serial) {
        options.target.serial = true;
        options.target.device = emulator.open_pty();
    } else {
        options.target.host = "127.0.0.1";
        options.target.port = emulator.listen_tcp();
    }
    PrologixHpib hpib(options);
    std::int16_t handle = 0;
    if (hpib.connect() || hpib.HpibOpen(kHpibSelectCode, handle) != 0) {
        state.SkipWithError("the adapter emulator did not answer");
        return;
    }
    std::vector<double> us;
    us.reserve(4096);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        float value = 0;
        const std::int16_t sent = hpib.HpibOutputs(handle, kHpibAddressBC, "?1", 2);
        const std::int16_t read = hpib.HpibEnter(handle, kHpibAddressBC, value);
        const auto end = std::chrono::steady_clock::now();
        if (sent != 0 || read != 0) {
            state.SkipWithError("a reading failed");
            break;
        }
        benchmark::DoNotOptimize(value);
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    report(state, us);
}

void BM_PrologixReadingTcp(benchmark::State& state) { reading_through_adapter(state, false); }
void BM_PrologixReadingSerial(benchmark::State& state) { reading_through_adapter(state, true); }

BENCHMARK(BM_PrologixReadingTcp)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrologixReadingSerial)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
