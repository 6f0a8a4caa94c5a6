// Runs of "Acumular" driven through the "Muestra" menu, the main window's button and its
// dialogs, with the scripted prompter: interference maxima, the thickness, and peak tracking.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/display.h"
#include "support/main_window.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

using test::lines;
using test::MainWindow;

// Instruction shown after Num_Max for the maxima and thickness menus; `start` uses `kInfoPicos`
// only for "Acumula_Picos". The double space after "ratón," is part of the expected text, so the
// comparison is exact.
const std::string kInfoMaximos =
    "Marcar los máximos con el puntero del ratón,  pulsando el botón izquierdo, y acumular "
    "pulsando el botón que aparece en la pantalla";
const std::string kInfoPicos =
    "Marcar los máximos o picos con el puntero del ratón,  pulsando el botón izquierdo, y "
    "acumular pulsando el botón que aparece en la pantalla";
// Notice that ends a maxima or tracking run; a thickness run ends in Ind_frm and its result
// instead.
const std::string kFin = "Se han acumulado los máximos pedidos";

// Chooses `menu` and answers Num_Max with `count` and the instruction box with OK.
void start(MainWindow& w, const std::string& menu, const std::string& count) {
    // The prompter answers dialogs in the order they are scripted, so both answers are queued
    // before `choose_menu` opens them. `verify` then fails if either was never shown.
    w.prompter().expect_form("Num_Max", [count](Form& f) {
        EXPECT_EQ(f.control("Text_Num_Max").text, "");  // opens empty
        f.type("Text_Num_Max", count);
        f.click("Command1");
    });
    w.prompter().expect_message("INFORMACION", menu == "Acumula_Picos" ? kInfoPicos : kInfoMaximos);
    ASSERT_TRUE(w.lumo.choose_menu(menu));
    w.prompter().verify();
}

// Puts a point in the read-out boxes as the user may type it, and presses "Acumular".
bool press(MainWindow& w, const std::string& x, const std::string& y = " 5") {
    // The texts are typed as the read-out writes them, with a leading space (" 600", " 5"), so
    // "Acumular" must parse padded numbers. The result is false when the button is hidden, as
    // after the last press of a run.
    w.lumo.type("PuntX", x);
    w.lumo.type("PuntY", y);
    return w.lumo.click("Bot_Acumula");
}

// A press in peak tracking: Tempe_Form answered with `value`, or closed by its frame when
// there is none; the last press of a run is followed by the notice.
bool press_peak(MainWindow& w, const std::string& x, const std::string& y,
                std::optional<std::string> value, bool last = false) {
    // Expectations are queued before `press`, because the click itself opens Tempe_Form and, on
    // the last press, the notice after it.
    w.prompter().expect_form("Tempe_Form", [value](Form& f) {
        EXPECT_EQ(f.control("Text_Tempe").text, "");  // empty at every opening
        if (!value) return f.request_close();
        f.type("Text_Tempe", *value);
        f.click("Command1");
    });
    if (last) w.prompter().expect_message("AVISO", kFin);
    return press(w, x, y);
}

// The lines drawn on the plot after its grid of tick marks.
std::vector<LineItem> marks(MainWindow& w) {
    // Skips the first eight lines, taken as the grid, so every count of `marks` depends on the
    // grid drawing exactly eight.
    auto all = lines(w.canvas());
    return {all.begin() + 8, all.end()};
}

// Sets the wavelength span of the plot. With the expected positions, x = 500·(λ − Lon1)/(Lon2 −
// Lon1): 600 nm in 400–800 gives 250, and 694.2 nm in 690–700 gives 210.
void set_range(MainWindow& w, double lon1, double lon2) {
    w.ws.Lon1 = lon1;
    w.ws.Lon2 = lon2;
}

