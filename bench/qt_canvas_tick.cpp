// A long session on the main canvas: 100 scans of 5000 points laid over each other (nothing
// erases them until Borrar), then what one scan tick costs the screen, at 1920 x 1080: its dot
// painted onto the canvas's kept picture and the rectangle it touched brought to the screen
// through the event loop, as a scan's tick is (target: 50 µs or less). For comparison, the
// whole replay that a resize or an expose of a new size needs, and the memory the display
// list takes per dot.
//
// Run it offscreen (the default) and on a display (QT_QPA_PLATFORM=xcb on Xvfb): the window is
// shown and waited for until the platform has exposed it, so that the ticks reach a real
// window's backing store; a window not yet exposed paints nothing and would time nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWindow>
#include <cmath>
#include <memory>

#include "platform/form.h"
#include "plot/canvas.h"
#include "qt/form_view.h"
#include "qt/render.h"

namespace {

constexpr int kScans = 100;
constexpr int kPoints = 5000;

// A window holding nothing but the main plot's canvas, 1920 x 1080 pixels, shown and exposed,
// with its first paint (the whole list) done.
struct LongSession {
    LongSession() : form("Graf") {
        form.size = {0, 0, 1920 * 15, 1080 * 15};
        form.border = lumo::BorderStyle::Sizable;
        form.add(lumo::canvas("Graf_Espectro", {0, 0, 1920 * 15, 1080 * 15}));
        canvas = form.control("Graf_Espectro").canvas.get();
        lumo::init_canvas(*canvas);
        for (int scan = 0; scan < kScans; ++scan) {
            for (int i = 1; i <= kPoints; ++i) canvas->dot(x(i), y(i, scan));
        }
        view = std::make_unique<lumo::qt::FormView>(form);
        view->resize(1920, 1080);
        view->show();
        widget = qobject_cast<lumo::qt::CanvasWidget*>(view->widget_for("Graf_Espectro"));
        QElapsedTimer waited;
        waited.start();
        while (!(view->windowHandle() && view->windowHandle()->isExposed() &&
                 widget->painted_pixels() > 0) &&
               waited.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
    bool ready() const { return widget && widget->painted_pixels() > 0; }
    // Whether the window can be timed; says why not to the benchmark where it cannot.
    bool ready_for(benchmark::State& state) const {
        if (!ready()) state.SkipWithError("the window was never exposed");
        return ready();
    }
    static double x(int i) { return 500.0 * (i - 1) / kPoints; }
    static double y(int i, int scan) { return 250 + 200 * std::sin(i / 300.0 + scan * 0.05); }

    lumo::Form form;
    lumo::Surface* canvas = nullptr;
    std::unique_ptr<lumo::qt::FormView> view;
    lumo::qt::CanvasWidget* widget = nullptr;
};

void BM_TickRepaintAfter100ScansOf5000(benchmark::State& state) {
    LongSession session;
    if (!session.ready_for(state)) return;
    const int replays = session.widget->full_replays();
    const std::int64_t pixels = session.widget->painted_pixels();
    int i = 1;
    int unpainted = 0;
    for (auto _ : state) {
        // One tick: the next point of a 101st scan, the view brought in step with the form,
        // and the event loop's turn that paints what the tick changed.
        const std::int64_t before = session.widget->painted_pixels();
        session.canvas->dot(LongSession::x(i), LongSession::y(i, kScans));
        session.view->sync();
        QApplication::processEvents();
        if (session.widget->painted_pixels() == before) ++unpainted;
        i = i % kPoints + 1;
    }
    if (session.widget->full_replays() != replays)
        state.SkipWithError("a tick replayed the whole display list");
    if (unpainted > 0) state.SkipWithError("a tick's dot did not reach the screen");
    const auto ticks = static_cast<double>(state.iterations());
    state.counters["pixels_per_tick"] =
        static_cast<double>(session.widget->painted_pixels() - pixels) / ticks;
    state.counters["dots"] = static_cast<double>(session.canvas->items().size());
    state.counters["bytes_per_dot"] = static_cast<double>(session.canvas->items().bytes()) /
                                      static_cast<double>(session.canvas->items().size());
}
BENCHMARK(BM_TickRepaintAfter100ScansOf5000)->Unit(benchmark::kMicrosecond);

// What an expose costs on screen: the whole window repainted from the kept picture and
// brought to the display (the price of the tick's small rectangles on the other side).
void BM_WholeWindowRepaintFromThePicture(benchmark::State& state) {
    LongSession session;
    if (!session.ready_for(state)) return;
    const int replays = session.widget->full_replays();
    for (auto _ : state) {
        session.widget->repaint();
        QApplication::sync();
    }
    if (session.widget->full_replays() != replays)
        state.SkipWithError("a repaint replayed the whole display list");
}
BENCHMARK(BM_WholeWindowRepaintFromThePicture)->Unit(benchmark::kMillisecond);

void BM_WholeReplayOf100ScansOf5000(benchmark::State& state) {
    LongSession session;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        lumo::qt::paint_canvas(p, *session.canvas, QRectF(0, 0, 1920, 1080));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_WholeReplayOf100ScansOf5000)->Unit(benchmark::kMillisecond);

}  // namespace
