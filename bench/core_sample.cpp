// The sample analysis: one press of "Acumular" as the main window runs it (the read-out read,
// the entry stored, the caption, the tick on the plot; target 20 µs or less), the thickness
// over a full table of 100 maxima (target 5 µs or less; bench/numpy_thickness.py sets numpy's
// mean and diff on the same 100 values beside it), and a 100-line peak-tracking file saved,
// safe replacing included (target 1 ms or less).
//
// The tracking file is written to $LUMO_BENCH_DIR/picos_100.ASC (default: the system's
// temporary folder, lumo_bench/).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "bench_folder.h"
#include "files/file_io.h"
#include "inert_services.h"
#include "platform/platform.h"
#include "sample/sample_files.h"
#include "sample/thickness.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

// Maximum i of a film: the fringes of neighbouring orders of 2 n d = m lambda, with a
// little marking noise. bench/numpy_thickness.py builds the same values.
float fringe(int i) {
    const double two_n_d = 2 * 3.5 * 2835;  // nm
    return static_cast<float>(two_n_d / (40 - 0.25 * i) + 0.05 * std::sin(i * 12.9898));
}

void BM_AcumularPress(benchmark::State& state) {
    auto ws = std::make_unique<Workspace>();
    bench::SilentPrompter prompter;
    bench::StepTimer timer;
    bench::NoClock clock;
    bench::NoClipboard clipboard;
    bench::NoPrinter printer;
    bench::NoApplication app;
    Platform platform{prompter, timer, clock, clipboard, printer, app};
    SimulatedHpib hpib;
    SimulatedCardDriver card;
    Lumo lumo{*ws, platform, Instruments{hpib, card}, Settings{"/nonexistent/lumo.ini", "", ""}};
    lumo.load();
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    lumo.choose_menu("Muestra_Acum_Max");  // Num_Max closed at once: the count set below
    ws->Num_Max_Pedidos = 100;
    lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, 250, 250});
    for (auto _ : state) {
        // The run is wound back before its last press, so that no end notice falls inside
        // the measurement, and the plot cleared as a new run's marks would find it.
        if (ws->Indice_Acumula >= 100) {
            ws->Indice_Acumula = 1;
            lumo.Graf_Espectro().clear();
        }
        lumo.click("Bot_Acumula");
    }
    if (ws->Lon_Maximos(1) != 600) state.SkipWithError("the press stored nothing");
}
BENCHMARK(BM_AcumularPress)->Unit(benchmark::kMicrosecond);

void BM_Thickness100(benchmark::State& state) {
    EntryArray lon;
    for (int i = 1; i <= 100; ++i) lon(i) = fringe(i);
    for (auto _ : state) {
        float grosor = thickness_from_maxima(lon, 100, 3.5);
        benchmark::DoNotOptimize(grosor);
    }
    state.counters["Grosor_um"] = thickness_from_maxima(lon, 100, 3.5);
}
BENCHMARK(BM_Thickness100)->Unit(benchmark::kMicrosecond);

void BM_SaveTrackingFile100(benchmark::State& state) {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Max_Pedidos = 100;
    for (int i = 1; i <= 100; ++i) {
        ws->Sigue_Magnitud(i) = static_cast<float>(300 - 2.5 * i);
        ws->Sigue_Lon(i) = static_cast<float>(694.2 - 0.0071 * i);
        ws->Sigue_Int(i) = static_cast<float>(5.1 - 0.013 * i);
    }
    const std::string path = (bench::output_folder() / "picos_100.ASC").string();
    for (auto _ : state) write_file_replacing(path, tracking_file_bytes(*ws));
}
BENCHMARK(BM_SaveTrackingFile100)->Unit(benchmark::kMicrosecond);

}  // namespace