// "Muestra_Acum_Max" sets `Modo_Acumula` to 1 and `Indice_Acumula` to 1, the next slot to fill.
// After k stored maxima the caption reads "Máximo  k", and the press that reaches
// `Num_Max_Pedidos` shows the notice and hides the button.
TEST(MaximaRun, MarksEachPressAndEndsWithTheNotice) {
    MainWindow w;
    set_range(w, 400, 800);
    EXPECT_FALSE(w.lumo.control("Bot_Acumula").visible);
    start(w, "Muestra_Acum_Max", "3");
    const Control& boton = w.lumo.control("Bot_Acumula");
    EXPECT_TRUE(boton.visible);
    EXPECT_EQ(boton.caption, "Acumular");
    EXPECT_EQ(w.ws.Modo_Acumula, 1);
    EXPECT_EQ(w.ws.Num_Max_Pedidos, 3);
    EXPECT_EQ(w.ws.Grosor_Pedido, 0);
    EXPECT_EQ(w.ws.Indice_Acumula, 1);

    // The first maximum marked with the mouse: the read-out gives " 600" and " 5".
    w.lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, 250, 250});
    EXPECT_EQ(w.lumo.control("PuntX").text, " 600");
    EXPECT_EQ(w.lumo.control("PuntY").text, " 5");
    // This click uses the read-out filled by the mouse, not typed text.
    ASSERT_TRUE(w.lumo.click("Bot_Acumula"));
    EXPECT_EQ(w.ws.Lon_Maximos(1), 600);
    EXPECT_EQ(boton.caption, "Máximo  1");
    ASSERT_EQ(marks(w).size(), 1u);
    const LineItem tick = marks(w)[0];
    // The tick is a vertical 20-pixel segment hanging from the clicked point.
    EXPECT_EQ(tick.x1, 250);
    EXPECT_EQ(tick.y1, 250);
    EXPECT_EQ(tick.x2, 250);
    EXPECT_EQ(tick.y2, 270);
    EXPECT_EQ(tick.color, w.canvas().foreground());

    ASSERT_TRUE(press(w, " 620.5", " 2"));
    EXPECT_EQ(boton.caption, "Máximo  2");
    EXPECT_TRUE(boton.visible);
    w.prompter().expect_message("AVISO", kFin);
    ASSERT_TRUE(press(w, "640"));
    w.prompter().verify();
    EXPECT_EQ(boton.caption, "Máximo  3");
    EXPECT_FALSE(boton.visible);
    EXPECT_FALSE(w.lumo.click("Bot_Acumula"));  // hidden: the run is over
    EXPECT_EQ(w.ws.Lon_Maximos(2), 620.5f);
    EXPECT_EQ(w.ws.Lon_Maximos(3), 640);
    EXPECT_EQ(marks(w).size(), 3u);
    // `Titulo_Mensaje` keeps the title of the last message shown.
    EXPECT_EQ(w.ws.Titulo_Mensaje, "AVISO");
}

// An empty, zero, negative or fractional count below two all behave as a count of one: the first
// press stores and ends the run.
TEST(MaximaRun, ACountOfZeroOrOneEndsAtTheFirstPress) {
    for (const char* count : {"", "0", "-2", "1", "1.4"}) {
        MainWindow w;
        start(w, "Muestra_Acum_Max", count);
        w.prompter().expect_message("AVISO", kFin);
        ASSERT_TRUE(press(w, "600")) << count;
        w.prompter().verify();
        EXPECT_FALSE(w.lumo.control("Bot_Acumula").visible) << count;
        EXPECT_EQ(w.ws.Lon_Maximos(1), 600) << count;
    }
}

// 100 is the largest count accepted. After 99 presses the run is still open; the 100th fills slot
// 100 and ends it.
TEST(MaximaRun, ACountOfAHundredFillsTheWholeTable) {
    MainWindow w;
    start(w, "Muestra_Acum_Max", "100");
    for (int k = 1; k < 100; ++k) ASSERT_TRUE(press(w, std::to_string(400 + k)));
    EXPECT_EQ(w.lumo.control("Bot_Acumula").caption, "Máximo  99");
    w.prompter().expect_message("AVISO", kFin);
    ASSERT_TRUE(press(w, "500"));
    EXPECT_EQ(w.ws.Lon_Maximos(100), 500);
    EXPECT_FALSE(w.lumo.control("Bot_Acumula").visible);
}

// Starting again resets the index and caption but does not clear the table: slot 2 still holds 620
// from the first run.
TEST(MaximaRun, AnewStartRestartsTheCount) {
    MainWindow w;
    start(w, "Muestra_Acum_Max", "3");
    ASSERT_TRUE(press(w, "600"));
    ASSERT_TRUE(press(w, "620"));
    start(w, "Muestra_Acum_Max", "2");
    EXPECT_EQ(w.lumo.control("Bot_Acumula").caption, "Acumular");
    ASSERT_TRUE(press(w, "700"));
    EXPECT_EQ(w.lumo.control("Bot_Acumula").caption, "Máximo  1");
    EXPECT_EQ(w.ws.Lon_Maximos(1), 700);
    EXPECT_EQ(w.ws.Lon_Maximos(2), 620);
}

