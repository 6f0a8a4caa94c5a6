// The pressure plot Pres redrawn with a full table of 100 measurements (the window's axis
// numbers, the canvas's ticks and 100 dots, into the display lists) and rasterised at
// 1920 x 1080 as the canvas widget paints it (target: 1 ms or less).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "inert_services.h"
#include "qt/render.h"
#include "ui/Pres.h"
#include "workspace/workspace.h"

namespace {

void BM_PresRedrawAndRasterise100At1080p(benchmark::State& state) {
    auto ws = std::make_unique<lumo::Workspace>();
    lumo::set_start_values(*ws);
    for (int i = 1; i <= 100; ++i) {
        ws->Pres_Membrana(i) = 1.5 * i;
        ws->Presion_Medida(i) = static_cast<float>(2.4 * i);
    }
    ws->Num_Medida = 101;
    lumo::bench::SilentPrompter prompter;
    lumo::bench::NoPrinter printer;
    lumo::Pres window(*ws, prompter, printer);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        window.Form_Load();
        QPainter p(&image);
        lumo::qt::paint_canvas(p, window.Graf_Pres(), QRectF(0, 0, 1920, 1080));
        lumo::qt::paint_window_texts(p, window.surface(), 1920.0 / 7440);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PresRedrawAndRasterise100At1080p)->Unit(benchmark::kMillisecond);

}  // namespace
