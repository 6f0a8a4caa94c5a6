// A running scan is protected: what would replace or change the spectrum it fills is refused
// until the scan is stopped, a run-time error in a tick stops it and says where and why, and
// the scan's journal goes only when that scan's points are saved or let go.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "acquisition/journal_file.h"
#include "acquisition/scan.h"
#include "acquisition/scan_journal.h"
#include "files/file_io.h"
#include "journal_window.h"
#include "scan_steps.h"
#include "support/display.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "ui/messages.h"

namespace lumo {
namespace {

using test::JournalWindow;
using test::TempFolder;

const std::string kAviso = "AVISO";
const std::string kRefusal =
    "Hay un barrido en curso. Para usar esta orden, deténgalo antes (Barrido > Detener).";

bool journal_exists(const std::string& folder) {
    return std::filesystem::exists(folder + "/" + kJournalFileName);
}

std::size_t journal_points(const std::string& folder) {
    return read_scan_journal(read_file(folder + "/" + kJournalFileName)).points.size();
}

// A scan of the test source over 400-800 nm, `ticks` points into its `points`.
void start_scan(JournalWindow& w, int points, int ticks) {
    test::set_points(w.lumo, w.prompter(), points);
    test::set_conditions(w.lumo, w.prompter(), std::to_string(points), "400", "800");
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    test::launch(w.lumo, w.prompter());
    ASSERT_EQ(w.timer().ticks(ticks), ticks);
}

TEST(LumoScanGuard, WhatWouldChangeTheSpectrumIsRefusedAndTheScanGoesOn) {
    // Every command refused, by the menu item (or button) it is.
    const char* const refused[] = {"Menu_Fichero_Cargar",
                                   "CopiarDesdeX",
                                   "CopiarDesdeZ",
                                   "Menu_Condiciones",
                                   "Menu_NumeroPuntos",
                                   "Tipo_Espectro",
                                   "Ampliar_Escala",
                                   "Restablecer_Escala",
                                   "Menu_Suavizar",
                                   "Cero_Manual",
                                   "Cero_Automatico_Derecha",
                                   "Cero_Automático_Izquierda",
                                   "Desplaza_izquierda",
                                   "Desplaza_Derecha",
                                   "Normal_RegY",
                                   "Normal_Disco",
                                   "Multiplica_Todo",
                                   "Multiplica_Izquierda",
                                   "Multiplica_Derecha",
                                   "SumaX",
                                   "RestaZ",
                                   "DesplazaIzquierda",
                                   "DesplazaDerecha",
                                   "Menu_InvertirX",
                                   "Grafica_Interpolar",
                                   "SSCommand1",
                                   "SSCommand3",
                                   "Bot_Izquierda",
                                   "Bot_Derecha",
                                   "MostrarX"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        TempFolder temp;
        JournalWindow w(temp.path());
        // Register X holds a spectrum of another range: "Mostrar" would take its range.
        test::set_points(w.lumo, w.prompter(), 2);
        ASSERT_TRUE(w.lumo.choose_menu("CopiarEnX"));
        start_scan(w, 10, 4);
        const double interval = w.timer().interval();
        w.prompter().expect_message(kAviso, kRefusal);
        const std::string item = name;
        const bool button = item.starts_with("SSCommand") || item.starts_with("Bot_");
        // The limit buttons stand on screen when a selection began before Lanzar.
        if (item.starts_with("Bot_")) w.lumo.control(item).visible = true;
        ASSERT_TRUE(button ? w.lumo.click(item) : w.lumo.choose_menu(item));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Estado_Barrido, 1);
        EXPECT_TRUE(w.timer().enabled());
        EXPECT_EQ(w.timer().interval(), interval);
        EXPECT_EQ(w.ws.Num_Puntos, 10);
        EXPECT_EQ(w.ws.Lon1, 400);
        EXPECT_EQ(w.ws.Lon2, 800);
        EXPECT_EQ(w.ws.Modo_Espectro, 1);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(w.ws.Espectro(i), 3.0f);
        EXPECT_EQ(w.status(), "Punto 4 de 10 · 40 % · quedan 6 s");
        // The scan runs to its end as if nothing had been asked.
        test::run_to_end(w.timer(), w.prompter(), 6);
        EXPECT_EQ(w.status(), "Barrido completo: 10 puntos");
        EXPECT_EQ(journal_points(temp.path()), 10u);
        EXPECT_EQ(w.ws.Estado_Salvado, kUnsaved);
    }
}

TEST(LumoScanGuard, WhatOnlyLooksStaysAllowedWhileScanning) {
    TempFolder temp;
    JournalWindow w(temp.path());
    test::set_points(w.lumo, w.prompter(), 2);
    ASSERT_TRUE(w.lumo.choose_menu("CopiarEnY"));
    start_scan(w, 2, 1);
    // Register Y now has another range than the scan's: Mostrar would take it, so it is
    // refused above; a register of the scan's own range is only drawn over it.
    ASSERT_TRUE(w.lumo.choose_menu("CopiarEnZ"));
    ASSERT_TRUE(w.lumo.choose_menu("MostrarZ"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Dibujar"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Intensificar"));
    ASSERT_TRUE(w.lumo.choose_menu("Fichero_Copiar"));
    EXPECT_FALSE(w.fake.clipboard.text().empty());
    w.prompter().expect_message("INFORMACION", "Intervalo de reloj (ms):  980");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Comprobacion"));
    w.prompter().verify();  // no refusal came
    EXPECT_EQ(w.ws.Estado_Barrido, 1);
    test::run_to_end(w.timer(), w.prompter(), 1);
}

// The user's report: Cargar 5 s into a 500-point scan. Now it is refused, the scan measures
// every point, and its journal holds all 500 until they are saved.
TEST(LumoScanGuard, CargarDuringAScanLosesNoPointAndNoJournal) {
    TempFolder temp;
    JournalWindow w(temp.path());
    start_scan(w, 500, 5);
    w.prompter().expect_message(kAviso, kRefusal);
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    EXPECT_TRUE(w.prompter().file_requests().empty()) << "no file was even asked for";
    test::run_to_end(w.timer(), w.prompter(), 495);
    EXPECT_EQ(w.status(), "Barrido completo: 500 puntos");
    EXPECT_EQ(journal_points(temp.path()), 500u);
    // Saving the scan's own points lets its journal go.
    w.prompter().expect_file(temp.path() + "/barrido.ASC");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
    EXPECT_FALSE(journal_exists(temp.path()));
}

TEST(LumoScanGuard, ARunTimeErrorInATickStopsTheScanAndSaysWhereAndWhy) {
    TempFolder temp;
    JournalWindow w(temp.path());
    start_scan(w, 500, 119);
    // A factor of 1E39 makes the next reading too large for a 32-bit float.
    w.prompter().expect_form("Factor_Ampli", [](Form& f) {
        f.type("Text_FEscala", "1E39");
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Factor_Escala"));
    w.prompter().expect_message("MENSAJE DE ERROR", "Error  6: Desbordamiento");
    ASSERT_TRUE(w.timer().tick());
    w.prompter().verify();  // neither "Barrido terminado" nor anything else
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    EXPECT_EQ(w.lumo.caption, kCaptionStopped);
    EXPECT_EQ(w.status(), "Barrido detenido en el punto 120 de 500: Desbordamiento");
    EXPECT_EQ(w.ws.Estado_Salvado, kSaved) << "an unfinished scan is not guarded";
    EXPECT_EQ(journal_points(temp.path()), 119u) << "every point measured stays on disk";
    EXPECT_FALSE(w.lumo.scan_journal().is_open());
    // No later tick runs on.
    EXPECT_FALSE(w.timer().tick());
    EXPECT_EQ(w.ws.Espectro(120), 0.0f);
}

// The journal belongs to the scan: it goes when that scan's points are saved or let go, and
// never because another spectrum was saved. The status line goes with the scan's spectrum.
TEST(LumoScanGuard, TheJournalAndTheStatusLineFollowTheScansSpectrum) {
    enum class Scan { Finished, Stopped };
    enum class Replace { Load, RegisterOfTheSameRange, RegisterOfAnotherRange };
    struct Case {
        const char* what;
        Scan scan;
        Replace replace;
        bool kept_after_replacing;
    };
    const Case cases[] = {
        {"finished, let go, a file loaded", Scan::Finished, Replace::Load, false},
        {"finished, let go, a register copied in", Scan::Finished, Replace::RegisterOfTheSameRange,
         false},
        {"stopped, a file loaded", Scan::Stopped, Replace::Load, true},
        {"stopped, a register copied in", Scan::Stopped, Replace::RegisterOfTheSameRange, true},
        {"stopped, a register's range taken", Scan::Stopped, Replace::RegisterOfAnotherRange, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        JournalWindow w(temp.path());
        // Register X: 4 points of 400-800 nm; register Y: 2 points of 0-500 nm.
        test::set_points(w.lumo, w.prompter(), 2);
        ASSERT_TRUE(w.lumo.choose_menu("CopiarEnY"));
        test::set_points(w.lumo, w.prompter(), 4);
        test::set_conditions(w.lumo, w.prompter(), "4", "400", "800");
        ASSERT_TRUE(w.lumo.choose_menu("CopiarEnX"));
        ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
        test::launch(w.lumo, w.prompter());
        if (c.scan == Scan::Finished) {
            test::run_to_end(w.timer(), w.prompter(), 4);
            w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command2"); });
        } else {
            ASSERT_EQ(w.timer().ticks(2), 2);
            ASSERT_TRUE(w.lumo.choose_menu("Menu_Detener"));
        }
        EXPECT_NE(w.status(), "");
        switch (c.replace) {
            case Replace::Load:
                w.prompter().expect_file(test::data("asc_small.ASC"));
                ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
                break;
            case Replace::RegisterOfTheSameRange:
                ASSERT_TRUE(w.lumo.choose_menu("CopiarDesdeX"));
                break;
            case Replace::RegisterOfAnotherRange:
                w.prompter().expect_form("Aviso", [](Form& f) { f.click("Command1"); });
                ASSERT_TRUE(w.lumo.choose_menu("CopiarDesdeY"));
                break;
        }
        w.prompter().verify();
        EXPECT_EQ(w.status(), "") << "the status line described the scan";
        EXPECT_EQ(journal_exists(temp.path()), c.kept_after_replacing);
        // Saving the spectrum now on screen says nothing about the scan's points.
        w.prompter().expect_file(temp.path() + "/otro.ASC");
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
        EXPECT_EQ(journal_exists(temp.path()), c.kept_after_replacing);
        if (c.kept_after_replacing) {
            EXPECT_EQ(journal_points(temp.path()), 2u);
        }
    }
}

}  // namespace
}  // namespace lumo