// With Lon1 equal to Lon2 no tick is drawn and no message appears, yet the value is stored and the
// index advances.
TEST(MaximaRun, AFlatRangeStoresThePressWithoutATick) {
    MainWindow w;
    set_range(w, 600, 600);
    start(w, "Muestra_Acum_Max", "2");
    ASSERT_TRUE(press(w, "600"));  // no message: the script fails on any
    EXPECT_EQ(w.ws.Lon_Maximos(1), 600);
    EXPECT_EQ(w.lumo.control("Bot_Acumula").caption, "Máximo  1");
    EXPECT_EQ(w.ws.Indice_Acumula, 2);
    EXPECT_TRUE(marks(w).empty());
}

// 1e39 is beyond float range, so the press reports error 6. Slot 1, preset to 555, is left
// untouched and the index does not move, so the next press fills the same slot.
TEST(MaximaRun, AValueTheTableCannotKeepIsReportedAndThePressChangesNothing) {
    MainWindow w;
    start(w, "Muestra_Acum_Max", "2");
    w.ws.Lon_Maximos(1) = 555;
    w.prompter().expect_message("MENSAJE DE ERROR", "Error  6: Desbordamiento");
    ASSERT_TRUE(press(w, "1e39"));
    w.prompter().verify();
    EXPECT_EQ(w.ws.Lon_Maximos(1), 555);
    EXPECT_EQ(w.ws.Indice_Acumula, 1);
    EXPECT_EQ(w.lumo.control("Bot_Acumula").caption, "Acumular");
    EXPECT_TRUE(marks(w).empty());
    ASSERT_TRUE(press(w, "600"));  // the run goes on
    EXPECT_EQ(w.ws.Lon_Maximos(1), 600);
}

// Any count over 100 keeps the dialog open and leaves `Num_Max_Pedidos` unchanged, even "1e400",
// which overflows a double.
TEST(NumMaxInARun, ARefusedCountKeepsTheOldOneAndTheDialogOpen) {
    for (const char* count : {"101", "40000", "1e400"}) {
        MainWindow w;
        w.ws.Num_Max_Pedidos = 5;
        // `w` is captured by reference so the callback can check the workspace while the dialog is
        // still open.
        w.prompter().expect_form("Num_Max", [count, &w](Form& f) {
            f.type("Text_Num_Max", count);
            f.click("Command1");  // refused with the AVISO below
            EXPECT_FALSE(f.is_closed()) << count;
            EXPECT_EQ(w.ws.Num_Max_Pedidos, 5) << count;
            f.request_close();  // the user gives up: the run starts with the old count
        });
        w.prompter().expect_message("AVISO",
                                    "El número de máximos a acumular no puede ser mayor que 100");
        w.prompter().expect_message("INFORMACION", kInfoMaximos);
        ASSERT_TRUE(w.lumo.choose_menu("Muestra_Acum_Max"));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Num_Max_Pedidos, 5) << count;
        EXPECT_TRUE(w.lumo.control("Bot_Acumula").visible) << count;
        EXPECT_EQ(w.ws.Indice_Acumula, 1) << count;
    }
}

// Thickness runs: the maxima marked in order, then the index typed in Ind_frm.
struct ThicknessCase {
    // Label printed with each failing expectation.
    const char* what;
    // Count typed into Num_Max; for a thickness run it is also how many presses come before
    // Ind_frm.
    const char* requested;
    // Pressed in order. The last press opens Ind_frm.
    std::vector<std::string> maxima;
    const char* indice;
    std::optional<float> grosor;  // nothing: Grosor keeps its value
    // Expected title and text of the message that follows Ind_frm.
    std::string title;
    std::string message;
    // Value `Indice_Refraccion` holds afterwards, even when the thickness is refused; an empty box
    // gives 0.
    double indice_refraccion;
};

