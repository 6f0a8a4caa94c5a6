// The scan journal's cost: a tick of a card scan that also appends its point to the
// journal on disk (target: 200 µs at the 99th percentile, the distribution reported as
// counters in µs), and the recovery of a 5000-point journal at start-up (target: 2 ms).
// The journal goes to a temporary folder under $TMPDIR (else /tmp), on whatever disk
// that is: run it where the laboratory's state folder would be to measure that disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/journal_file.h"
#include "acquisition/scan_journal.h"
#include "files/file_io.h"
#include "inert_services.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

class Folder {
  public:
    Folder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumo-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The real steady clock, so that the journal asks for the disk once a real second.
class SteadyClock : public bench::NoClock {
  public:
    double seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

Settings journal_settings(const std::string& folder) {
    Settings s;
    s.ini_path = "/nonexistent/lumo.ini";
    s.journal_dir = folder;
    return s;
}

struct Window {
    explicit Window(const std::string& folder)
        : lumo(*ws, platform, Instruments{hpib, card}, journal_settings(folder)) {
        lumo.load();
    }
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    bench::SilentPrompter prompter;
    bench::StepTimer timer;
    SteadyClock clock;
    bench::NoClipboard clipboard;
    bench::NoPrinter printer;
    bench::NoApplication app;
    Platform platform{prompter, timer, clock, clipboard, printer, app};
    SimulatedHpib hpib;
    SimulatedCardDriver card;
    Lumo lumo;
};

void report_distribution(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const auto at = [&us](double q) {
        return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p90_us"] = at(0.90);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = us.back();
}

void BM_ScanTickCardWithJournal(benchmark::State& state) {
    Folder folder;
    Window w(folder.path());
    w.ws->Num_Puntos = 5000;
    CardState& card = w.lumo.card_state();
    w.card.DRV_DeviceOpen(1, card.Manejador_Tarjeta);
    w.card.DRV_AIConfig(card.Manejador_Tarjeta, card.Config_Canal);
    w.ws->Tipo_Detector = kDetectorCard;
    w.lumo.choose_menu("Menu_Lanzar");
    std::vector<double> us;
    us.reserve(1 << 20);
    for (auto _ : state) {
        if (w.ws->Punto_Actual >= 5000) {  // a new journal, outside the measurement
            state.PauseTiming();
            w.ws->Punto_Actual = 1;
            w.lumo.Graf_Espectro().clear();
            w.lumo.scan_journal().begin(journal_header_of(*w.ws, w.clock));
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        w.timer.tick();
        const auto end = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (!w.lumo.scan_journal().is_open() || card.Codigo_Error_Tarjeta != 0)
        state.SkipWithError("the journal or the card failed");
    report_distribution(state, us);
}
BENCHMARK(BM_ScanTickCardWithJournal)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

std::string journal_of_5000() {
    JournalHeader h;
    h.fecha = "14/05/2024";
    h.hora = "10:05:09";
    h.Num_Puntos = 5000;
    h.Lon1 = 400;
    h.Lon2 = 900;
    h.Tipo_Detector = 1;
    h.Modo_Espectro = 2;
    std::string bytes = journal_header_bytes(h);
    for (int i = 1; i <= 5000; ++i) {
        JournalPoint p;
        p.index = i;
        p.value = 1.0f + static_cast<float>(i % 977) / 311.0f;
        p.traza1 = p.value * 1.7f;
        p.traza2 = 1.7f;
        bytes += journal_point_line(p);
    }
    return bytes;
}

// Reading the file, checking every line and filling the workspace.
void BM_RecoverJournal5000(benchmark::State& state) {
    Folder folder;
    const std::string path = folder.path() + "/" + kJournalFileName;
    write_file_replacing(path, journal_of_5000());
    auto ws = std::make_unique<Workspace>();
    for (auto _ : state) {
        const JournalContents journal = read_scan_journal(read_file(path));
        restore_journal(*ws, journal);
        benchmark::DoNotOptimize(ws->Espectro(5000));
    }
    if (ws->Espectro(5000) == 0) state.SkipWithError("nothing recovered");
}
BENCHMARK(BM_RecoverJournal5000)->Unit(benchmark::kMillisecond);

// The whole recovery at start-up as the user sees it: the question answered Yes, the
// plot cleared and the 5000 points drawn, the axis numbers printed.
void BM_RecoverJournal5000IntoTheWindow(benchmark::State& state) {
    Folder folder;
    write_file_replacing(folder.path() + "/" + kJournalFileName, journal_of_5000());
    Window w(folder.path());
    for (auto _ : state) w.lumo.recover_unsaved_scan();
    if (w.ws->Estado_Salvado != kUnsaved) state.SkipWithError("nothing recovered");
}
BENCHMARK(BM_RecoverJournal5000IntoTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
