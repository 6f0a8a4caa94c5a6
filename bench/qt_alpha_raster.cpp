// The absorption window's canvas at full screen: Graf_Alpha redrawn with 5000 dots of α and
// the 5000 of the excitonic edge model ("Volver a dibujar", then "Dibujar espectro
// calculado"), rasterised at 1920 x 1080 as the canvas widget paints it (target: 2 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "inert_services.h"
#include "platform/platform.h"
#include "qt/render.h"
#include "ui/Alpha.h"
#include "workspace/workspace.h"

namespace {

void BM_AlphaWithModelAt1080p(benchmark::State& state) {
    auto ws = std::make_unique<lumo::Workspace>();
    ws->Alfa_Inicio = 1;
    ws->Alfa_Fin = 5000;
    ws->Ener_Min = 1.9;
    ws->Ener_Max = 2.1;
    ws->Alfa_Max = 3000;
    for (int i = 1; i <= 5000; ++i) {
        const double e = 1.9 + .2 * (i - 1) / 5000;
        ws->Energia(i) = static_cast<float>(e);
        ws->Alfa(i) = 600 + 1500 * std::exp(-std::pow((e - 1.99) / .003, 2));
        ws->Alfa_Calculada(i) = static_cast<float>(ws->Alfa(i) * .98);
    }
    lumo::bench::SilentPrompter prompter;
    lumo::bench::StepTimer timer;
    lumo::bench::NoClock clock;
    lumo::bench::NoClipboard clipboard;
    lumo::bench::NoPrinter printer;
    lumo::bench::NoApplication app;
    lumo::Platform platform{prompter, timer, clock, clipboard, printer, app};
    lumo::Alpha window(*ws, platform);
    window.load();
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        window.Graf_Alpha().clear();
        window.Alpha_Dibujar_Click();
        window.DibujaElliot_Click();
        QPainter p(&image);
        lumo::qt::paint_canvas(p, window.Graf_Alpha(), QRectF(0, 0, 1920, 1080));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (window.Graf_Alpha().items().size() < 10000) state.SkipWithError("not drawn");
}
BENCHMARK(BM_AlphaWithModelAt1080p)->Unit(benchmark::kMillisecond);

}  // namespace
