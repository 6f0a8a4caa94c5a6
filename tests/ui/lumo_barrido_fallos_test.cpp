// A scan whose instrument misbehaves, through the main window: the window never waits
// for the instrument, a reading that fails is a failed point known everywhere (plot,
// status line, journal, the question before saving, the recovery at start-up), and a
// run of failures ends the scan with the points before it kept. The instrument work is
// held back by the fake Worker where a test needs an answer that has not come yet.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "acquisition/journal_file.h"
#include "acquisition/scan_journal.h"
#include "files/file_io.h"
#include "journal_window.h"
#include "platform/color.h"
#include "scan_steps.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

using test::MainWindow;

const std::string kCounted = "; los siguientes fallos iguales se cuentan en la línea de estado";

std::string status(const Lumo& lumo) { return lumo.control("Barra_Estado").caption; }

// The red crosses on the plot: one per failed point, two lines each, at the point's x.
std::set<int> marked_points(const Surface& canvas, int n) {
    std::set<int> marked;
    for (const LineItem& l : test::lines(canvas)) {
        if (l.color != palette(12)) continue;
        const double x = (l.x1 + l.x2) / 2;
        marked.insert(static_cast<int>(x * n / 500 + 1.5));
    }
    return marked;
}

TEST(ScanWithoutWaiting, TheWindowWorksWhileAReadingIsPendingAndDetenerDoesNotWait) {
    MainWindow w;
    test::set_points(w.lumo, w.prompter(), 10);
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    test::launch(w.lumo, w.prompter());
    EXPECT_EQ(w.timer().ticks(2), 2);
    const float point2 = w.ws.Espectro(2);

    // The instrument does not answer point 3.
    w.worker().hold();
    const int posted = w.worker().posted();
    ASSERT_TRUE(w.timer().tick());
    EXPECT_EQ(w.worker().pending(), 1u);
    EXPECT_TRUE(w.scan_state().reading_pending);
    // The window goes on: a menu that shows something, one that redraws the plot.
    w.prompter().expect_message("INFORMACION", "Intervalo de reloj (ms):  50");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Comprobacion"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Dibujar"));
    // Ticks that come meanwhile are owed, not queued as queries.
    EXPECT_EQ(w.timer().ticks(3), 3);
    EXPECT_EQ(w.worker().posted(), posted + 1);

    // Detener ends the scan at once; the pending point is a failed point.
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Detener"));
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    EXPECT_EQ(w.scan_state().failed, (std::set<int>{3}));
    EXPECT_EQ(status(w.lumo), "Barrido detenido en el punto 3 de 10, 1 lectura fallida (3)");
    EXPECT_EQ(w.ws.Espectro(3), 0.0f);

    // The answer comes after all: nothing of it is stored.
    w.hpib.fix_reading(kHpibAddressBC, 1, 7.5f);
    EXPECT_EQ(w.worker().finish_all(), 2);  // the reading, then the closing of the bus
    EXPECT_EQ(w.ws.Espectro(3), 0.0f);
    EXPECT_EQ(w.ws.Espectro(2), point2);
    EXPECT_EQ(w.ws.Punto_Actual, 4);
    EXPECT_EQ(w.scan_state().failed, (std::set<int>{3}));
    EXPECT_EQ(w.hpib.open_handle_count(), 0);
    EXPECT_EQ(w.scan_state().in_flight, 0);
}

TEST(ScanWithoutWaiting, ASlowInstrumentIsReadAsFastAsItAnswersAndTheLineSaysSo) {
    MainWindow w;
    test::set_points(w.lumo, w.prompter(), 10);
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    test::launch(w.lumo, w.prompter());
    w.worker().hold();
    // Point 1 takes 3 ticks' time (50 + 20 ms each): two more ticks come meanwhile.
    EXPECT_EQ(w.timer().ticks(3), 3);
    EXPECT_EQ(w.worker().pending(), 1u);
    w.fake.clock.now = 0.21;
    ASSERT_TRUE(w.worker().finish_next());
    // Point 1 stored, and point 2 asked for at once, without waiting for a tick.
    EXPECT_EQ(w.ws.Espectro(1), 3.0f);
    EXPECT_EQ(w.worker().pending(), 1u);
    EXPECT_EQ(status(w.lumo),
              "Punto 1 de 10 · 10 % · el instrumento es más lento que el barrido: quedan 2 s");
    ASSERT_TRUE(w.worker().finish_next());  // point 2: one tick still owed, point 3 asked for
    ASSERT_TRUE(w.worker().finish_next());  // point 3: caught up, the next tick asks
    EXPECT_EQ(w.worker().pending(), 0u);
    EXPECT_EQ(w.ws.Punto_Actual, 4);
    EXPECT_EQ(status(w.lumo), "Punto 3 de 10 · 30 % · quedan 1 s");
    // Back on the ticks' times.
    w.worker().release();
    EXPECT_EQ(w.timer().ticks(6), 6);
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    EXPECT_TRUE(w.timer().tick());
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(w.ws.Espectro(i), 3.0f) << i;
}

