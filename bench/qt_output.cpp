// The derivative window with a 5000-point derivative: exporting its plot as PDF, SVG (targets:
// 50 ms or less) and PNG (150 ms or less), and redrawing it maximised at 1920 x 1080 (2 ms or
// less): the window's face, labels and canvas as the renderer paints them, and the whole view
// with its widgets.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "inert_services.h"
#include "operations/derivative.h"
#include "qt/form_render.h"
#include "qt/form_view.h"
#include "qt/qt_printer.h"
#include "test_spectra.h"
#include "ui/Derivada.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

struct Window {
    std::unique_ptr<Workspace> ws = bench::band_spectrum_5000();
    std::unique_ptr<DerivativeState> d = std::make_unique<DerivativeState>();
    bench::SilentPrompter prompter;
    bench::NoPrinter printer;
    std::unique_ptr<Derivada> window;

    Window() {
        Calcular_Derivada(*ws, *d);
        window = std::make_unique<Derivada>(*ws, prompter, printer, *d);
        window->load();
    }
};

std::string out_file(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / "lumo_bench";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

void export_as(benchmark::State& state, const char* name) {
    Window w;
    qt::QtPrinter printer;
    const std::string path = out_file(name);
    for (auto _ : state) {
        const PrintResult r = printer.export_form(*w.window, path);
        if (!r.ok()) state.SkipWithError(r.error.c_str());
    }
}
void BM_ExportDerivadaPdf(benchmark::State& s) { export_as(s, "derivada.pdf"); }
void BM_ExportDerivadaSvg(benchmark::State& s) { export_as(s, "derivada.svg"); }
void BM_ExportDerivadaPng(benchmark::State& s) { export_as(s, "derivada.png"); }
BENCHMARK(BM_ExportDerivadaPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDerivadaSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDerivadaPng)->Unit(benchmark::kMillisecond);

void BM_PaintDerivadaAt1080p(benchmark::State& state) {
    Window w;
    QImage image(1920, 1080, QImage::Format_RGB32);
    const double s = std::min(1920.0 / w.window->size.width, 1080.0 / w.window->size.height);
    for (auto _ : state) {
        QPainter p(&image);
        qt::paint_form(p, *w.window, s, 1.0);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintDerivadaAt1080p)->Unit(benchmark::kMillisecond);

void BM_RedrawDerivadaViewAt1080p(benchmark::State& state) {
    Window w;
    qt::FormView view(*w.window);
    view.resize(1920, 1080);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RedrawDerivadaViewAt1080p)->Unit(benchmark::kMillisecond);

}  // namespace
