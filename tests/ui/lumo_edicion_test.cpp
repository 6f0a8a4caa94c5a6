// "Edición" > "Deshacer" and "Rehacer" driven as the user drives them: every command the main
// window lists as a change, run on one spectrum, undone and redone bit for bit; the scan as one
// change; Cargar and the registers; what only looks stays out; the items during a scan.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "absorption_steps.h"
#include "files/file_io.h"
#include "grafica_helpers.h"
#include "scan_steps.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/screen_state.h"
#include "support/temp_folder.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

using namespace test;

const char* const kDeshacerBarrido =
    "Los puntos de este barrido no se han salvado en ningún fichero. Si se deshace el barrido, "
    "solo \"Rehacer Barrido\" los traerá de vuelta, y se perderán con el próximo cambio del "
    "espectro o al salir del programa. ¿Deshacer el barrido?";
const char* const kRefusal =
    "Hay un barrido en curso. Para usar esta orden, deténgalo antes (Barrido > Detener).";

std::string undo_caption(MainWindow& w) { return w.lumo.menu_item("Menu_Deshacer").caption; }
std::string redo_caption(MainWindow& w) { return w.lumo.menu_item("Menu_Rehacer").caption; }

ScreenState fields(MainWindow& w) { return screen_state(w.ws, w.lumo.caption); }
std::string differences(const ScreenState& want, MainWindow& w) {
    return test::differences(want, w.ws, w.lumo.caption);
}

// The plot shows the spectrum on screen and nothing else: one dot per point, where the
// point lies.
void expect_plot_of_the_spectrum(MainWindow& w) {
    const auto drawn = dots(w.canvas());
    const int n = static_cast<int>(w.ws.Num_Puntos);
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(n));
    for (int i = 1; i <= n; i += 37) {
        EXPECT_DOUBLE_EQ(drawn[i - 1].x, (i - 1) * 500.0 / n);
        EXPECT_DOUBLE_EQ(drawn[i - 1].y, static_cast<double>(w.ws.Espectro(i)) * 50);
    }
}