TEST(ScanFailures, AFailedPointIsKnownOnThePlotTheLineTheJournalAndBeforeSaving) {
    test::TempFolder temp;
    const std::string folder = temp.path() + "/lumo";
    {
        test::JournalWindow w(folder);
        test::set_points(w.lumo, w.prompter(), 10);
        ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
        test::launch(w.lumo, w.prompter());
        EXPECT_EQ(w.timer().ticks(3), 3);
        // Points 4, 6 and 7 get no answer.
        w.hpib.fail_next(HpibCall::Enter, hpib_status::kTimeout);
        w.prompter().expect_message("AVISO", "Timeout (estado 4) en el punto 4" + kCounted);
        EXPECT_EQ(w.timer().ticks(2), 2);
        w.hpib.fail_next(HpibCall::Enter, hpib_status::kTimeout);
        w.hpib.fail_next(HpibCall::Enter, hpib_status::kTimeout);
        EXPECT_EQ(w.timer().ticks(2), 2);  // counted, not told again
        EXPECT_EQ(w.status(), "Punto 7 de 10 · 3 lecturas fallidas · 70 % · quedan 1 s");
        EXPECT_EQ(w.lumo.control("PuntY").text, "fallo");
        w.prompter().expect_message("INFORMACION", "Barrido terminado");
        EXPECT_EQ(w.timer().ticks(3), 3);
        EXPECT_EQ(w.status(), "Barrido completo: 10 puntos, 3 lecturas fallidas (4, 6–7)");

        // The plot: a dot for each reading, a red cross on the axis for each failure.
        EXPECT_EQ(test::dots(w.lumo.Graf_Espectro()).size(), 7u);
        EXPECT_EQ(marked_points(w.lumo.Graf_Espectro(), 10), (std::set<int>{4, 6, 7}));
        // "Volver a dibujar" after "Borrar" gives the same picture.
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Borrar"));
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Dibujar"));
        EXPECT_EQ(test::dots(w.lumo.Graf_Espectro()).size(), 7u);
        EXPECT_EQ(marked_points(w.lumo.Graf_Espectro(), 10), (std::set<int>{4, 6, 7}));
        // So does undoing a change: the scan's points come back with their marks.
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Suavizar"));
        ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
        EXPECT_EQ(marked_points(w.lumo.Graf_Espectro(), 10), (std::set<int>{4, 6, 7}));
        EXPECT_EQ(w.ws.Espectro(4), 0.0f);
        // Each point is its own reading or 0 and failed.
        for (int i : {4, 6, 7}) EXPECT_EQ(w.ws.Espectro(i), 0.0f) << i;
        for (int i : {1, 2, 3, 5, 8, 9, 10}) EXPECT_GT(w.ws.Espectro(i), 0.0f) << i;

        // The journal says which.
        const JournalContents journal =
            read_scan_journal(read_file(folder + "/" + kJournalFileName));
        ASSERT_EQ(journal.points.size(), 10u);
        for (const JournalPoint& p : journal.points)
            EXPECT_EQ(p.failed, p.index == 4 || p.index == 6 || p.index == 7) << p.index;

        // Salvar asks first; No saves nothing.
        const std::string question =
            "El espectro tiene 3 puntos sin lectura (4, 6–7). ¿Salvarlo de todos modos?";
        w.prompter().expect_message("AVISO", question, Answer::No);
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
        EXPECT_TRUE(w.prompter().file_requests().empty());
        EXPECT_EQ(w.ws.Estado_Salvado, 1);
        // (The program then ends without saving; its journal stays.)
    }
    // The next start offers the scan back, with its marks.
    test::JournalWindow again(folder);
    again.prompter().expect_message(
        "AVISO",
        "Se ha encontrado un barrido que no llegó a salvarse (14/05/2024 10:05:09, 10 de 10 "
        "puntos, 0 - 500 nm). ¿Recuperarlo?",
        Answer::Yes);
    again.lumo.recover_unsaved_scan();
    EXPECT_EQ(again.lumo.scan_state().failed, (std::set<int>{4, 6, 7}));
    EXPECT_EQ(marked_points(again.lumo.Graf_Espectro(), 10), (std::set<int>{4, 6, 7}));
    EXPECT_EQ(test::dots(again.lumo.Graf_Espectro()).size(), 7u);
    // Saving it asks too; Sí goes on to the file dialog.
    again.prompter().expect_message(
        "AVISO", "El espectro tiene 3 puntos sin lectura (4, 6–7). ¿Salvarlo de todos modos?",
        Answer::Yes);
    again.prompter().expect_file(std::nullopt);
    ASSERT_TRUE(again.lumo.choose_menu("Menu_Fichero_Salvar"));
}

