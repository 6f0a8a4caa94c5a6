// "Cálculo" > "Coeficiente de absorción" through the main window: the limits, the
// calculation with its dialogs, the absorption window with its files, title, band-edge plots
// and edge model.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "absorption_steps.h"
#include "files/number_text.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Alfa_Cuad.h"
#include "ui/Alpha.h"

namespace lumo {
namespace {

using test::MainWindow;

// Caption expected on every error box in these tests, kept apart from the "AVISO" warnings.
const char* const kError = "MENSAJE DE ERROR";

// Ten points over 400..500 nm: .05 .1 .2 ... .9.
void show_example(MainWindow& w) {
    // Builds a ten-point spectrum over 400..500 nm. The loop then overwrites every point with a
    // rising transmittance.
    test::show_spectrum(w, 10, 400, 500, 0);
    const float values[] = {.05f, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f};
    // Espectro is indexed from 1, so point i takes values[i - 1]. Point 3 gets .2 and point 8 gets
    // .7.
    for (int i = 1; i <= 10; ++i) w.ws.Espectro(i) = values[i - 1];
}

TEST(LumoAbsorcion, CalcularGivesAlphaAndOpensTheWindowWithItsDots) {
    MainWindow w;
    show_example(w);
    test::mark_limits(w.lumo, w.prompter(), 420, 470);
    // Once both limits are marked, the left marker button is hidden again. This shows the marking
    // finished before Calcular is chosen.
    EXPECT_FALSE(w.lumo.control("Bot_Izquierda").visible);
    // Queues the answers to the dialogs that Calcular shows before AlphaMax, in the order they
    // appear.
    test::expect_calculation_dialogs(w.prompter(), "100", "3.5", true);
    std::size_t drawn = 0;
    std::string alfa_max_box;
    // Expectations are queued before the menu is chosen. Each callback runs while its form is
    // open, so it copies what it sees into locals that are checked after verify().
    w.prompter().expect_form("AlphaMax", [&](Form& f) {
        alfa_max_box = f.control("Text_AlfaMax").text;
        f.click("Command1");
    });
    w.prompter().expect_form("Alpha", [&](Form& f) {
        auto& alpha = static_cast<Alpha&>(f);
        // Counted while the window is still open: one dot per point between the marked limits. The
        // save test below finds this range stored as Alfa_Inicio 3 to Alfa_Fin 8.
        drawn = test::dots(alpha.Graf_Alpha()).size();
        // A left click on the plot writes the y value under the pointer into AlphaPuntY.
        alpha.mouse_down("Graf_Alpha", MouseEvent{1, 0, 250, 250});
        // Only the leading characters are compared, so the trailing digits of the number text do
        // not matter.
        EXPECT_EQ(alpha.control("AlphaPuntY").text.substr(0, 8), " 58.1011");
        f.choose_menu("Alpha_Cerrar");
    });
    // ASSERT rather than EXPECT, because nothing after this means anything if the menu item did
    // not run.
    ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
    w.prompter().verify();
    EXPECT_EQ(drawn, 6u);
    // The top proposed in the AlphaMax box agrees, within the tolerance on the next line, with
    // Alfa(3). That is the point with the lowest transmittance (.2) inside the limits.
    EXPECT_EQ(alfa_max_box.substr(0, 9), " 116.2022");
    EXPECT_NEAR(w.ws.Alfa(3), 116.2023, 1e-4);
    EXPECT_EQ(w.ws.Muestra_Transparente, 6);
}

// Both cases end in the same kSinLimites warning, and no calculation dialog appears.
TEST(LumoAbsorcion, CalcularRefusesLimitsThatWereNotMarkedForIt) {
    struct Case {
        const char* what;
        // Captureless lambdas convert to this plain function pointer, so the table needs no
        // std::function.
        void (*before)(MainWindow&);
    };
    // Limits marked for "Ampliar_Escala" are not absorption limits, even though the same buttons
    // mark them. Restoring the scale does not turn them into absorption limits either.
    const Case cases[] = {
        {"nothing marked", [](MainWindow&) {}},
        {"the marks of a zoom",
         [](MainWindow& w) {
             w.prompter().expect_message(
                 "AVISO",
                 "Seleccionar los límites del rango espectral que se quiere ampliar usando los "
                 "botones que aparecen en la pantalla",
                 Answer::Ok);
             ASSERT_TRUE(w.lumo.choose_menu("Ampliar_Escala"));
             test::mark_at(w.lumo, "Bot_Izquierda", 420);
             test::mark_at(w.lumo, "Bot_Derecha", 470);
             ASSERT_TRUE(w.lumo.choose_menu("Restablecer_Escala"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh window, so marks from one case cannot reach the next.
        MainWindow w;
        show_example(w);
        c.before(w);
        w.prompter().expect_message("AVISO", test::kSinLimites);
        ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
        w.prompter().verify();
    }
}

TEST(LumoAbsorcion, LimitesCancelledAsksToNormaliseFirst) {
    MainWindow w;
    show_example(w);
    // Cancel on the normalisation question is answered by a second warning, telling the user where
    // to normalise.
    w.prompter().expect_message("AVISO", test::kNormalizado, Answer::Cancel);
    w.prompter().expect_message("AVISO",
                                "Normalizar el espectro de transmitancia usando el menú 'Gráfica'");
    ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Limites"));
    // After the refusal, the limit markers stay hidden.
    EXPECT_FALSE(w.lumo.control("Bot_Izquierda").visible);
}

TEST(LumoAbsorcion, AFailedCalculationChangesNothingAndOpensNoWindow) {
    MainWindow w;
    show_example(w);
    // A zero transmittance inside 420..470 makes the calculation fail with a division by zero.
    w.ws.Espectro(5) = 0;
    // Preset so the test can show that the failed run leaves the old top untouched.
    w.ws.Alfa_Max = 3;
    test::mark_limits(w.lumo, w.prompter(), 420, 470);
    test::expect_calculation_dialogs(w.prompter(), "100", "3.5", true);
    w.prompter().expect_message(kError, "Error  11: División por cero");
    ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
    w.prompter().verify();
    // Point 3 keeps its .2, so the rescaling that a successful Calcular applies was not done.
    EXPECT_FLOAT_EQ(w.ws.Espectro(3), .2f) << "not rescaled";
    EXPECT_EQ(w.ws.Alfa_Max, 3);
    // The busy pointer set during the calculation is restored even though it failed.
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
}

// A top whose square over- or underflows, or that leaves no scale, never reaches the plots:
// AlphaMax says the range and stays open; so it does for two equal energy limits.
TEST(LumoAbsorcion, AlphaMaxRefusesAScaleThatCannotBeDrawn) {
    const char* const kRango =
        "El valor máximo de alfa debe estar entre 1E-06 y 1E+10 cm^-1, para que las gráficas "
        "tengan escala. Escribir otro valor.";
    const char* const kSinInferior =
        "\"El límite inferior del eje X\" no es un número. Escribir la energía en eV.";
    const char* const kSinSuperior =
        "\"El límite superior del eje X\" no es un número. Escribir la energía en eV.";
    struct Case {
        const char* top;
        bool equal_limits;
        const char* refusal;
        // The two energy fields default to null, so most cases leave the energy boxes as the
        // dialog filled them.
        const char* ener_min = nullptr;  // typed into the boxes when given
        const char* ener_max = nullptr;
    };
    // Each case enters one unusable value. The callback then types valid values, so the dialog can
    // close and the Alpha window opens. The workspace must show only the second entry.
    const Case cases[] = {
        {"0", false, kRango},
        {"-5", false, kRango},
        {"abc", false, kRango},
        {"", false, kRango},
        {"1E+200", false, kRango},
        {"1E-200", false, kRango},
        {"1E+400", false, kRango},  // beyond a double
        {"2E+10", false, kRango},
        {"200", true, "Los dos límites del eje X deben ser distintos: escribir otros valores."},
        {"200", false, kSinInferior, "abc"},
        {"200", false, kSinSuperior, nullptr, " "},
        {"200", false, kSinSuperior, nullptr, "1E+400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        MainWindow w;
        show_example(w);
        test::mark_limits(w.lumo, w.prompter(), 420, 470);
        test::expect_calculation_dialogs(w.prompter(), "100", "3.5", false, ".5");
        double ener_min_before = 0, ener_max_before = 0;
        w.prompter().expect_form("AlphaMax", [&](Form& f) {
            const std::string ener_min = f.control("Text_EnerMin").text;
            const std::string ener_max = f.control("Text_EnerMax").text;
            // The proposed energy limits are read before anything is typed, so the final checks
            // can show the refused attempt left them as they were.
            ener_min_before = text_value(ener_min);
            ener_max_before = text_value(ener_max);
            f.type("Text_AlfaMax", c.top);
            // Copying the lower limit's text into the upper box makes both limits equal.
            if (c.equal_limits) f.type("Text_EnerMax", f.control("Text_EnerMin").text);
            if (c.ener_min) f.type("Text_EnerMin", c.ener_min);
            if (c.ener_max) f.type("Text_EnerMax", c.ener_max);
            f.click("Command1");
            // A refused entry keeps AlphaMax open, so the second attempt happens in the same
            // dialog.
            EXPECT_FALSE(f.is_closed());
            f.type("Text_AlfaMax", "200");
            f.type("Text_EnerMin", ener_min);
            f.type("Text_EnerMax", ener_max);
            f.click("Command1");
        });
        // Queued after the form because the refusal is shown from inside it, on the first click of
        // Command1.
        w.prompter().expect_message("AVISO", c.refusal);
        w.prompter().expect_form("Alpha", [](Form& f) { f.choose_menu("Alpha_Cerrar"); });
        ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
        w.prompter().verify();
        // Only the valid top, 200, reaches the workspace. The energy limits come back unchanged
        // from their proposed values.
        EXPECT_EQ(w.ws.Alfa_Max, 200);
        EXPECT_NE(w.ws.Ener_Min, w.ws.Ener_Max);
        EXPECT_EQ(w.ws.Ener_Min, ener_min_before);
        EXPECT_EQ(w.ws.Ener_Max, ener_max_before);
    }
}

TEST(LumoAbsorcion, SavedSpectrumComesBackFromDisk) {
    test::TempFolder folder;
    const std::string path = folder.path() + "/capa.ABS";
    MainWindow w;
    show_example(w);
    test::mark_limits(w.lumo, w.prompter(), 420, 470);
    test::expect_calculation_dialogs(w.prompter(), "100", "3.5", true);
    // The file answer is queued inside the callback, just before "Alpha_Salvar" asks for a path.
    test::expect_alpha(w.prompter(), [&](Form& f) {
        w.prompter().expect_file(path);
        f.choose_menu("Alpha_Salvar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
    // Snapshot of everything the file should restore. Only points 3..8 are copied because only
    // those were calculated.
    const Workspace saved = [&] {
        Workspace copy;
        copy.Alfa_Inicio = w.ws.Alfa_Inicio;
        copy.Alfa_Fin = w.ws.Alfa_Fin;
        copy.Ener_Min = w.ws.Ener_Min;
        copy.Ener_Max = w.ws.Ener_Max;
        copy.Alfa_Max = w.ws.Alfa_Max;
        for (int i = 3; i <= 8; ++i) {
            copy.Energia(i) = w.ws.Energia(i);
            copy.Alfa(i) = w.ws.Alfa(i);
        }
        return copy;
    }();
    // Everything forgotten, then "Ver espectros en disco".
    w.ws.Alfa_Inicio = 1;
    // The workspace is cleared so that any value found after loading must have come from the file.
    w.ws.Alfa_Fin = 1;
    w.ws.Ener_Min = w.ws.Ener_Max = w.ws.Alfa_Max = 0;
    for (int i = 1; i <= 10; ++i) w.ws.Alfa(i) = w.ws.Energia(i) = 0;
    w.prompter().expect_file(path);
    std::size_t drawn = 0;
    w.prompter().expect_form("Alpha", [&](Form& f) {
        drawn = test::dots(static_cast<Alpha&>(f).Graf_Alpha()).size();
        f.choose_menu("Alpha_Cerrar");
    });
    // "Ver_Espectros" reads the chosen .ABS file and opens the Alpha window on it.
    ASSERT_TRUE(w.lumo.choose_menu("Ver_Espectros"));
    w.prompter().verify();
    EXPECT_EQ(drawn, 6u);
    // The point range is rebuilt from the file as 3..8, not left at the 1 it was cleared to.
    EXPECT_EQ(w.ws.Alfa_Inicio, 3);
    EXPECT_EQ(w.ws.Alfa_Fin, 8);
    EXPECT_EQ(w.ws.Ener_Min, saved.Ener_Min);
    EXPECT_NEAR(w.ws.Ener_Max, saved.Ener_Max, 1e-14);
    EXPECT_NEAR(w.ws.Alfa_Max, saved.Alfa_Max, 1e-12);
    // The main window's PuntY box shows the same top text that AlphaMax proposed.
    EXPECT_EQ(w.lumo.control("PuntY").text.substr(0, 9), " 116.2022");
    for (int i = 3; i <= 8; ++i) {
        // Energies are compared as a ratio. A relative error of 5e-7 matches seven written digits
        // whatever the size of the energy.
        EXPECT_NEAR(w.ws.Energia(i) / saved.Energia(i), 1, 5e-7) << "7 digits written";
        // Relative tolerance for alpha, plus a tiny absolute floor so a zero value still compares.
        EXPECT_NEAR(w.ws.Alfa(i), saved.Alfa(i), 1e-12 * std::fabs(saved.Alfa(i)) + 1e-15);
    }

    // A damaged file changes nothing.
    std::ofstream(folder.path() + "/corto.ABS") << "1,6\r\n1,2\r\n5,0\r\n1.5,2\r\n";
    w.prompter().expect_file(folder.path() + "/corto.ABS");
    w.prompter().expect_message(kError,
                                "Error 62: capacidad sobrepasada\nFichero: corto.ABS, línea 5");
    ASSERT_TRUE(w.lumo.choose_menu("Ver_Espectros"));
    // After the failed read, the range and top from the good file are still in place.
    EXPECT_EQ(w.ws.Alfa_Inicio, 3);
    EXPECT_NEAR(w.ws.Alfa_Max, saved.Alfa_Max, 1e-12);
}

// "Calcular" rescales the transmittance on screen to the known value at the low-energy end:
// the spectrum is then no longer the one in its file, and says so; a second calculation that
// changes nothing leaves it as it is.
TEST(LumoAbsorcion, CalcularMarksTheRescaledSpectrumUnsaved) {
    MainWindow w;
    show_example(w);
    // The spectrum starts as saved, with a caption naming its file, so the change to unsaved can
    // be seen.
    w.ws.Estado_Salvado = kSaved;
    w.lumo.caption = "Adquisición de espectros: espectro salvado en /datos/capa1.ASC";
    test::mark_limits(w.lumo, w.prompter(), 420, 470);
    // Same dialogs as the first test except the last two arguments.
    test::expect_calculation_dialogs(w.prompter(), "100", "3.5", false, ".5");
    test::expect_alpha(w.prompter(), [](Form&) {});
    ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
    w.prompter().verify();
    // Rescaling the spectrum marks it unsaved and clears the file name from the caption.
    EXPECT_EQ(w.ws.Estado_Salvado, kUnsaved);
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros: espectro no salvado");
    // Salir now asks before the rescaled spectrum is lost.
    w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command2"); });
    w.lumo.choose_menu("Menu_Fichero_Salir");
    w.prompter().verify();

    // Saved again, then the same calculation: the spectrum already holds the reference value.
    w.ws.Estado_Salvado = kSaved;
    w.lumo.caption = "Adquisición de espectros: espectro salvado en /datos/capa1.ASC";
    test::expect_calculation_dialogs(w.prompter(), "100", "3.5", false, ".5");
    test::expect_alpha(w.prompter(), [](Form&) {});
    ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
    // The second run finds the spectrum already at its reference value and rescales nothing, so
    // the saved state and caption stay.
    EXPECT_EQ(w.ws.Estado_Salvado, kSaved);
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros: espectro salvado en /datos/capa1.ASC");
}

// An .ABS file whose first line gives no point, or points beyond the tables, is refused when
// it is read, naming its line, by "Ver espectros en disco" and by the window's "Cargar"; what
// was there stays.
TEST(LumoAbsorcion, AnAbsFileWithoutAUsableRangeIsRefusedAtItsFirstLine) {
    const char* const files[] = {"7000,6000\r\n1,2\r\n5,0\r\n", "0,3\r\n1,2\r\n5,0\r\n",
                                 "4990,5010\r\n1,2\r\n5,0\r\n", "1,40000\r\n1,2\r\n5,0\r\n"};
    for (const char* bytes : files) {
        SCOPED_TRACE(bytes);
        test::TempFolder folder;
        const std::string path = folder.path() + "/malo.ABS";
        // Written in binary mode so the "\r\n" line ends reach the file exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
        const std::string message =
            "Error  9: Subíndice fuera del intervalo\nFichero: malo.ABS, línea 1";
        MainWindow w;
        // Preset so the checks after the refusal can tell that nothing was replaced.
        w.ws.Alfa_Inicio = 3;
        w.ws.Alfa_Fin = 8;
        w.ws.Alfa_Max = 116;
        w.prompter().expect_file(path);
        w.prompter().expect_message(kError, message);
        ASSERT_TRUE(w.lumo.choose_menu("Ver_Espectros"));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Alfa_Inicio, 3);
        EXPECT_EQ(w.ws.Alfa_Fin, 8);
        EXPECT_EQ(w.ws.Alfa_Max, 116);

        // An Alpha window built directly on the same workspace, to reach its own "Alpha_cargar"
        // menu, which gives the same message.
        Alpha window(w.ws, w.fake.platform);
        window.load();
        w.prompter().expect_file(path);
        w.prompter().expect_message(kError, message);
        // The item name is lowercase "cargar", unlike "Alpha_Cerrar" and "Alpha_Salvar".
        ASSERT_TRUE(window.choose_menu("Alpha_cargar"));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Alfa_Inicio, 3);
        EXPECT_EQ(w.ws.Alfa_Fin, 8);
    }
}

// The absorption window over a spectrum set straight into the workspace.
struct AlphaWindow {
    // Five points at energies 1.7, 1.9, 2.1, 2.3 and 2.5 eV, with alpha 150 to 750. All lie inside
    // the 1.5..2.5 eV axis and below the top of 1000.
    AlphaWindow() {
        w.ws.Alfa_Inicio = 1;
        w.ws.Alfa_Fin = 5;
        w.ws.Ener_Min = 1.5;
        w.ws.Ener_Max = 2.5;
        w.ws.Alfa_Max = 1000;
        for (int i = 1; i <= 5; ++i) {
            w.ws.Energia(i) = static_cast<float>(1.5 + .2 * i);
            w.ws.Alfa(i) = 150.0 * i;
        }
        // Loaded in the body, because the members are built before it runs and the window must see
        // the filled workspace.
        window.load();
    }
    MainWindow w;
    // Declared after w because members are built in declaration order, and the window takes w.ws
    // and w.fake.platform.
    Alpha window{w.ws, w.fake.platform};
};

TEST(LumoAbsorcion, TheTitleDropsThePromptsNineteenCharacters) {
    struct Case {
        const char* typed;
        const char* title;
    };
    // "Escribir el título:" is 19 characters, so the first case keeps "GaAs 300 K". A shorter text
    // such as "Escribir el" leaves an empty title. Any 19 characters are dropped, prompt or not.
    const Case cases[] = {
        {"Escribir el título:GaAs 300 K", "GaAs 300 K"},
        {"Escribir el título: GaAs", " GaAs"},
        {"Escribir el", ""},
        {"0123456789012345678GaAs", "GaAs"},  // prompt deleted: 19 characters of it lost
    };
    for (const Case& c : cases) {
        AlphaWindow a;
        // "Alpha_Leyenda" shows the title box, which is pre-filled with the prompt.
        a.window.choose_menu("Alpha_Leyenda");
        ASSERT_TRUE(a.window.control("Text_Titulo").visible);
        a.window.type("Text_Titulo", c.typed);
        // Losing focus takes the title and hides the box again.
        a.window.lose_focus("Text_Titulo");
        EXPECT_FALSE(a.window.control("Text_Titulo").visible);
        const auto printed = test::text_strings(a.window.Graf_Alpha());
        ASSERT_FALSE(printed.empty());
        // The title is the last text drawn on the plot.
        EXPECT_EQ(printed.back(), c.title) << c.typed;
    }
}

// The x numbers read evenly, rounded rather than cut: 1.771429 + .145714 i shows three decimals
// (with two, the steps would read 15 and 14 hundredths).
TEST(LumoAbsorcion, XNumbersReadEvenly) {
    AlphaWindow a;
    // With Ener_Max 2.5, the five steps are each (2.5 − 1.771429) / 5 = .145714. The third label,
    // 2.208571, is shown as 2.209 because it is rounded, not cut to 2.208.
    a.w.ws.Ener_Min = 1.771429;
    // The surface is cleared first so only the text from this axis drawing is counted.
    a.window.surface().clear();
    a.window.Dibujar_Ejes_Alfa();
    auto numbers = test::text_strings(a.window.surface());
    ASSERT_EQ(numbers.size(), 12u);
    // The first six strings are kept: the x numbers being checked.
    numbers.resize(6);
    EXPECT_EQ(numbers, (std::vector<std::string>{" 1.771", " 1.917", " 2.063", " 2.209", " 2.354",
                                                 " 2.500"}));
}

TEST(LumoAbsorcion, WithoutAScaleTheWindowDrawsNoDotAndSaysNothing) {
    AlphaWindow a;
    // With a top of 0 there is no scale. Redrawing must add no dot and queue no message, which
    // verify() confirms.
    a.w.ws.Alfa_Max = 0;
    a.window.Graf_Alpha().clear();
    a.window.choose_menu("Alpha_Dibujar");
    EXPECT_TRUE(test::dots(a.window.Graf_Alpha()).empty());
    a.w.prompter().verify();
}

TEST(LumoAbsorcion, BandEdgeItemsWithoutAScaleSayWhyAndOpenNothing) {
    struct Case {
        const char* item;
        double alfa_max;
    };
    const Case cases[] = {
        {"Calculo_AlfaCuadrado", 0}, {"Calculo_AlfaRaiz", -1}, {"Calculo_Log_Alfa", .5}};
    for (const Case& c : cases) {
        AlphaWindow a;
        a.w.ws.Alfa_Max = c.alfa_max;
        a.w.prompter().expect_message("AVISO", c.alfa_max <= 0
                                                   ? "El valor máximo de alfa no es positivo: no "
                                                     "hay escala para la gráfica. Calcular de "
                                                     "nuevo el coeficiente de absorción o elegir "
                                                     "otro valor máximo."
                                                   : "El valor máximo de alfa es menor que 1 "
                                                     "cm^-1: la escala logarítmica no tiene "
                                                     "ninguna década.");
        ASSERT_TRUE(a.window.choose_menu(c.item));
        a.w.prompter().verify();
    }
}

// A top read from an .ABS file that the plots cannot scale (its square beyond a double, or
// below its smallest normal number) opens no band-edge window: the AVISO gives the range.
TEST(LumoAbsorcion, BandEdgeItemsRefuseATopBeyondWhatThePlotsScale) {
    // 1e200 and 1e-200 have squares beyond or below a double. 2e10 and 5e-7 fall outside
    // 1E-06..1E+10. Every top is tried with each of the three items.
    for (const double top : {1e200, 1e-200, 2e10, 5e-7}) {
        for (const char* item : {"Calculo_AlfaCuadrado", "Calculo_AlfaRaiz", "Calculo_Log_Alfa"}) {
            SCOPED_TRACE(std::string(item) + " " + std::to_string(top));
            AlphaWindow a;
            a.w.ws.Alfa_Max = top;
            a.w.prompter().expect_message(
                "AVISO",
                "El valor máximo de alfa debe estar entre 1E-06 y 1E+10 cm^-1, para que las "
                "gráficas tengan escala.");
            ASSERT_TRUE(a.window.choose_menu(item));
            a.w.prompter().verify();
        }
    }
}

TEST(LumoAbsorcion, TheLineToolReadsTheGapWhereTheLineMeetsZero) {
    AlphaWindow a;
    // Narrows the energy axis to 1.4..1.9 eV before the band-edge window opens.
    a.w.ws.Ener_Min = 1.4;
    a.w.ws.Ener_Max = 1.9;
    std::string after_line, after_level, unit;
    std::size_t lines = 0;
    a.w.prompter().expect_form("Alfa_Cuad", [&](Form& f) {
        unit = f.control("Label3").caption;
        // Two clicks set a line through two plot points. Text_Corte then gives the energy where
        // that line meets zero.
        f.mouse_down("Graf_Alfa_Cuad", MouseEvent{1, 0, 100, 50});
        f.mouse_down("Graf_Alfa_Cuad", MouseEvent{1, 0, 300, 250});
        after_line = f.control("Text_Corte").text;
        f.mouse_down("Graf_Alfa_Cuad", MouseEvent{1, 0, 100, 50});
        // Both clicks at the same y make a level line, which never meets zero.
        f.mouse_down("Graf_Alfa_Cuad", MouseEvent{1, 0, 300, 50});
        after_level = f.control("Text_Corte").text;
        lines = test::lines(static_cast<BandEdgeWindow&>(f).plot()).size();
        f.choose_menu("Alfa_Cuad_Cerrar");
    });
    ASSERT_TRUE(a.window.choose_menu("Calculo_AlfaCuadrado"));
    EXPECT_EQ(unit, "(10^ 5 cm^-2)");
    EXPECT_EQ(after_line, " Eg = 1.45 eV");
    EXPECT_EQ(after_level, "sin corte");
    EXPECT_EQ(lines, 16u + 2u) << "the ticks and two dotted lines";
}

TEST(LumoAbsorcion, TheEdgeModelNeedsTheLorentzianShape) {
    AlphaWindow a;
    // A shape other than 1 opens ParamElliot on Option2. The refusal then draws nothing.
    a.w.ws.Tipo_Pico = 2;
    a.w.prompter().expect_form("ParamElliot", [](Form& f) {
        EXPECT_TRUE(f.control("Option2").value) << "opens with the present shape";
        f.click("Command2");
    });
    a.w.prompter().expect_message(
        "AVISO",
        "El frente de absorción tipo Elliot-Toyozawa se calcula con la forma Lorentziana: "
        "elegirla en \"Parámetros del cálculo\" (Forma del excitón). No se ha dibujado nada.");
    const std::size_t before = test::dots(a.window.Graf_Alpha()).size();
    ASSERT_TRUE(a.window.choose_menu("Elliot"));
    EXPECT_EQ(test::dots(a.window.Graf_Alpha()).size(), before);

    // Lorentzian, the example's parameters: five light-blue dots over the curve.
    a.w.prompter().expect_form("ParamElliot", [](Form& f) {
        f.click("Option1");
        f.type("Text_EEx", "1.99");
        f.type("Text_Ryd", ".01");
        f.type("Text_GEx", ".002");
        f.type("Text_GCont", ".004");
        f.type("Text_Indice", "2.5");
        f.type("Text_CElliot", "1000");
        f.click("Command1");
    });
    ASSERT_TRUE(a.window.choose_menu("Elliot"));
    a.w.prompter().verify();
    // Five new dots, one per point of the fixture's spectrum.
    EXPECT_EQ(test::dots(a.window.Graf_Alpha()).size(), before + 5);
    // Expected gap 2.0, equal to the 1.99 typed in Text_EEx plus the .01 in Text_Ryd.
    EXPECT_FLOAT_EQ(a.w.ws.Ener_Gap, 2.0f);
    EXPECT_GT(a.w.ws.Alfa_Calculada(1), 0);

    // Γc 0: the box is named, nothing computed.
    a.w.prompter().expect_form("ParamElliot", [](Form& f) {
        f.type("Text_GEx", ".002");
        // A continuum width of 0 is refused with the name of its box, and nothing is computed.
        f.type("Text_GCont", "0");
        f.click("Command1");
    });
    a.w.prompter().expect_message(
        "AVISO",
        "El valor de \"Anchura del continuo\" debe ser mayor que 0: escribirlo en \"Parámetros "
        "del cálculo\".");
    ASSERT_TRUE(a.window.choose_menu("Elliot"));
    a.w.prompter().verify();
}

}  // namespace
}  // namespace lumo
