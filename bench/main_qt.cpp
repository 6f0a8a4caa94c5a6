// The main() of every Qt benchmark program: an application object for Qt's painting, printing
// and widgets, then the benchmarks. Without a platform named in QT_QPA_PLATFORM, Qt draws
// offscreen, so the benchmarks run without a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "platform/large_buffers.h"

int main(int argc, char** argv) {
    lumo::keep_large_buffers();  // as the program does
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