TEST(ThicknessRun, EndsInIndFrmAndShowsTheResult) {
    const std::string kErr = "MENSAJE DE ERROR";
    // The thickness is λ̄²/(2·n·Δλ̄), in nm, shown in µm, where Δλ̄ is the mean absolute spacing.
    // Even fringes: 630²/(2·3.5·20) = 2835 nm. Uneven: 516²/(2·2·11) = 6051.27 nm. Marking
    // downwards gives the same result as upwards.
    const ThicknessCase cases[] = {
        {"even fringes",
         "4",
         {"600", "620", "640", "660"},
         "3.5",
         2.835f,
         "RESULTADO",
         "Grosor de la muestra:  2.835 micras\nGrosor por órdenes de interferencia: 2.838 ± 0.057 "
         "µm (4 máximos)",
         3.5},
        {"uneven fringes",
         "4",
         {"500", "510", "521", "533"},
         "2",
         6.051273f,
         "RESULTADO",
         "Grosor de la muestra:  6.051 micras\nGrosor por órdenes de interferencia: 6.045 ± 0.092 "
         "µm (4 máximos)",
         2},
        {"marked downwards",
         "4",
         {"660", "640", "620", "600"},
         "3.5",
         2.835f,
         "RESULTADO",
         "Grosor de la muestra:  2.835 micras\nGrosor por órdenes de interferencia: 2.838 ± 0.057 "
         "µm (4 máximos)",
         3.5},
        {"three fringes",
         "3",
         {" 633.2", " 621.9", " 611"},
         "2.6 ",
         6.703487f,
         "RESULTADO",
         "Grosor de la muestra:  6.703 micras\nGrosor por órdenes de interferencia: 6.70276 ± "
         "0.00067 µm (3 máximos)",
         2.6},
        {"one maximum",
         "1",
         {"600"},
         "3.5",
         {},
         kErr,
         "Error  11: Se necesitan al menos dos máximos para calcular el grosor",
         3.5},
        {"one point twice",
         "2",
         {"600", "600"},
         "3.5",
         {},
         kErr,
         "Error  11: División por cero: el espaciado medio entre los máximos es 0",
         3.5},
        {"no index",
         "2",
         {"600", "620"},
         "",
         {},
         kErr,
         "Error  11: División por cero: el índice de refracción es 0",
         0},
        {"negative index",
         "2",
         {"600", "620"},
         "-3.5",
         {},
         kErr,
         "Error  5: El índice de refracción debe ser mayor que 0",
         -3.5},
    };
    // `Grosor` is preset to 42 so the refused cases can show it untouched.
    for (const auto& c : cases) {
        MainWindow w;
        set_range(w, 400, 800);
        w.ws.Grosor = 42;
        start(w, "Muestra_Calc_Grosor", c.requested);
        // Only "Muestra_Calc_Grosor" sets `Grosor_Pedido`, which makes the last press open Ind_frm
        // instead of showing `kFin`.
        EXPECT_EQ(w.ws.Grosor_Pedido, 1);
        // The `i + 1 < size` bound presses all but the last maximum; with a single maximum nothing
        // is pressed here.
        for (std::size_t i = 0; i + 1 < c.maxima.size(); ++i) ASSERT_TRUE(press(w, c.maxima[i]));
        w.prompter().expect_form("Ind_frm", [&](Form& f) {
            EXPECT_EQ(f.caption, "Indice de refracción");
            EXPECT_EQ(f.control("Text_Indice").text, "");
            f.type("Text_Indice", c.indice);
            f.click("Command1");
        });
        w.prompter().expect_message(c.title, c.message);
        ASSERT_TRUE(press(w, c.maxima.back())) << c.what;
        w.prompter().verify();
        // `value_or(42)`: a refused case must leave the preset.
        EXPECT_FLOAT_EQ(w.ws.Grosor, c.grosor.value_or(42)) << c.what;
        EXPECT_EQ(w.ws.Indice_Refraccion, c.indice_refraccion) << c.what;
        EXPECT_EQ(w.ws.Titulo_Mensaje, c.title) << c.what;
        EXPECT_FALSE(w.lumo.control("Bot_Acumula").visible) << c.what;
    }
}

// Closing Ind_frm by its frame discards the typed 3.5. The run still ends, with no message, and
// neither the index nor the thickness changes.
TEST(ThicknessRun, IndFrmClosedByItsFrameComputesNothing) {
    MainWindow w;
    w.ws.Grosor = 42;
    w.ws.Indice_Refraccion = 1.5;
    start(w, "Muestra_Calc_Grosor", "2");
    ASSERT_TRUE(press(w, "600"));
    w.prompter().expect_form("Ind_frm", [](Form& f) {
        f.type("Text_Indice", "3.5");
        f.request_close();
    });
    ASSERT_TRUE(press(w, "620"));
    EXPECT_EQ(w.ws.Grosor, 42);
    EXPECT_EQ(w.ws.Indice_Refraccion, 1.5);
    EXPECT_FALSE(w.lumo.control("Bot_Acumula").visible);
}