// A message box of the scan lets the window's events run while it is open, ticks and
// answers among them: they find the scan whole (the failed point counted once, the next
// point the next one), and what they have to say waits for the box to close.
TEST(ScanFailures, TicksThatComeWhileAMessageIsOpenTakeTheNextPoints) {
    MainWindow w;
    test::set_points(w.lumo, w.prompter(), 10);
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    test::launch(w.lumo, w.prompter());
    EXPECT_EQ(w.timer().ticks(3), 3);
    w.hpib.fail_next(HpibCall::Enter, hpib_status::kTimeout);
    w.hpib.fail_next(HpibCall::Enter, 8);
    int during = 0;
    w.prompter().expect_message("AVISO", "Timeout (estado 4) en el punto 4" + kCounted, Answer::Ok,
                                [&] {
                                    // Points 5 and 6 come while the box is open; point 5's
                                    // own failure is told after it.
                                    EXPECT_TRUE(w.timer().tick());
                                    EXPECT_TRUE(w.timer().tick());
                                    during = static_cast<int>(w.ws.Punto_Actual);
                                });
    w.prompter().expect_message("AVISO", "Improper addressing (estado 8) en el punto 5" + kCounted);
    ASSERT_TRUE(w.timer().tick());
    EXPECT_EQ(during, 7);
    EXPECT_EQ(w.ws.Punto_Actual, 7);
    EXPECT_EQ(w.scan_state().failed, (std::set<int>{4, 5}));
    EXPECT_EQ(w.scan_state().failures_in_a_row, 0);
    EXPECT_GT(w.ws.Espectro(6), 0.0f);
    EXPECT_EQ(test::dots(w.canvas()).size(), 4u);  // points 1, 2, 3 and 6
}

TEST(ScanFailures, FiveFailedReadingsInARowStopTheScanAndANewLanzarReadsAgain) {
    MainWindow w;
    test::set_points(w.lumo, w.prompter(), 100);
    ASSERT_TRUE(w.lumo.choose_menu("HPIB_LCK"));
    test::launch(w.lumo, w.prompter());
    EXPECT_EQ(w.timer().ticks(40), 40);
    std::vector<float> before(41);
    for (int i = 1; i <= 40; ++i) before[static_cast<std::size_t>(i)] = w.ws.Espectro(i);
    w.hpib.fail_every(HpibCall::Enter, hpib_status::kTimeout);
    w.prompter().expect_message("AVISO", "Timeout (estado 4) en el punto 41" + kCounted);
    w.prompter().expect_message("AVISO",
                                "Barrido detenido en el punto 45 de 100: el instrumento no "
                                "responde (Timeout, estado 4)");
    EXPECT_EQ(w.timer().ticks(10), 5);
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros: barrido detenido");
    EXPECT_EQ(status(w.lumo),
              "Barrido detenido en el punto 45 de 100: el instrumento no responde (Timeout, "
              "estado 4) · 5 lecturas fallidas (41–45)");
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(w.ws.Espectro(i), before[static_cast<std::size_t>(i)]);
    EXPECT_EQ(w.hpib.open_handle_count(), 0);

    // The instrument is back: a new Lanzar opens the bus again and reads.
    w.hpib.clear_failures();
    test::launch(w.lumo, w.prompter());
    EXPECT_EQ(w.timer().ticks(3), 3);
    EXPECT_TRUE(w.scan_state().failed.empty());
    EXPECT_GT(w.ws.Espectro(3), 0.0f);
}

// --- Lanzar, its start message, and what it leaves on the plot ---------------------

