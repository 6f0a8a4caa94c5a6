// Plotting all 5000 points of a spectrum into the display list and
// rasterising it at 1920 x 1080, as the canvas widget paints it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "plot/canvas.h"
#include "qt/render.h"
#include "workspace/workspace.h"

namespace {

void BM_PlotAndRasterise5000At1080p(benchmark::State& state) {
    auto ws = std::make_unique<lumo::Workspace>();
    ws->Num_Puntos = 5000;
    for (int i = 1; i <= 5000; ++i)
        ws->Espectro(i) = static_cast<float>(5 + 3 * std::sin(i / 100.0));
    lumo::Surface canvas;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        lumo::init_canvas(canvas);
        lumo::draw_points(canvas, *ws, ws->Espectro);
        QPainter p(&image);
        lumo::qt::paint_canvas(p, canvas, QRectF(0, 0, 1920, 1080));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlotAndRasterise5000At1080p)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
