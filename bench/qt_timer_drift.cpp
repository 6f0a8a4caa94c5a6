// A real-time scan on the Qt scan timer: 200 points at a 20 ms interval with
// the test source, run by the main window as a user's scan is, from the
// moment the start message is closed to the end message. The scan's period is
// the interval plus the 20 ms that the timer rule sets aside, 40 ms: point k
// (k = 1..200) is due at start + (k - 1) x 40 ms, the first at once.
//
// Counters (milliseconds):
//   mean_period_error  mean of (period - 40 ms) over the 199 periods
//   p99_jitter         99th percentile of |period - 40 ms|
//   p99_lateness       99th percentile of (tick - its deadline)
//   drift_last_tick    time of point 200 - (start + 199 x 40 ms)
// Targets: drift <= 1 ms, p99 jitter <= 2 ms.
//
// Run it on an idle machine: the figures are those of the machine's scheduler
// as much as of the timer. QT_QPA_PLATFORM=offscreen is taken when no display
// is set.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/scan.h"
#include "inert_services.h"
#include "platform/form.h"
#include "qt/qt_platform.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

constexpr int kPoints = 200;
constexpr int kIntervalMs = 20;
constexpr int kPeriodMs = kIntervalMs + kTickAllowanceMs;

// Answers every message at once; notes when the start message was closed and
// ends the event loop at "Barrido terminado".
class TimingPrompter : public Prompter {
  public:
    TimingPrompter(const QElapsedTimer& clock, QEventLoop& loop) : clock_(clock), loop_(loop) {}
    qint64 start_ns = -1;
    bool ended = false;
    std::vector<std::string> unexpected;

    Answer message(const std::string&, const std::string& text, Buttons) override {
        if (text == "Pulsar el botón para iniciar el barrido") {
            start_ns = clock_.nsecsElapsed();
        } else if (text == "Barrido terminado") {
            ended = true;
            loop_.quit();
        } else {
            unexpected.push_back(text);
        }
        return Answer::Ok;
    }
    std::optional<std::string> choose_file(const FileRequest&) override { return std::nullopt; }

  protected:
    void run_modal(Form& form) override { form.close(); }
    void run_modeless(Form&) override {}

  private:
    const QElapsedTimer& clock_;
    QEventLoop& loop_;
};

using lumo::bench::NoApplication;
using lumo::bench::NoClipboard;
using lumo::bench::NoClock;
using lumo::bench::NoPrinter;

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void BM_QtTimerScan200At20ms(benchmark::State& state) {
    double mean_error = 0, p99_jitter = 0, p99_late = 0, drift = 0, worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        TimingPrompter prompter(clock, loop);
        qt::QtTimer timer;
        NoClock calendar;
        NoClipboard clipboard;
        NoPrinter printer;
        NoApplication app;
        Platform platform{prompter, timer, calendar, clipboard, printer, app};
        SimulatedHpib hpib;
        SimulatedCardDriver card;
        auto ws = std::make_unique<Workspace>();
        Lumo window(*ws, platform, Instruments{hpib, card}, Settings{"/nonexistent/lumo.ini", ""});
        window.load();
        ws->Num_Puntos = kPoints;
        ws->Tipo_Detector = kDetectorPrueba;
        ws->Intervalo_Reloj = kIntervalMs;
        timer.set_interval(kIntervalMs);

        // The window's own tick handler, with the time of each tick noted first.
        std::vector<qint64> ticks;
        ticks.reserve(kPoints);
        timer.set_handler([&] {
            ticks.push_back(clock.nsecsElapsed());
            window.dispatch([&] { window.Reloj_Timer(); });
        });
        // A safety net: the scan takes 8 s; give up after 30.
        QTimer::singleShot(30000, &loop, [&] { loop.quit(); });
        window.choose_menu("Menu_Lanzar");
        loop.exec();

        if (!prompter.ended || static_cast<int>(ticks.size()) != kPoints ||
            !prompter.unexpected.empty() || prompter.start_ns < 0) {
            state.SkipWithError("the scan did not run to its end");
            return;
        }
        std::vector<double> errors, jitters, lateness;
        for (int k = 0; k < kPoints; ++k) {
            const qint64 at = ticks[static_cast<std::size_t>(k)];
            if (k > 0) {
                const double period_ms =
                    static_cast<double>(at - ticks[static_cast<std::size_t>(k - 1)]) / 1e6;
                errors.push_back(period_ms - kPeriodMs);
                jitters.push_back(std::fabs(period_ms - kPeriodMs));
            }
            const qint64 deadline = prompter.start_ns + qint64(k) * kPeriodMs * 1000000;
            lateness.push_back(static_cast<double>(at - deadline) / 1e6);
        }
        double sum = 0;
        for (double e : errors) sum += e;
        mean_error = sum / static_cast<double>(errors.size());
        p99_jitter = percentile(jitters, 0.99);
        p99_late = percentile(lateness, 0.99);
        worst = *std::max_element(lateness.begin(), lateness.end());
        drift = lateness.back();
    }
    state.counters["mean_period_error_ms"] = mean_error;
    state.counters["p99_jitter_ms"] = p99_jitter;
    state.counters["p99_lateness_ms"] = p99_late;
    state.counters["worst_lateness_ms"] = worst;
    state.counters["drift_last_tick_ms"] = drift;
}
BENCHMARK(BM_QtTimerScan200At20ms)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
