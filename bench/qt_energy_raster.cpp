// The energy window's redraw after "Cambiar escala de energías" with 5000 points, into the
// display list and rasterised at 1920 x 1080 as the canvas widget paints it (target: 2 ms or
// less).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "energy_window.h"
#include "qt/render.h"

namespace {

void BM_EnergyRedrawAndRasterise5000At1080p(benchmark::State& state) {
    auto ws = lumo::bench::spectrum_5000();
    lumo::bench::EnergyWindowBench bench(*ws);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        bench.window.Cambiar_Escala_Click();
        QPainter p(&image);
        lumo::qt::paint_canvas(p, bench.window.Graf_Energia(), QRectF(0, 0, 1920, 1080));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EnergyRedrawAndRasterise5000At1080p)->Unit(benchmark::kMillisecond);

}  // namespace
