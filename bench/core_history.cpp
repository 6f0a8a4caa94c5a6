// The history of changes on a spectrum of 5000 points (the most the tables hold), with the
// three registers filled and the fourteen information texts written:
//   - BM_RecordChange5000: what the window adds to a command that changes the whole spectrum,
//     as it adds it: the snapshot before the command and the recorded difference after. The
//     "command" is a 20 kB copy between two spectra; BM_CommandAlone5000 times that copy alone,
//     so the cost of recording is the difference of the two.
//   - BM_HundredChanges5000: the memory of a full history (100 smoothings of the whole
//     spectrum), as the history counts it (history_bytes) and as the allocator saw it
//     (heap_bytes, from mallinfo2), per change and in all.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <memory>
#include <string>

#include "operations/arithmetic.h"
#include "test_spectra.h"
#include "workspace/history.h"
#include "workspace/workspace.h"

namespace {

using lumo::Workspace;

const std::string kCaption = "Adquisición de espectros: espectro salvado en /datos/muestra.ASC";

std::unique_ptr<Workspace> spectrum5000() {
    auto ws = lumo::bench::band_spectrum_5000();
    lumo::set_start_values(*ws);
    ws->Num_Puntos = 5000;
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    for (int i = 1; i <= 5000; ++i) {
        ws->RegistroX(i) = static_cast<float>(2 + std::cos(i / 70.0));
        ws->RegistroY(i) = static_cast<float>(1 + std::sin(i / 90.0));
        ws->RegistroZ(i) = static_cast<float>(3 + std::cos(i / 50.0));
    }
    ws->Lon1_RegX = ws->Lon1_RegY = ws->Lon1_RegZ = 400;
    ws->Lon2_RegX = ws->Lon2_RegY = ws->Lon2_RegZ = 800;
    for (int k = 0; k <= 13; ++k)
        ws->Datos_Info(k) = "Texto de información número " + std::to_string(k) + " de la muestra";
    return ws;
}

void BM_CommandAlone5000(benchmark::State& state) {
    auto ws = spectrum5000();
    const lumo::PointArray a = ws->Espectro;
    lumo::smooth(*ws);
    const lumo::PointArray b = ws->Espectro;
    bool flip = false;
    for (auto _ : state) {
        ws->Espectro = flip ? a : b;
        flip = !flip;
        benchmark::DoNotOptimize(ws->Espectro(2500));
    }
}
BENCHMARK(BM_CommandAlone5000)->Unit(benchmark::kMicrosecond);

void BM_RecordChange5000(benchmark::State& state) {
    auto ws = spectrum5000();
    const lumo::PointArray a = ws->Espectro;
    lumo::smooth(*ws);
    const lumo::PointArray b = ws->Espectro;
    lumo::History history;
    bool flip = false;
    for (auto _ : state) {
        const auto before = lumo::take_snapshot(*ws, kCaption);
        ws->Espectro = flip ? a : b;
        flip = !flip;
        benchmark::DoNotOptimize(history.record("Suavizar", *before, *ws, kCaption));
    }
    // Past 100 the oldest change goes at each new one: the steady state of a long session.
    state.counters["changes_held"] = static_cast<double>(history.size());
}
BENCHMARK(BM_RecordChange5000)->Unit(benchmark::kMicrosecond);

void BM_HundredChanges5000(benchmark::State& state) {
    double history_bytes = 0, heap_bytes = 0;
    for (auto _ : state) {
        auto ws = spectrum5000();
        const std::size_t heap_before = mallinfo2().uordblks;
        auto history = std::make_unique<lumo::History>();
        for (int k = 0; k < 100; ++k) {
            const auto before = lumo::take_snapshot(*ws, kCaption);
            lumo::smooth(*ws);
            history->record("Suavizar", *before, *ws, kCaption);
        }
        heap_bytes = static_cast<double>(mallinfo2().uordblks - heap_before);
        history_bytes = static_cast<double>(history->bytes());
        benchmark::DoNotOptimize(history);
    }
    state.counters["history_bytes"] = history_bytes;
    state.counters["heap_bytes"] = heap_bytes;
    state.counters["bytes_per_change"] = history_bytes / 100;
}
BENCHMARK(BM_HundredChanges5000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
