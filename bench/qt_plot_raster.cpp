// Plotting all 5000 points of a spectrum into the display list and
// rasterising it at 1920 x 1080, as the canvas widget paints it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "plot/canvas.h"
#include "qt/render.h"
#include "test_spectra.h"

namespace {

void BM_PlotAndRasterise5000At1080p(benchmark::State& state) {
    const auto ws = lumo::bench::wave_spectrum_5000();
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
