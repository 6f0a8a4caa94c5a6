// A real-time scan as the user sees it: the main window shown at 1920 x 1080 on a display
// (run it with QT_QPA_PLATFORM=xcb on Xvfb; offscreen it runs too, without a real window),
// the real message box of the start closed with its button, then 200 points of the test
// source at a 20 ms interval, each reading time-stamped as its tick takes it. The scan's
// period is the interval plus the 20 ms that the timer rule sets aside, 40 ms: point k
// (k = 1..200) is due at k' = (k - 1) x 40 ms after the schedule's origin, the moment the
// start message's box returns, the first at once.
//
// Counters (milliseconds):
//   first_point_late   how late point 1 was read (target: 1 ms or less)
//   p50_late, p99_late, max_late   the lateness of all 200 points
//
// Run it on an idle machine: the figures are those of the machine's scheduler as much as of
// the program.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/scan.h"
#include "inert_services.h"
#include "platform/form.h"
#include "qt/form_view.h"
#include "qt/qt_platform.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

constexpr int kPoints = 200;
constexpr int kIntervalMs = 20;
constexpr int kPeriodMs = kIntervalMs + kTickAllowanceMs;

// The program's own message boxes, with the start message's box closed by its button a
// moment after it appears, as a user would; the end message ends the event loop.
class ClickingPrompter : public qt::QtPrompter {
  public:
    ClickingPrompter(const QElapsedTimer& clock, QEventLoop& loop) : clock_(clock), loop_(loop) {}
    qint64 origin_ns = -1;
    bool ended = false;
    std::vector<std::string> unexpected;

    Answer message(const std::string& title, const std::string& text, Buttons buttons) override {
        if (text == "Barrido terminado") {
            ended = true;
            loop_.quit();
            return Answer::Ok;
        }
        if (text != "Pulsar el botón para iniciar el barrido") {
            unexpected.push_back(text);
            return Answer::Ok;
        }
        QTimer::singleShot(300, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        const Answer answer = QtPrompter::message(title, text, buttons);
        origin_ns = clock_.nsecsElapsed();
        return answer;
    }

  private:
    const QElapsedTimer& clock_;
    QEventLoop& loop_;
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void BM_ShownScan200At20ms(benchmark::State& state) {
    double first = 0, p50 = 0, p99 = 0, worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        ClickingPrompter prompter(clock, loop);
        qt::QtTimer timer;
        qt::QtClock calendar;
        bench::NoClipboard clipboard;
        bench::NoPrinter printer;
        bench::NoApplication app;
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

        qt::FormView view(window);
        view.resize(1920, 1080);
        view.show();
        QElapsedTimer waited;
        waited.start();
        while (!(view.windowHandle() && view.windowHandle()->isExposed()) &&
               waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents();

        // The window's own tick handler, with the time of each reading noted first.
        std::vector<qint64> readings;
        readings.reserve(kPoints);
        timer.set_handler([&] {
            readings.push_back(clock.nsecsElapsed());
            window.dispatch([&] { window.Reloj_Timer(); });
        });
        // A safety net: the scan takes 8 s; give up after 30.
        QTimer::singleShot(30000, &loop, [&] { loop.quit(); });
        QTimer::singleShot(0, &view, [&] {
            window.choose_menu("Menu_Lanzar");  // as the menu's click does
            qt::FormView::sync_all();
        });
        loop.exec();
        timer.set_enabled(false);

        if (!prompter.ended || static_cast<int>(readings.size()) != kPoints ||
            !prompter.unexpected.empty() || prompter.origin_ns < 0) {
            state.SkipWithError("the scan did not run to its end");
            return;
        }
        std::vector<double> late;
        for (int k = 0; k < kPoints; ++k) {
            const qint64 due = prompter.origin_ns + qint64(k) * kPeriodMs * 1000000;
            late.push_back(static_cast<double>(readings[static_cast<std::size_t>(k)] - due) / 1e6);
        }
        first = late.front();
        p50 = percentile(late, 0.50);
        p99 = percentile(late, 0.99);
        worst = *std::max_element(late.begin(), late.end());
    }
    state.counters["first_point_late_ms"] = first;
    state.counters["p50_late_ms"] = p50;
    state.counters["p99_late_ms"] = p99;
    state.counters["max_late_ms"] = worst;
}
BENCHMARK(BM_ShownScan200At20ms)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
