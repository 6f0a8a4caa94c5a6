// The texts of the status line; the same texts shown by a real scan are checked in
// tests/ui/lumo_barrido_journal_test.cpp.
#include "acquisition/scan_progress.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// The percentage is rounded down: 123 of 500 is 24.6 and shows as 24. The time left, (total -
// stored) times the period, is rounded up to a whole second: 377 × 2.4 s = 904.8 s shows as 15 min
// 5 s. Hours appear only when needed, and "0 s" is kept once a minute is shown.
TEST(ScanProgress, PercentRoundsDownAndTimeLeftRoundsUp) {
    struct Case {
        int stored, total, period_ms;
        const char* text;
    };
    const Case cases[] = {
        {123, 500, 2400, "Punto 123 de 500 · 24 % · quedan 15 min 5 s"},  // 904.8 s
        {0, 500, 2400, "Punto 0 de 500 · 0 % · quedan 20 min 0 s"},
        {499, 500, 2400, "Punto 499 de 500 · 99 % · quedan 3 s"},  // 2.4 s
        {500, 500, 2400, "Punto 500 de 500 · 100 % · quedan 0 s"},
        {70, 100, 600, "Punto 70 de 100 · 70 % · quedan 18 s"},
        {1, 3, 1, "Punto 1 de 3 · 33 % · quedan 1 s"},  // 2 ms round up to a second
        {10, 5000, 4000, "Punto 10 de 5000 · 0 % · quedan 5 h 32 min 40 s"},
        {60, 120, 1000, "Punto 60 de 120 · 50 % · quedan 1 min 0 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(progress_text(c.stored, c.total, c.period_ms), c.text);
    }
    EXPECT_EQ(stopped_text(123, 500), "Barrido detenido en el punto 123 de 500");
    EXPECT_EQ(finished_text(500), "Barrido completo: 500 puntos");
    EXPECT_EQ(no_backup_text("Disco lleno (/x)"),
              "Sin copia de seguridad en disco: Disco lleno (/x)");
}

// The brace order is stored, total, failed count, period in ms, slow flag and the instrument's
// last time in seconds. The failed count appears only when nonzero. When slow, the time left uses
// the longer of the two times: 38 × 1.5 s = 57 s, but 38 × 0.01 s falls below 38 × 0.2 s = 7.6 s,
// which shows as 8 s.
TEST(ScanProgress, FailedReadingsAreCountedAndASlowInstrumentGivesItsOwnPace) {
    struct Case {
        ScanProgress p;
        const char* text;
    };
    const Case cases[] = {
        {{62, 100, 3, 200, false, 0}, "Punto 62 de 100 · 3 lecturas fallidas · 62 % · quedan 8 s"},
        {{62, 100, 1, 200, false, 0}, "Punto 62 de 100 · 1 lectura fallida · 62 % · quedan 8 s"},
        {{62, 100, 0, 266.67, false, 0}, "Punto 62 de 100 · 62 % · quedan 11 s"},  // 10.13 s
        // 38 points at the 1.5 s the instrument took for the last one
        {{62, 100, 0, 200, true, 1.5},
         "Punto 62 de 100 · 62 % · el instrumento es más lento que el barrido: quedan 57 s"},
        // never faster than the sweep itself
        {{62, 100, 2, 200, true, 0.01},
         "Punto 62 de 100 · 2 lecturas fallidas · 62 % · el instrumento es más lento que el "
         "barrido: quedan 8 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(progress_text(c.p), c.text);
    }
    // With failures, finished_text and stopped_text append the count and the points in runs from
    // point_list_text; an empty set leaves the plain text.
    EXPECT_EQ(finished_text(100, {}), "Barrido completo: 100 puntos");
    std::set<int> failed;
    for (int i = 40; i <= 100; ++i) failed.insert(i);
    EXPECT_EQ(finished_text(100, failed),
              "Barrido completo: 100 puntos, 61 lecturas fallidas (40–100)");
    EXPECT_EQ(stopped_text(62, 100, {3, 7, 8}),
              "Barrido detenido en el punto 62 de 100, 3 lecturas fallidas (3, 7–8)");
}

}  // namespace
}  // namespace lumo
