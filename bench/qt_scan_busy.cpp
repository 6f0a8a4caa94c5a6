// How long the window's thread is busy in one step of a scan, with the Qt shell's
// instrument thread (qt/qt_worker.h): a tick of Reloj (which asks for a reading), and
// an answer coming back (which stores, shows and draws the point). The instruments are
// the simulated bus, and a Prologix-type adapter (the emulator of the tests, on
// loopback) that answers, is slow (each answer 150 ms after its query, slower than the
// 20 ms ticks), is silent, or floods the line with lines nobody asked for. Each run
// ticks 60 times, 20 ms apart, and reports the longest step and the 99th percentile,
// ms, as wall time (what the user waits, including the time the system gave to other
// programs meanwhile) and as the window thread's own processor time. Goal: under 5 ms
// for all, whatever the instrument does.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/prologix_hpib.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "inert_services.h"
#include "platform/platform.h"
#include "qt/qt_platform.h"
#include "qt/qt_worker.h"
#include "support/prologix_emulator.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

// The processor time of the calling thread, ms.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Busy {
    std::vector<double> wall_ms, cpu_ms;
    // Runs a step of the window's thread and notes how long it took.
    void measure(const std::function<void()>& step) {
        QElapsedTimer t;
        const double cpu = thread_cpu_ms();
        t.start();
        if (step) step();
        wall_ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        cpu_ms.push_back(thread_cpu_ms() - cpu);
    }
};

// The Qt worker, with the time each answer keeps the window's thread noted.
class TimedWorker : public Worker {
  public:
    TimedWorker(qt::QtWorker& inner, Busy& busy) : inner_(inner), busy_(busy) {}
    void post(std::function<void()> work, std::function<void()> then) override {
        inner_.post(std::move(work), [this, then = std::move(then)] { busy_.measure(then); });
    }

  private:
    qt::QtWorker& inner_;
    Busy& busy_;
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void process_for(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        std::max<int>(1, ms - static_cast<int>(t.elapsed())));
}

enum class Instrument { Simulated, Answering, Slow, Silent, Flooding };

void scan_busy(benchmark::State& state, Instrument kind) {
    constexpr int kTicks = 60;
    constexpr int kTickMs = 20;
    Busy busy;
    for (auto _ : state) {
        SimulatedHpib bus;
        test::PrologixEmulator emulator(bus);
        std::unique_ptr<PrologixHpib> adapter;
        if (kind != Instrument::Simulated) {
            PrologixHpib::Options options;
            options.target.host = "127.0.0.1";
            options.target.port = emulator.listen_tcp();
            options.read_timeout_ms = 400;
            options.reply_margin_ms = 100;
            adapter = std::make_unique<PrologixHpib>(options);
            if (adapter->connect()) {
                state.SkipWithError("the adapter emulator did not answer");
                return;
            }
        }
        bench::SilentPrompter prompter;
        bench::StepTimer timer;
        qt::QtClock clock;
        bench::NoClipboard clipboard;
        bench::NoPrinter printer;
        bench::NoApplication app;
        Platform platform{prompter, timer, clock, clipboard, printer, app};
        SimulatedCardDriver card;
        qt::QtWorker thread;
        TimedWorker worker(thread, busy);
        HpibLibrary& hpib = adapter ? static_cast<HpibLibrary&>(*adapter) : bus;
        auto ws = std::make_unique<Workspace>();
        Lumo window(*ws, platform, Instruments{hpib, card, &worker},
                    Settings{"/nonexistent/lumo.ini", ""});
        window.load();
        ws->Num_Puntos = 1000;
        ws->Tipo_Detector = kDetectorHpibBC;
        window.choose_menu("Menu_Lanzar");
        process_for(200);  // the preparation
        if (kind == Instrument::Slow) emulator.set_late(150);
        if (kind == Instrument::Silent) emulator.set_silent(true);
        if (kind == Instrument::Flooding) emulator.set_flood(true);
        for (int k = 0; k < kTicks; ++k) {
            busy.measure([&] { timer.tick(); });
            process_for(kTickMs);
        }
        window.choose_menu("Menu_Detener");
        emulator.set_flood(false);
        // What is still on its way comes back (a silent instrument: within its timeout).
        for (int k = 0; k < 200 && window.scan_state().in_flight > 0; ++k) process_for(10);
        thread.shut_down();
    }
    state.counters["steps"] = static_cast<double>(busy.wall_ms.size());
    state.counters["p99_wall_ms"] = percentile(busy.wall_ms, 0.99);
    state.counters["max_wall_ms"] = percentile(busy.wall_ms, 1.0);
    state.counters["p99_cpu_ms"] = percentile(busy.cpu_ms, 0.99);
    state.counters["max_cpu_ms"] = percentile(busy.cpu_ms, 1.0);
}

void BM_ScanBusySimulatedBus(benchmark::State& s) { scan_busy(s, Instrument::Simulated); }
void BM_ScanBusyAdapterAnswering(benchmark::State& s) { scan_busy(s, Instrument::Answering); }
void BM_ScanBusyAdapterSlow(benchmark::State& s) { scan_busy(s, Instrument::Slow); }
void BM_ScanBusyAdapterSilent(benchmark::State& s) { scan_busy(s, Instrument::Silent); }
void BM_ScanBusyAdapterFlooding(benchmark::State& s) { scan_busy(s, Instrument::Flooding); }

BENCHMARK(BM_ScanBusySimulatedBus)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBusyAdapterAnswering)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBusyAdapterSlow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBusyAdapterSilent)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBusyAdapterFlooding)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
