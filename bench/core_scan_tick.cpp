// One tick of a scan as the main window runs it: reading the detector,
// storing the point, writing PuntX and PuntY and drawing the dot. The rule of
// the timer interval sets 20 ms aside for this per tick; the target is 1 % of
// it, 200 µs, with the test source.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "inert_services.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

using lumo::bench::NoApplication;
using lumo::bench::NoClipboard;
using lumo::bench::NoClock;
using lumo::bench::NoPrinter;
using lumo::bench::SilentPrompter;

struct Bench {
    explicit Bench(double detector, double mode) {
        lumo.load();
        ws->Num_Puntos = 5000;
        ws->Tipo_Detector = detector;
        ws->Modo_Espectro = mode;
        lumo.choose_menu("Menu_Lanzar");
    }
    // The next tick; the scan is wound back before its end so that no end
    // message and no new scan fall inside the measurement.
    void tick() {
        if (ws->Punto_Actual >= 5000) {
            ws->Punto_Actual = 1;
            lumo.Graf_Espectro().clear();
        }
        timer.tick();
    }

    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    SilentPrompter prompter;
    bench::StepTimer timer;
    NoClock clock;
    NoClipboard clipboard;
    NoPrinter printer;
    NoApplication app;
    Platform platform{prompter, timer, clock, clipboard, printer, app};
    SimulatedHpib hpib;
    SimulatedCardDriver card;
    Lumo lumo{*ws, platform, Instruments{hpib, card}, Settings{"/nonexistent/lumo.ini", ""}};
};

void BM_ScanTickTestSource(benchmark::State& state) {
    Bench b(kDetectorPrueba, 1);
    for (auto _ : state) b.tick();
    if (b.ws->Espectro(1) != 3.0f || b.ws->Estado_Barrido != 1)
        state.SkipWithError("the scan did not run");
}
BENCHMARK(BM_ScanTickTestSource)->Unit(benchmark::kMicrosecond);

// For comparison: the double mode on the simulated HP-IB bus (two queries,
// three dots) and a reading of the simulated card.
void BM_ScanTickHpibDouble(benchmark::State& state) {
    Bench b(kDetectorHpibBC, 2);
    for (auto _ : state) b.tick();
    if (b.lumo.scan_state().Estado_HPIB != 0) state.SkipWithError("the bus refused the readings");
}
BENCHMARK(BM_ScanTickHpibDouble)->Unit(benchmark::kMicrosecond);

void BM_ScanTickCard(benchmark::State& state) {
    Bench b(kDetectorCard, 1);
    // The 16-channel card, opened and configured as frmDevSel leaves it.
    CardState& card = b.lumo.card_state();
    b.card.DRV_DeviceOpen(1, card.Manejador_Tarjeta);
    b.card.DRV_AIConfig(card.Manejador_Tarjeta, card.Config_Canal);
    for (auto _ : state) b.tick();
    if (card.Codigo_Error_Tarjeta != 0) state.SkipWithError("the card refused the readings");
}
BENCHMARK(BM_ScanTickCard)->Unit(benchmark::kMicrosecond);

}  // namespace