// tests/data/asc_500_110s.ASC loaded (500 points, 300-700 nm, its fourteen texts), its values
// then set to a transmittance between .45 and .55, and the registers filled: X and Z of the
// spectrum's range with curves of their own, Y of 100-200 nm.
void fixture(MainWindow& w) {
    w.prompter().expect_file(data("asc_500_110s.ASC"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    for (int i = 1; i <= 500; ++i) {
        w.ws.Espectro(i) = static_cast<float>(.5 + .05 * std::sin(i / 30.0));
        w.ws.RegistroX(i) = static_cast<float>(2 + std::sin(i / 40.0));
        w.ws.RegistroY(i) = static_cast<float>(1 + i / 1000.0);
        w.ws.RegistroZ(i) = static_cast<float>(.5 + .25 * std::cos(i / 25.0));
    }
    w.ws.Lon1_RegX = 300;
    w.ws.Lon2_RegX = 700;
    w.ws.Lon1_RegY = 100;
    w.ws.Lon2_RegY = 200;
    w.ws.Lon1_RegZ = 300;
    w.ws.Lon2_RegZ = 700;
}

using Step = std::function<void(MainWindow&)>;

Step menu(std::string item) {
    return [item](MainWindow& w) { ASSERT_TRUE(w.lumo.choose_menu(item)); };
}

// A register's range taken: Aviso answered "Aceptar".
Step taking_range(const char* item) {
    return [item](MainWindow& w) {
        w.prompter().expect_form("Aviso", [](Form& f) { f.click("Command1"); });
        ASSERT_TRUE(w.lumo.choose_menu(item));
    };
}

// A partial operation: its menu, then the one limit it asks for, then its dialog.
Step partial(const char* item, const char* form, const char* box, const char* value) {
    return [=](MainWindow& w) {
        const bool left_part = std::string(item).find("zquierda") != std::string::npos;
        w.prompter().expect_message(kAviso, left_part ? kLimiteDerecho : kLimiteIzquierdo);
        ASSERT_TRUE(w.lumo.choose_menu(item));
        w.prompter().expect_form(form, type_and(box, value));
        mark(w, left_part ? "Bot_Derecha" : "Bot_Izquierda", "500");
    };
}

struct Case {
    Step run;
    Step setup = nullptr;    // before the state the undo must give back
    Step on_undo = nullptr;  // what the undo asks
};

std::map<std::string, Case> cases(const std::string& folder) {
    std::map<std::string, Case> c;
    c["Menu_Fichero_Cargar"] = {[](MainWindow& w) {
        w.prompter().expect_file(data("asc_small.ASC"));
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    }};
    c["Informa"] = {[](MainWindow& w) {
        w.prompter().expect_form("Info", [](Form& f) {
            ASSERT_TRUE(f.type("Text1", "Muestra C", 0));
            ASSERT_TRUE(f.click("Command1"));
        });
        ASSERT_TRUE(w.lumo.choose_menu("Informa"));
    }};
    c["Menu_Lanzar"] = {
        [](MainWindow& w) {
            launch(w.lumo, w.prompter());
            run_to_end(w.timer(), w.prompter(), 500);
        },
        menu("Prueba"),
        [](MainWindow& w) { w.prompter().expect_message(kAviso, kDeshacerBarrido, Answer::Yes); }};
    c["Menu_Condiciones"] = {
        [](MainWindow& w) { set_conditions(w.lumo, w.prompter(), "110", "350", "650"); }};
    c["Menu_NumeroPuntos"] = {[](MainWindow& w) { set_points(w.lumo, w.prompter(), 250); }};
    for (const char* r : {"X", "Y", "Z"}) {
        const std::string reg = r;
        c["CopiarEn" + reg] = {menu("CopiarEn" + reg)};
        c["Normal_Reg" + reg] = {menu("Normal_Reg" + reg)};
    }
    // Register Y has another range: taking it back, adding it, showing it take its range.
    c["CopiarDesdeX"] = {menu("CopiarDesdeX")};
    c["CopiarDesdeY"] = {taking_range("CopiarDesdeY")};
    c["CopiarDesdeZ"] = {menu("CopiarDesdeZ")};
    c["SumaX"] = {menu("SumaX")};
    c["SumaY"] = {taking_range("SumaY")};
    c["SumaZ"] = {menu("SumaZ")};
    c["RestaX"] = {menu("RestaX")};
    c["RestaY"] = {taking_range("RestaY")};
    c["RestaZ"] = {menu("RestaZ")};
    // "Mostrar" changes the spectrum only when it takes the register's range.
    const Step other_range = [](MainWindow& w) {
        w.ws.Lon1_RegX = 100;
        w.ws.Lon2_RegX = 200;
        w.ws.Lon1_RegZ = 150;
        w.ws.Lon2_RegZ = 250;
    };
    c["MostrarX"] = {taking_range("MostrarX"), other_range};
    c["MostrarY"] = {taking_range("MostrarY")};
    c["MostrarZ"] = {taking_range("MostrarZ"), other_range};
    // Normalising needs the same range: Y is given the spectrum's.
    c["Normal_RegY"].setup = [](MainWindow& w) {
        w.ws.Lon1_RegY = 300;
        w.ws.Lon2_RegY = 700;
    };
    c["Normal_Disco"] = {[folder](MainWindow& w) {
        // A reference of the spectrum's 500 points and range, all 2.
        std::string bytes = "500\r\n300\r\n700\r\n";
        for (int i = 0; i < 500; ++i) bytes += "2\r\n";
        const std::string path = folder + "/referencia.ASC";
        write_file_replacing(path, bytes);
        w.prompter().expect_file(path);
        ASSERT_TRUE(w.lumo.choose_menu("Normal_Disco"));
    }};
    c["Menu_Suavizar"] = {menu("Menu_Suavizar")};
    c["Cero_Manual"] = {[](MainWindow& w) {
        w.prompter().expect_form("Cero", type_and("Text1", ".125"));
        ASSERT_TRUE(w.lumo.choose_menu("Cero_Manual"));
    }};
    c["Cero_Automatico_Derecha"] = {menu("Cero_Automatico_Derecha")};
    c["Cero_Automático_Izquierda"] = {menu("Cero_Automático_Izquierda")};
    c["Desplaza_izquierda"] = {partial("Desplaza_izquierda", "Cero", "Text1", ".25")};
    c["Desplaza_Derecha"] = {partial("Desplaza_Derecha", "Cero", "Text1", ".25")};
    c["Multiplica_Todo"] = {[](MainWindow& w) {
        w.prompter().expect_form("Factor", type_and("Text_Factor", "3"));
        ASSERT_TRUE(w.lumo.choose_menu("Multiplica_Todo"));
    }};
    c["Multiplica_Izquierda"] = {partial("Multiplica_Izquierda", "Factor", "Text_Factor", "3")};
    c["Multiplica_Derecha"] = {partial("Multiplica_Derecha", "Factor", "Text_Factor", "3")};
    c["DesplazaIzquierda"] = {menu("DesplazaIzquierda")};
    c["DesplazaDerecha"] = {menu("DesplazaDerecha")};
    c["Menu_InvertirX"] = {menu("Menu_InvertirX")};
    // Interpolating needs a zoom in force: undone, the zoom stays as it was.
    c["Grafica_Interpolar"] = {menu("Grafica_Interpolar"),
                               [](MainWindow& w) { zoom(w, "400", "500"); }};
    c["Absorcion_Calcular"] = {[](MainWindow& w) {
                                   expect_calculation_dialogs(w.prompter(), "1", "2.5", false,
                                                              ".5");
                                   expect_alpha(w.prompter(), [](Form&) {});
                                   ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
                               },
                               [](MainWindow& w) { mark_limits(w.lumo, w.prompter(), 350, 650); }};
    return c;
}

// For every command the main window lists as a change: run on the fixture, undone with Ctrl+Z
// every field is as before it, bit for bit, and the plot shows that spectrum; redone with
// Ctrl+Y, as after it.
TEST(LumoEdicion, EveryChangeIsUndoneAndRedoneBitForBit) {
    TempFolder folder;
    std::map<std::string, Case> table = cases(folder.path());
    std::map<std::string, std::string> undoable;
    for (const SpectrumCommand& command : spectrum_commands()) {
        if (!command.undo.name) continue;
        undoable[command.item] = command.undo.name;
        SCOPED_TRACE(command.item);
        // A calibration needs a scan of the neon lamp: its undo is proven where the lamp is
        // scanned and calibrated (lumo_calibracion_test.cpp).
        if (command.item == std::string("Calib_Neon") ||
            command.item == std::string("Calib_Aplicar"))
            continue;
        const auto found = table.find(command.item);
        if (found == table.end()) {
            ADD_FAILURE() << command.item << " changes the spectrum and has no case here";
            continue;
        }
        const Case& c = found->second;
        MainWindow w;
        fixture(w);
        if (c.setup) c.setup(w);
        w.prompter().verify();
        const std::size_t held = w.lumo.history().size();
        const ScreenState before = fields(w);
        c.run(w);
        w.prompter().verify();
        const ScreenState after = fields(w);
        ASSERT_NE(differences(before, w), "") << "the case changed nothing";
        EXPECT_EQ(w.lumo.history().size(), held + 1);
        EXPECT_EQ(undo_caption(w), std::string("Deshacer ") + command.undo.name);

        if (c.on_undo) c.on_undo(w);
        ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
        w.prompter().verify();
        EXPECT_EQ(differences(before, w), "");
        if (!w.ws.zoom_in_force) expect_plot_of_the_spectrum(w);
        EXPECT_EQ(redo_caption(w), std::string("Rehacer ") + command.undo.name);

        ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Y"));
        EXPECT_EQ(differences(after, w), "");
        if (!w.ws.zoom_in_force) expect_plot_of_the_spectrum(w);
        EXPECT_EQ(redo_caption(w), "Rehacer");
        EXPECT_FALSE(w.lumo.menu_item("Menu_Rehacer").enabled);
    }
    // The commands the history was made for are in the list (the loop above ran on them).
    EXPECT_EQ(undoable["Menu_Suavizar"], "Suavizar");
    EXPECT_EQ(undoable["Menu_Fichero_Cargar"], "Cargar");
    EXPECT_EQ(undoable["Menu_Lanzar"], "Barrido");
    EXPECT_EQ(undoable["CopiarDesdeX"], "Copiar desde registro X");
}

// Looking, saving, copying and printing, and the zoom (a view), enter no history and leave
// the spectrum as it was.
TEST(LumoEdicion, WhatOnlyLooksEntersNoHistory) {
    TempFolder folder;
    struct Case {
        const char* what;
        Step run;
    };
    const Case cases[] = {
        {"Borrar", menu("Menu_Borrar")},
        {"Volver a dibujar", menu("Menu_Dibujar")},
        {"Intensificar", menu("Menu_Intensificar")},
        {"Copiar en portapapeles", menu("Fichero_Copiar")},
        {"Mostrar X of the same range", menu("MostrarX")},
        {"Salvar",
         [&folder](MainWindow& w) {
             w.prompter().expect_file(folder.path() + "/visto.ASC");
             ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
         }},
        {"the zoom and its end",
         [](MainWindow& w) {
             zoom(w, "400", "500");
             ASSERT_TRUE(w.lumo.choose_menu("Restablecer_Escala"));
         }},
        {"a partial operation cancelled",
         [](MainWindow& w) {
             w.prompter().expect_message(kAviso, kLimiteDerecho);
             ASSERT_TRUE(w.lumo.choose_menu("Multiplica_Izquierda"));
             w.prompter().expect_form("Factor", type_and("Text_Factor", "3", "Command2"));
             mark(w, "Bot_Derecha", "500");
         }},
        {"Cero cancelled",
         [](MainWindow& w) {
             w.prompter().expect_form("Cero", type_and("Text1", "1", "Command2"));
             ASSERT_TRUE(w.lumo.choose_menu("Cero_Manual"));
         }},
        {"Cargar cancelled",
         [](MainWindow& w) {
             w.prompter().expect_file(std::nullopt);
             ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        fixture(w);
        const std::size_t held = w.lumo.history().size();
        const std::string undo = undo_caption(w);
        const ScreenState before = fields(w);
        c.run(w);
        w.prompter().verify();
        EXPECT_EQ(w.lumo.history().size(), held);
        EXPECT_EQ(undo_caption(w), undo);
        EXPECT_EQ(w.ws.Espectro, before.copy->Espectro);
        EXPECT_EQ(w.ws.Num_Puntos, before.copy->Num_Puntos);
    }
}

// The user's way: load, smooth three times, normalise, four times Ctrl+Z gives the spectrum
// as loaded; Ctrl+Y twice gives it smoothed twice.
TEST(LumoEdicion, SmoothThreeTimesNormaliseUndoFourRedoTwo) {
    MainWindow w;
    EXPECT_EQ(undo_caption(w), "Deshacer");
    EXPECT_FALSE(w.lumo.menu_item("Menu_Deshacer").enabled);
    EXPECT_FALSE(w.lumo.press_shortcut("Ctrl+Z"));
    fixture(w);
    const ScreenState loaded = fields(w);
    std::vector<ScreenState> smoothed;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Suavizar"));
        smoothed.push_back(fields(w));
    }
    ASSERT_TRUE(w.lumo.choose_menu("Normal_RegX"));
    EXPECT_EQ(undo_caption(w), "Deshacer Normalizar con registro X");
    for (const char* next : {"Deshacer Suavizar", "Deshacer Suavizar", "Deshacer Suavizar"}) {
        ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
        EXPECT_EQ(undo_caption(w), next);
    }
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
    EXPECT_EQ(differences(loaded, w), "");
    EXPECT_EQ(undo_caption(w), "Deshacer Cargar") << "the load itself can be undone";
    EXPECT_EQ(redo_caption(w), "Rehacer Suavizar");
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Y"));
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Shift+Z"));
    EXPECT_EQ(differences(smoothed[1], w), "");
    expect_plot_of_the_spectrum(w);
    EXPECT_EQ(redo_caption(w), "Rehacer Suavizar");
    // A new change drops what could be redone.
    ASSERT_TRUE(w.lumo.choose_menu("Menu_InvertirX"));
    EXPECT_EQ(redo_caption(w), "Rehacer");
    EXPECT_FALSE(w.lumo.menu_item("Menu_Rehacer").enabled);
}

// The scan is one change. Undoing it asks while its points are saved nowhere; saved, it does
// not ask, and coming back to it makes it saved again.
TEST(LumoEdicion, TheScanIsOneChange) {
    MainWindow w;
    fixture(w);
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    const ScreenState before = fields(w);
    launch(w.lumo, w.prompter());
    ASSERT_EQ(w.timer().ticks(10), 10);
    // While it runs: greyed, and the keys do nothing.
    EXPECT_FALSE(w.lumo.menu_item("Menu_Deshacer").enabled);
    EXPECT_FALSE(w.lumo.press_shortcut("Ctrl+Z"));
    // A register copied meanwhile belongs to the scan's change.
    ASSERT_TRUE(w.lumo.choose_menu("CopiarEnY"));
    EXPECT_EQ(undo_caption(w), "Deshacer Cargar");
    run_to_end(w.timer(), w.prompter(), 490);
    const ScreenState scanned = fields(w);
    EXPECT_EQ(w.ws.Estado_Salvado, kUnsaved);
    EXPECT_EQ(undo_caption(w), "Deshacer Barrido");
    EXPECT_TRUE(w.lumo.menu_item("Menu_Deshacer").enabled);

    // "No" keeps the scan.
    w.prompter().expect_message(kAviso, kDeshacerBarrido, Answer::No);
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
    w.prompter().verify();
    EXPECT_EQ(differences(scanned, w), "");
    w.prompter().expect_message(kAviso, kDeshacerBarrido, Answer::Yes);
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
    EXPECT_EQ(differences(before, w), "") << "register Y too";
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Y"));
    EXPECT_EQ(differences(scanned, w), "");
    EXPECT_EQ(w.ws.Estado_Salvado, kUnsaved) << "the scan is still to be saved";
    EXPECT_EQ(w.lumo.caption, kCaptionUnsaved);

    // Saved: undone without a question, and redone it is saved again.
    TempFolder folder;
    w.prompter().expect_file(folder.path() + "/barrido.ASC");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
    const std::string saved_caption = w.lumo.caption;
    ASSERT_TRUE(w.lumo.choose_menu("Menu_InvertirX"));  // (the test source's points are all 3)
    EXPECT_EQ(undo_caption(w), "Deshacer Invertir eje X");
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));  // no question: the scan is in its file
    w.prompter().verify();
    EXPECT_EQ(differences(before, w), "");
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Y"));
    EXPECT_EQ(w.ws.Estado_Salvado, kSaved);
    EXPECT_EQ(w.lumo.caption, saved_caption);
}

TEST(LumoEdicion, AStoppedScanIsOneChangeAndAsksToo) {
    MainWindow w;
    fixture(w);
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    const ScreenState before = fields(w);
    launch(w.lumo, w.prompter());
    ASSERT_EQ(w.timer().ticks(100), 100);
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Detener"));
    EXPECT_EQ(w.ws.Estado_Salvado, kSaved) << "a stopped scan is not guarded";
    EXPECT_EQ(undo_caption(w), "Deshacer Barrido");
    w.prompter().expect_message(kAviso, kDeshacerBarrido, Answer::Yes);
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
    w.prompter().verify();
    EXPECT_EQ(differences(before, w), "");
}

// Cargar over a scan let go at the guard: undone, the scan is back and guarded again.
TEST(LumoEdicion, UndoingCargarBringsBackAnUnsavedScanUnsaved) {
    MainWindow w;
    fixture(w);
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    launch(w.lumo, w.prompter());
    run_to_end(w.timer(), w.prompter(), 500);
    const ScreenState scanned = fields(w);
    w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command2"); });
    w.prompter().expect_file(data("asc_small.ASC"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    EXPECT_EQ(w.ws.Num_Puntos, 4);
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
    EXPECT_EQ(differences(scanned, w), "");
    EXPECT_EQ(w.ws.Estado_Salvado, kUnsaved);
    // The guard protects it again.
    w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command1"); });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    w.prompter().verify();
}

// A register filled for the first time is empty again when the copy is undone.
TEST(LumoEdicion, UndoingTheFirstCopyEmptiesTheRegister) {
    MainWindow w;
    w.prompter().expect_file(data("asc_500_110s.ASC"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    ASSERT_TRUE(w.lumo.choose_menu("CopiarEnX"));
    EXPECT_EQ(undo_caption(w), "Deshacer Copiar en registro X");
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
    EXPECT_FALSE(w.ws.Lon1_RegX.has_value());
    w.prompter().expect_message(
        kAviso, "El registro X está vacío: todavía no se ha copiado en él ningún espectro.");
    ASSERT_TRUE(w.lumo.choose_menu("CopiarDesdeX"));
    w.prompter().verify();
}

// The one list decides both: during a scan every command it refuses is refused, and the undo
// items are greyed.
TEST(LumoEdicion, DuringAScanTheListRefusesAndTheItemsAreGreyed) {
    MainWindow w;
    fixture(w);
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Suavizar"));
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    launch(w.lumo, w.prompter());
    ASSERT_EQ(w.timer().ticks(3), 3);
    for (const SpectrumCommand& command : spectrum_commands()) {
        if (command.during_scan != DuringScan::Refused) continue;
        SCOPED_TRACE(command.item);
        w.prompter().expect_message(kAviso, kRefusal);
        ASSERT_TRUE(w.lumo.choose_menu(command.item));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Estado_Barrido, 1);
    }
    EXPECT_FALSE(w.lumo.menu_item("Menu_Deshacer").enabled);
    EXPECT_FALSE(w.lumo.menu_item("Menu_Rehacer").enabled);
    EXPECT_EQ(undo_caption(w), "Deshacer Suavizar");
    run_to_end(w.timer(), w.prompter(), 497);
    EXPECT_TRUE(w.lumo.menu_item("Menu_Deshacer").enabled);
}

}  // namespace
}  // namespace lumo