TEST(ScanStart, LanzarDuringAScanAsksFirstAndNoLetsTheScanGoOn) {
    MainWindow w;
    test::set_points(w.lumo, w.prompter(), 10);
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    test::launch(w.lumo, w.prompter());
    EXPECT_EQ(w.timer().ticks(4), 4);
    const std::string question =
        "Hay un barrido en curso (punto 4 de 10). ¿Detenerlo y empezar de nuevo desde el punto "
        "1? Los puntos medidos se perderán.";
    // F5 by mistake; No (or Escape, which answers No).
    w.prompter().expect_message("AVISO", question, Answer::No);
    ASSERT_TRUE(w.lumo.press_shortcut("F5"));
    EXPECT_EQ(w.ws.Punto_Actual, 5);
    EXPECT_TRUE(w.timer().enabled());
    EXPECT_TRUE(w.timer().tick());
    EXPECT_EQ(w.ws.Punto_Actual, 6);
}

TEST(ScanStart, EscapeOnTheStartMessageStartsNothing) {
    MainWindow w;
    test::set_points(w.lumo, w.prompter(), 10);
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    const std::string fecha = w.ws.Datos_Info(12);
    w.prompter().expect_message("  ", "Pulsar el botón para iniciar el barrido", Answer::Cancel);
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros");
    EXPECT_EQ(w.ws.Datos_Info(12), fecha);
    // The bus Lanzar opened is closed again.
    EXPECT_EQ(w.hpib.open_handle_count(), 0);
    EXPECT_EQ(w.hpib.call_log().back(), "HpibClose()");
    EXPECT_FALSE(w.timer().tick());
    EXPECT_EQ(status(w.lumo), "");
}

TEST(ScanStart, FechaIsTheStartOfTheScan) {
    MainWindow w;
    test::set_points(w.lumo, w.prompter(), 2);
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    EXPECT_EQ(w.ws.Datos_Info(12), "14/05/2024 (10:05:09)");  // when Lumo started
    w.fake.clock.date = "15/05/2024";
    w.fake.clock.time = "12:31:02";
    test::launch(w.lumo, w.prompter());
    EXPECT_EQ(w.ws.Datos_Info(12), "15/05/2024 (12:31:02)");
}

TEST(ScanStart, ANewRangeOrCountClearsTheOldDotsAndTheSameRangeKeepsThem) {
    struct Case {
        const char* what;
        std::function<void(MainWindow&)> change;
        bool cleared;
    };
    const Case cases[] = {
        {"another range",
         [](MainWindow& w) { test::set_conditions(w.lumo, w.prompter(), "10", "700", "706"); },
         true},
        {"the same range, another duration",
         [](MainWindow& w) { test::set_conditions(w.lumo, w.prompter(), "55", "636", "642"); },
         false},
        {"another count", [](MainWindow& w) { test::set_points(w.lumo, w.prompter(), 6); }, true},
        {"the same count", [](MainWindow& w) { test::set_points(w.lumo, w.prompter(), 5); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        test::set_points(w.lumo, w.prompter(), 5);
        test::set_conditions(w.lumo, w.prompter(), "10", "636", "642");
        ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
        test::launch(w.lumo, w.prompter());
        test::run_to_end(w.timer(), w.prompter(), 5);
        ASSERT_EQ(test::dots(w.canvas()).size(), 5u);
        w.ws.Estado_Salvado = kSaved;
        c.change(w);
        EXPECT_EQ(test::dots(w.canvas()).size(), c.cleared ? 0u : 5u);
        // The next scan draws on what is left.
        test::launch(w.lumo, w.prompter());
        EXPECT_TRUE(w.timer().tick());
        EXPECT_EQ(test::dots(w.canvas()).size(), c.cleared ? 1u : 6u);
    }
}

TEST(ScanStart, TheDetectorCannotChangeUnderARunningScan) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    test::launch(w.lumo, w.prompter());
    for (const char* item : {"Tarjeta_HPIB", "HPIB_LCK", "Tarjeta_PCL", "Prueba"}) {
        SCOPED_TRACE(item);
        w.prompter().expect_message(
            "AVISO",
            "Hay un barrido en curso. Para usar esta orden, deténgalo antes (Barrido > Detener).");
        ASSERT_TRUE(w.lumo.choose_menu(item));
        EXPECT_EQ(w.ws.Tipo_Detector, 4);
    }
}

}  // namespace
}  // namespace lumo