// Choosing either other menu clears `Grosor_Pedido`, so a run after a thickness run ends with its
// own notice rather than Ind_frm.
TEST(ThicknessRun, TheNextRunsEndWithTheNoticeNotTheIndex) {
    MainWindow w;
    start(w, "Muestra_Calc_Grosor", "1");
    w.prompter().expect_form("Ind_frm", [](Form& f) { f.request_close(); });
    ASSERT_TRUE(press(w, "600"));
    w.prompter().verify();

    start(w, "Muestra_Acum_Max", "1");
    EXPECT_EQ(w.ws.Grosor_Pedido, 0);
    w.prompter().expect_message("AVISO", kFin);
    ASSERT_TRUE(press(w, "600"));
    w.prompter().verify();

    start(w, "Muestra_Calc_Grosor", "1");
    w.prompter().expect_form("Ind_frm", [](Form& f) { f.request_close(); });
    ASSERT_TRUE(press(w, "600"));
    start(w, "Acumula_Picos", "1");
    EXPECT_EQ(w.ws.Grosor_Pedido, 0);
    ASSERT_TRUE(press_peak(w, "694.2", "5.1", "300", true));
    w.prompter().verify();
}

// Tracking sets `Modo_Acumula` to 2. Each press stores the peak's position and height and the
// value from Tempe_Form in the `Sigue_` tables, and draws a tick, but leaves `Lon_Maximos` alone.
TEST(TrackingRun, StoresPeakAndValueForEachPress) {
    MainWindow w;
    set_range(w, 690, 700);
    start(w, "Acumula_Picos", "3");
    EXPECT_EQ(w.ws.Modo_Acumula, 2);
    ASSERT_TRUE(press_peak(w, " 694.2", " 5.1", "300"));
    EXPECT_EQ(w.lumo.control("Bot_Acumula").caption, "Máximo  1");
    // Tempe_Form closed by its frame: the entry takes the value accepted before.
    ASSERT_TRUE(press_peak(w, " 694", " 4.8", std::nullopt));
    // "200 K" is read as 200, so trailing text after the number is ignored.
    ASSERT_TRUE(press_peak(w, " 693.8", " 4.5", "200 K", true));
    w.prompter().verify();
    EXPECT_FALSE(w.lumo.control("Bot_Acumula").visible);
    const float expected[][3] = {{694.2f, 5.1f, 300}, {694, 4.8f, 300}, {693.8f, 4.5f, 200}};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(w.ws.Sigue_Lon(k), expected[k - 1][0]) << k;
        EXPECT_EQ(w.ws.Sigue_Int(k), expected[k - 1][1]) << k;
        EXPECT_EQ(w.ws.Sigue_Magnitud(k), expected[k - 1][2]) << k;
    }
    // `Valor_Magnitud` holds the last value accepted, which a frame-closed Tempe_Form reuses.
    EXPECT_EQ(w.ws.Valor_Magnitud, 200);
    EXPECT_EQ(w.ws.Lon_Maximos(1), 0);  // the maxima are left alone
    ASSERT_EQ(marks(w).size(), 3u);
    EXPECT_NEAR(marks(w)[0].x1, 210, 1e-9);
    EXPECT_NEAR(marks(w)[0].y1, 255, 1e-9);
}

// The height 1e40 overflows a float and is rejected before Tempe_Form would open: nothing is
// stored and the index stays at 1.
TEST(TrackingRun, AnOverflowingPeakIsReportedBeforeTheValueIsAsked) {
    MainWindow w;
    start(w, "Acumula_Picos", "2");
    w.prompter().expect_message("MENSAJE DE ERROR", "Error  6: Desbordamiento");
    ASSERT_TRUE(press(w, "694", "1e40"));  // no Tempe_Form
    w.prompter().verify();
    EXPECT_EQ(w.ws.Indice_Acumula, 1);
    EXPECT_EQ(w.ws.Sigue_Lon(1), 0);
}

}  // namespace
}  // namespace lumo
