// The scan settings of the "Barrido" and "Detección" menus, through their
// dialogs: conditions and the timer rule, number of points, the manual
// interval and its check, spectrum type, sign, scale factor, the detector
// choice and the password-protected parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "files/file_io.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Lumo.h"
#include "workspace/password.h"

namespace lumo {
namespace {

using test::MainWindow;
using test::text_strings;

namespace fs = std::filesystem;

// Scripts the Condicio dialog: it types the duration and both wavelengths, then accepts. When a
// refusal left the dialog open, it clicks Command2 so the menu call can return. The caller still
// has to expect any refusal message.
void open_condicio(MainWindow& w, const std::string& duracion, const std::string& lon1,
                   const std::string& lon2) {
    w.prompter().expect_form("Condicio", [=](Form& f) {
        f.type("Text_Dura", duracion);
        f.type("Text_Lon1", lon1);
        f.type("Text_Lon2", lon2);
        f.click("Command1");
        if (!f.is_closed()) f.click("Command2");
    });
}

TEST(Condicio, StartsWithTheTextsOfTheGlobals) {
    MainWindow w;
    w.prompter().expect_form("Condicio", [](Form& f) {
        EXPECT_EQ(f.caption, "Condiciones del espectro");
        // The boxes start from the workspace values printed with a leading space: duration and
        // start wavelength 0, end wavelength 500.
        EXPECT_EQ(f.control("Text_Dura").text, " 0");
        EXPECT_EQ(f.control("Text_Lon1").text, " 0");
        EXPECT_EQ(f.control("Text_Lon2").text, " 500");
        EXPECT_EQ(f.control("Label4").caption, "(Múltiplos de 27.5 s)  (Tiempo mínimo: 110 s)");
        // Cancelar closes without touching the timer, which keeps its starting interval of 50 ms.
        f.click("Command2");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Condiciones"));
    EXPECT_EQ(w.timer().interval(), 50);
}

// The cases follow one rule: the duration in ms divided by the points, less 20, taken down to a
// whole ms. For example, 110 s over 500 points is 220 ms a point, so 200 ms. Less than 1 ms is
// refused, so the least duration is 21 ms a point: 10.5 s for 500 points. Below that, " 0" gives
// -20 and 0.1 s over 13 points gives 7.69 - 20, taken down to -13.
TEST(Condicio, TheRuleGivesTheIntervalOrIsRefused) {
    struct Case {
        const char* duracion;
        double n;
        int interval;         // 0: refused
        const char* refusal;  // the message when refused
    };
    const Case cases[] = {
        {"110", 500, 200, nullptr},
        {"137.5", 500, 255, nullptr},
        {"165", 500, 310, nullptr},
        {"220", 500, 420, nullptr},
        {"220", 1000, 200, nullptr},
        {"110", 1000, 90, nullptr},
        {"10.5", 500, 1, nullptr},
        {" 0", 500, 0,
         "Intervalo de reloj no válido: -20 ms. Para 500 puntos la duración del barrido debe ser "
         "de al menos 10.5 s."},
        {"10.49", 500, 0,
         "Intervalo de reloj no válido: 0 ms. Para 500 puntos la duración del barrido debe ser "
         "de al menos 10.5 s."},
        {"abc", 1000, 0,
         "Intervalo de reloj no válido: -20 ms. Para 1000 puntos la duración del barrido debe ser "
         "de al menos 21 s."},
        // 21 * 195 / 1000 = 4.095 s falls a hair short in binary (4.096 s is the
        // least that works); the message rounds it up to a tenth, 4.1 s.
        {"4.095", 195, 0,
         "Intervalo de reloj no válido: 0 ms. Para 195 puntos la duración del barrido debe ser "
         "de al menos 4.1 s."},
        {"4.096", 195, 1, nullptr},
        // Under a second: plain form, with its 0 before the point.
        {"0.1", 13, 0,
         "Intervalo de reloj no válido: -13 ms. Para 13 puntos la duración del barrido debe ser "
         "de al menos 0.3 s."},
        {"0.3", 13, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.duracion) + " s, " + std::to_string(c.n) + " points");
        MainWindow w;
        w.ws.Num_Puntos = c.n;
        // Datos_Info(8) gets a known text so the test can tell whether a refusal left it alone.
        w.ws.Datos_Info(8) = "old range";
        open_condicio(w, c.duracion, "400", " 900");
        if (c.refusal) w.prompter().expect_message("AVISO", c.refusal);
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Condiciones"));
        // A refusal stores nothing: the duration, the interval and the range keep their start
        // values, and Lon2 its default of 500.
        if (c.refusal) {
            EXPECT_EQ(w.timer().interval(), 50);  // the last valid interval
            EXPECT_EQ(w.ws.Intervalo_Reloj, 0);
            EXPECT_EQ(w.ws.Duracion, 0);
            EXPECT_EQ(w.ws.Lon2, 500);
            EXPECT_EQ(w.ws.Datos_Info(8), "old range");
        } else {
            EXPECT_EQ(w.ws.Intervalo_Reloj, c.interval);
            EXPECT_EQ(w.timer().interval(), c.interval);
            EXPECT_EQ(w.ws.Lon1, 400);
            EXPECT_EQ(w.ws.Lon2, 900);
            // The range text keeps the wavelengths as typed, so the space typed before 900 shows.
            // The duration text is the typed one with " s" added, so 137.5 gives "137.5 s".
            EXPECT_EQ(w.ws.Datos_Info(8), "400 nm -  900 nm");
            EXPECT_EQ(w.ws.Datos_Info(9), std::string(c.duracion) + " s");
        }
    }
}

// A wavelength box without a number would set the spectrum's range to 0 nm and Salvar would
// write it: refused like the duration, naming the box; the range, the slots and the timer
// stay; the dialog stays open for another try.
TEST(Condicio, AWavelengthThatIsNotANumberIsRefused) {
    // The wavelengths are compared as numbers, so 650 and 650.0 are equal, and so are 0 and 0.
    const char* const kIguales =
        "Las longitudes de onda inicial y final son iguales: el espectro no tendría rango. "
        "Escribir dos longitudes de onda distintas (nm).";
    struct Case {
        const char* lon1;
        const char* lon2;
        const char* refusal;
    };
    // Refused texts are an empty box, letters, a unit before the number, a lone space and a lone
    // minus. The message names the first bad box, the start one when both are bad.
    const Case cases[] = {
        {"", "abc",
         "\"Longitud de onda inicial\" no es un número. Escribir la longitud de onda en nm."},
        {"600", "abc",
         "\"Longitud de onda final\" no es un número. Escribir la longitud de onda en nm."},
        {"nm 600", "700",
         "\"Longitud de onda inicial\" no es un número. Escribir la longitud de onda en nm."},
        {"600", " ",
         "\"Longitud de onda final\" no es un número. Escribir la longitud de onda en nm."},
        {"-", "700",
         "\"Longitud de onda inicial\" no es un número. Escribir la longitud de onda en nm."},
        {"650", "650.0", kIguales},
        {"0", "0", kIguales},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lon1) + " / " + c.lon2);
        MainWindow w;
        // Lon1 and Lon2 are preset away from the defaults, so an unwanted write of 0 or of a
        // default value would show.
        w.ws.Lon1 = 636;
        w.ws.Lon2 = 642;
        w.ws.Datos_Info(8) = "old range";
        // This is set before Command2 closes the dialog, to prove the refusal left it open for
        // another try.
        bool stayed_open = false;
        w.prompter().expect_form("Condicio", [&](Form& f) {
            f.type("Text_Dura", "110");
            f.type("Text_Lon1", c.lon1);
            f.type("Text_Lon2", c.lon2);
            f.click("Command1");
            stayed_open = !f.is_closed();
            f.click("Command2");
        });
        // Each case expects exactly one refusal message for its single Aceptar.
        w.prompter().expect_message("AVISO", c.refusal);
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Condiciones"));
        w.prompter().verify();
        EXPECT_TRUE(stayed_open);
        EXPECT_EQ(w.ws.Lon1, 636);
        EXPECT_EQ(w.ws.Lon2, 642);
        EXPECT_EQ(w.ws.Duracion, 0);
        EXPECT_EQ(w.ws.Datos_Info(8), "old range");
        EXPECT_EQ(w.timer().interval(), 50);
    }
    // A number followed by its unit is a number, as typed numbers are read everywhere.
    MainWindow w;
    // The units after 600 and 700 are ignored and the range is stored with no message.
    open_condicio(w, "110", "600 nm", "700nm");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Condiciones"));
    EXPECT_EQ(w.ws.Lon1, 600);
    EXPECT_EQ(w.ws.Lon2, 700);
}

TEST(Condicio, ReprintsTheAxisNumbersAndClearsTheDotsOfAnotherRange) {
    MainWindow w;
    // A dot is drawn on the canvas before the range changes, to check that accepting a new range
    // clears it.
    w.canvas().dot(10, 10);
    open_condicio(w, "110", "400", "900");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Condiciones"));
    // The twelve axis numbers are read back from the surface. The first is the start wavelength
    // and the sixth the end, both with a leading space.
    const auto numbers = text_strings(w.lumo.surface());
    ASSERT_EQ(numbers.size(), 12u);
    EXPECT_EQ(numbers.front(), " 400");
    EXPECT_EQ(numbers[5], " 900");
    // The dot stood at a wavelength of the old range: under the new axis it would lie.
    EXPECT_EQ(test::dots(w.canvas()).size(), 0u);
    // Cancelar reprints them as well, for the range unchanged, and keeps the canvas.
    w.canvas().dot(10, 10);
    w.prompter().expect_form("Condicio", [](Form& f) { f.click("Command2"); });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Condiciones"));
    // The whole list from the accepted range is compared, so every number must come out the same,
    // not just the ends.
    EXPECT_EQ(text_strings(w.lumo.surface()), numbers);
    EXPECT_EQ(test::dots(w.canvas()).size(), 1u);
}

// The points must still span the duration typed: 110 s over 1000 points, 90 ms a point.
TEST(Condicio, TheIntervalFollowsANewNumberOfPointsOverTheSameDuration) {
    MainWindow w;
    // 110 s at the default 500 points gives 200 ms. The new count of 1000 then gives 110000 / 1000
    // - 20 = 90 ms, both in the timer and in Intervalo_Reloj.
    open_condicio(w, "110", " 0", " 500");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Condiciones"));
    w.prompter().expect_form("NPuntos", [](Form& f) {
        f.type("Text1", "1000");
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_NumeroPuntos"));
    EXPECT_EQ(w.ws.Num_Puntos, 1000);
    EXPECT_EQ(w.timer().interval(), 90);
    EXPECT_EQ(w.ws.Intervalo_Reloj, 90);
}

TEST(NPuntos, TakesAWholeNumberFrom1To5000AndRefusesTheRest) {
    struct Case {
        const char* typed;
        double stored;  // 0: refused
    };
    // A stored value of 0 marks a refusal: fractions (with or without a leading space or digit),
    // zero, negatives, 5001, letters and an empty box.
    const Case cases[] = {{"500", 500}, {"1000", 1000}, {"1", 1}, {"5000", 5000}, {"12.7", 0},
                          {"2.5", 0},   {" 750.5", 0},  {"0", 0}, {"-500", 0},    {"5001", 0},
                          {"abc", 0},   {"", 0},        {".5", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        MainWindow w;
        const bool refused = c.stored == 0;
        w.prompter().expect_form("NPuntos", [&](Form& f) {
            // The box opens with the current count, 500, printed with a leading space.
            EXPECT_EQ(f.control("Text1").text, " 500");
            f.type("Text1", c.typed);
            f.click("Command1");
            EXPECT_EQ(f.is_closed(), !refused);
            // A refused entry keeps the dialog open, so the script cancels with Command2, and
            // Num_Puntos keeps its default of 500.
            if (refused) f.click("Command2");
        });
        if (refused)
            w.prompter().expect_message(
                "AVISO", "El número de puntos debe ser un número entero entre 1 y 5000");
        ASSERT_TRUE(w.lumo.choose_menu("Menu_NumeroPuntos"));
        EXPECT_EQ(w.ws.Num_Puntos, refused ? 500 : c.stored);
    }
}

TEST(Ajuste, SetsTheIntervalRoundedHalfToEvenAndRefusesNoneOrLess) {
    struct Case {
        const char* typed;
        int interval;  // 0: refused
    };
    // Halfway values go to the even neighbour: 120.5 to 120 and 121.5 to 122. 0.4 rounds to 0 and
    // is refused like 0.
    const Case cases[] = {{"120", 120}, {"120.5", 120}, {"121.5", 122}, {"1", 1},
                          {"0", 0},     {"0.4", 0},     {"-3", 0},      {"xyz", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        MainWindow w;
        const bool refused = c.interval == 0;
        w.prompter().expect_form("Ajuste", [&](Form& f) {
            EXPECT_EQ(f.caption, "Ajuste del tiempo de barrido");
            EXPECT_EQ(f.control("Text_Dura").text, " 0");  // Intervalo_Reloj at start
            f.type("Text_Dura", c.typed);
            f.click("Command1");
            EXPECT_EQ(f.is_closed(), !refused);
            // Closing by the frame after a refusal stores nothing, leaving the timer at 50 ms and
            // Intervalo_Reloj at 0.
            if (refused) f.request_close();
        });
        if (refused) {
            // The message shows the value as rounded: -3 as typed, and 0 for 0, 0.4 and the
            // letters.
            const std::string shown = c.typed == std::string("-3") ? "-3" : "0";
            w.prompter().expect_message("AVISO",
                                        "Intervalo de reloj no válido: " + shown +
                                            " ms. El intervalo debe ser de al menos 1 ms.");
        }
        ASSERT_TRUE(w.lumo.choose_menu("Prueba_Barrido"));
        EXPECT_EQ(w.timer().interval(), refused ? 50 : c.interval);
        EXPECT_EQ(w.ws.Intervalo_Reloj, refused ? 0 : c.interval);
    }
}

TEST(Comprobacion, ShowsTheIntervalTheTimerHas) {
    MainWindow w;
    // The message reports the timer's own interval, first the starting 50 ms and then 75 after
    // Ajuste, with two spaces before each number.
    w.prompter().expect_message("INFORMACION", "Intervalo de reloj (ms):  50");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Comprobacion"));
    w.prompter().expect_form("Ajuste", [](Form& f) {
        f.type("Text_Dura", "75");
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Prueba_Barrido"));
    w.prompter().expect_message("INFORMACION", "Intervalo de reloj (ms):  75");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Comprobacion"));
    // Showing the message also leaves its title in Workspace::Titulo_Mensaje.
    EXPECT_EQ(w.ws.Titulo_Mensaje, "INFORMACION");
}

TEST(OptionDialogs, TakeEffectOnTheClickAndAreNotPreset) {
    struct Case {
        const char* menu;
        const char* form;
        const char* caption;
        const char* option;
        // Exactly one of the two member pointers is set in each case. Modo_Espectro is a double
        // and Signo_Detector a 16-bit integer, and value() reads whichever is set.
        double Workspace::*number;
        std::int16_t Workspace::*integer;
        double expected;
    };
    const Case cases[] = {
        {"Tipo_Espectro", "TipoLumo", "Tipo de Espectro", "Option2", &Workspace::Modo_Espectro,
         nullptr, 2},
        {"Tipo_Espectro", "TipoLumo", "Tipo de Espectro", "Option1", &Workspace::Modo_Espectro,
         nullptr, 1},
        {"Signo_Senal", "FSigno", "", "Option2", nullptr, &Workspace::Signo_Detector, -1},
        {"Signo_Senal", "FSigno", "", "Option1", nullptr, &Workspace::Signo_Detector, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.option);
        MainWindow w;
        w.ws.Modo_Espectro = 7;
        // The value 7 matches neither option, so both options must open unchecked rather than
        // reflect the workspace.
        w.ws.Signo_Detector = 7;
        const auto value = [&] {
            return c.number ? w.ws.*(c.number) : static_cast<double>(w.ws.*(c.integer));
        };
        w.prompter().expect_form(c.form, [&](Form& f) {
            EXPECT_EQ(f.caption, c.caption);
            EXPECT_FALSE(f.control("Option1").value);
            EXPECT_FALSE(f.control("Option2").value);
            // The click alone must store the option's value. The check after the menu returns
            // shows that Aceptar keeps it.
            f.click(c.option);
            EXPECT_EQ(value(), c.expected);  // before Aceptar
            f.click("Command1");
        });
        ASSERT_TRUE(w.lumo.choose_menu(c.menu));
        EXPECT_EQ(value(), c.expected);
    }
}

TEST(FactorAmpli, ShowsAndTakesTheScaleFactor) {
    struct Case {
        const char* typed;
        double stored;
    };
    // Text is read as a number with an exponent allowed, so 1E3 gives 1000. Text with no number
    // stores 0.
    const Case cases[] = {{"2.5", 2.5}, {"-4", -4}, {"1E3", 1000}, {"x", 0}, {"", 0}};
    for (const Case& c : cases) {
        MainWindow w;
        w.prompter().expect_form("Factor_Ampli", [&](Form& f) {
            EXPECT_EQ(f.caption, "Factor de escala");
            // The box opens with the factor 1, printed with a leading space.
            EXPECT_EQ(f.control("Text_FEscala").text, " 1");
            f.type("Text_FEscala", c.typed);
            f.click("Command1");
        });
        ASSERT_TRUE(w.lumo.choose_menu("Factor_Escala"));
        EXPECT_EQ(w.ws.Factor_Amplificador, c.stored) << c.typed;
    }
}

TEST(DetectorMenu, EachItemChoosesItsDetector) {
    struct Case {
        const char* menu;
        double detector;
    };
    // These items set the detector directly, with no dialog or message, and leave the scale factor
    // at 1.
    const Case cases[] = {{"Tarjeta_HPIB", 1}, {"HPIB_LCK", 3}, {"Prueba", 4}};
    for (const Case& c : cases) {
        MainWindow w;
        ASSERT_TRUE(w.lumo.choose_menu(c.menu));
        EXPECT_EQ(w.ws.Tipo_Detector, c.detector) << c.menu;
        EXPECT_EQ(w.ws.Factor_Amplificador, 1) << c.menu;
        EXPECT_TRUE(w.prompter().log().empty());
    }
}

TEST(DetectorMenu, PclSetsTheCardAndFactor2OnlyWhenTheDialogIsAccepted) {
    struct Case {
        const char* how;
        std::function<void(Form&)> close;
        double detector, factor;
        bool checked;
    };
    // Only cmdRun accepts: it sets detector 2 and factor 2 and moves the check mark to
    // Tarjeta_PCL. cmdExit, Escape and the frame all keep Prueba's detector 4, factor 1 and its
    // check mark.
    const Case cases[] = {
        {"Aceptar", [](Form& f) { f.click("cmdRun"); }, 2, 2, true},
        {"Cancelar", [](Form& f) { f.click("cmdExit"); }, 4, 1, false},
        {"Escape", [](Form& f) { f.press_escape(); }, 4, 1, false},
        {"the window's frame", [](Form& f) { f.request_close(); }, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        MainWindow w;
        ASSERT_TRUE(w.lumo.choose_menu("Prueba"));  // the detector in use before
        w.prompter().expect_form("frmDevSel", [&c](Form& f) {
            // A device is selected in every case, so only the way the dialog is closed decides
            // what is stored.
            f.select("lstDevice", 1);
            c.close(f);
            EXPECT_TRUE(f.is_closed());
        });
        ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_PCL"));
        EXPECT_EQ(w.ws.Tipo_Detector, c.detector);
        EXPECT_EQ(w.ws.Factor_Amplificador, c.factor);
        EXPECT_EQ(w.lumo.menu_item("Tarjeta_PCL").checked(), c.checked);
        EXPECT_EQ(w.lumo.menu_item("Prueba").checked(), !c.checked);
    }
}

// --- Param ------------------------------------------------------------------

struct ParamRig {
    // folder is declared before w, so it is already set when w's initializer uses it. The password
    // file gets the hash of vadu at least_password_cost().
    ParamRig() : folder(test::scratch_folder()), w((folder / "config" / "lumo.ini").string()) {
        write_password_hash(w.lumo.settings().password_path, "vadu", least_password_cost());
    }
    fs::path folder;
    MainWindow w;

    std::string ini() const { return w.lumo.settings().ini_path; }
    // Opens Param with `act` as the user's part; `messages` are the texts of
    // the boxes (title "AVISO" unless given) that the user's part brings up.
    void open(std::function<void(Form&)> act,
              std::vector<std::pair<std::string, std::string>> messages = {}) {
        w.prompter().expect_form("Param", std::move(act));
        for (auto& [title, text] : messages) w.prompter().expect_message(title, text);
        // The menu call runs the scripted act while the form is open, so every check inside act
        // has run once it returns.
        ASSERT_TRUE(w.lumo.choose_menu("Ajuste_Parametros"));
    }
};

// Types each key on its own, as a user does; the box is emptied after each.
void type_keys(Form& f, const std::string& keys) {
    for (char k : keys) {
        // Each single key must leave Text1 empty: the dialog takes the key out of the box and
        // keeps it collected, so the typed password does not stay visible.
        f.type("Text1", std::string(1, k));
        EXPECT_EQ(f.control("Text1").text, "");
    }
}

TEST(Param, ThePasswordTypedKeyByKeyWritesTheConfiguration) {
    ParamRig r;
    r.w.ws.Tiempo_Fijo = 12.5;
    r.w.ws.Factor_Barrido = 3;
    r.open([](Form& f) {
        EXPECT_EQ(f.caption, "Parámetros del tiempo de barrido");
        // The boxes open with the workspace values printed with a leading space, and the interval
        // box empty.
        EXPECT_EQ(f.control("Text_TiempoFijo").text, " 12.5");
        EXPECT_EQ(f.control("Text_FactorBarrido").text, " 3");
        EXPECT_EQ(f.control("Text_Intervalo0").text, "");
        f.type("Text_FactorBarrido", "4.25");
        type_keys(f, "vadu");
        f.click("Command1");
        EXPECT_TRUE(f.is_closed());
    });
    // The file holds three CR LF lines in order: Tiempo_Fijo 12.5, Factor_Barrido 4.25 and
    // Intervalo_Fijo 0 for the empty box.
    EXPECT_EQ(read_file(r.ini()), "12.5\r\n4.25\r\n0\r\n");
    EXPECT_EQ(r.w.ws.Factor_Barrido, 4.25);
    EXPECT_EQ(r.w.ws.Intervalo_Fijo, 0.0f);
}

TEST(Param, APasteAddsTheWholeTextAtOnce) {
    ParamRig r;
    r.open([](Form& f) {
        f.type("Text_Intervalo0", "0.1");
        // Pasting types the whole password in one step; it is collected and the box emptied just
        // as with single keys.
        f.type("Text1", "vadu");
        EXPECT_EQ(f.control("Text1").text, "");
        f.click("Command1");
    });
    // 0.1 is written without its leading zero, as .1, while Intervalo_Fijo takes it as the float
    // 0.1.
    EXPECT_EQ(read_file(r.ini()), "0\r\n0\r\n.1\r\n");
    EXPECT_EQ(r.w.ws.Intervalo_Fijo, 0.1f);
}

TEST(Param, AWrongKeyStaysCollectedUntilTheDialogIsOpenedAgain) {
    ParamRig r;
    r.open(
        [](Form& f) {
            // The wrong key x stays collected, so typing vadu afterwards makes xvadu, which is
            // also refused. Each Aceptar brings up one refusal.
            type_keys(f, "x");
            f.click("Command1");
            EXPECT_FALSE(f.is_closed());
            type_keys(f, "vadu");  // "xvadu" now
            f.click("Command1");
            EXPECT_FALSE(f.is_closed());
            f.click("Command2");
        },
        {{"AVISO", "Contraseña incorrecta"}, {"AVISO", "Contraseña incorrecta"}});
    // A refused password writes no configuration file.
    EXPECT_FALSE(fs::exists(r.ini()));
    // Opened again, it starts afresh.
    r.open([](Form& f) {
        type_keys(f, "vadu");
        f.click("Command1");
        EXPECT_TRUE(f.is_closed());
    });
    EXPECT_TRUE(fs::exists(r.ini()));
}

TEST(Param, RefusesEveryOtherText) {
    // The match is exact: a different case, a prefix, an extra letter, a leading space and an
    // empty box are all refused.
    for (const char* typed : {"VADU", "vad", "vadux", " vadu", ""}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        ParamRig r;
        r.open(
            [typed](Form& f) {
                f.type("Text1", typed);
                f.click("Command1");
                f.click("Command2");
            },
            {{"AVISO", "Contraseña incorrecta"}});
        EXPECT_FALSE(fs::exists(r.ini()));
    }
}

TEST(Param, WithNoPasswordSetEveryTextIsRefused) {
    ParamRig r;
    // With the stored hash gone, no text matches, not even the right password.
    fs::remove(r.w.lumo.settings().password_path);
    r.open(
        [](Form& f) {
            type_keys(f, "vadu");
            f.click("Command1");
            f.request_close();
        },
        {{"AVISO", "Contraseña incorrecta"}});
    EXPECT_FALSE(fs::exists(r.ini()));
}

TEST(Param, AFailureToWriteIsReportedAndChangesNothing) {
    ParamRig r;
    // A folder stands where the configuration file should be written.
    fs::create_directories(fs::path(r.ini()) / "inside");
    r.w.ws.Tiempo_Fijo = 1;
    r.open(
        [](Form& f) {
            f.type("Text_TiempoFijo", "99");
            type_keys(f, "vadu");
            f.click("Command1");
            EXPECT_FALSE(f.is_closed());
            f.click("Command2");
        },
        {{"MENSAJE DE ERROR", "No se ha podido escribir el fichero de configuración " + r.ini() +
                                  ". Error 75: camino de acceso incorrecto"}});
    // The failed write leaves Tiempo_Fijo at 1, not the 99 typed, and leaves the directory in
    // place.
    EXPECT_EQ(r.w.ws.Tiempo_Fijo, 1);
    EXPECT_TRUE(fs::is_directory(r.ini()));
}

}  // namespace
}  // namespace lumo
