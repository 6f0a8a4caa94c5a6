// Limits and zoom on the main plot, driven through the menus, the buttons Izquierda and
// Derecha and the Cero dialog, with the scripted prompter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "grafica_helpers.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using namespace test;

TEST(Ampliar, ZoomsOnTheMarkedLimits) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    // Point i holds i/100, so each dot drawn after the zoom can be traced back to its index; for
    // example, point 63 holds 0.63.
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = static_cast<float>(i) / 100;

    // Either answer to the message goes on.
    w.prompter().expect_message(kAviso, kAmpliar, Answer::Cancel);
    // Ampliar_Escala shows both limit buttons and puts the selection mode at 2, where the buttons
    // mark the zoom limits.
    ASSERT_TRUE(w.lumo.choose_menu("Ampliar_Escala"));
    EXPECT_TRUE(w.lumo.control("Bot_Izquierda").visible);
    EXPECT_TRUE(w.lumo.control("Bot_Derecha").visible);
    EXPECT_EQ(w.ws.Modo_Seleccion, 2);

    // The left limit by a click on the plot: 62.5 user units read 450 nm.
    ASSERT_TRUE(w.lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, 62.5, 100}));
    ASSERT_TRUE(w.lumo.click("Bot_Izquierda"));
    // The plot spans 500 user units over 400..800 nm, so x 62.5 reads 400 + 62.5 * 400 / 500 =
    // 450.
    EXPECT_EQ(w.ws.Lon_Sel_Izq, 450);
    ASSERT_EQ(lines(w.canvas()).size(), 9u);  // the grid's eight ticks and the marker
    // The marker is the ninth line, drawn at the clicked x.
    EXPECT_EQ(lines(w.canvas())[8].x1, 62.5);
    EXPECT_EQ(lines(w.canvas())[8].y2, 500);
    EXPECT_TRUE(w.lumo.control("Bot_Izquierda").visible);  // until the other one is marked

    mark(w, "Bot_Derecha", "550");
    EXPECT_FALSE(w.lumo.control("Bot_Izquierda").visible);
    EXPECT_FALSE(w.lumo.control("Bot_Derecha").visible);
    // Marking the second limit applies the zoom at once and hides both buttons.
    EXPECT_EQ(w.ws.Lon1, 450);
    EXPECT_EQ(w.ws.Lon2, 550);
    // Each limit becomes a point index by truncation at 1.25 points per nm: (450 - 400) * 1.25 =
    // 62.5 gives 62, and (550 - 400) * 1.25 = 187.5 gives 187.
    EXPECT_EQ(w.ws.Punto_Izq, 62);
    EXPECT_EQ(w.ws.Punto_Der, 187);
    EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(450, 550));
    EXPECT_EQ(lines(w.canvas()).size(), 8u);  // cleared: the markers are gone
    const auto d = dots(w.canvas());
    // The window plots Punto_Der - Punto_Izq = 125 dots; d[1] sits at the left edge and carries
    // point 63's value of 0.63.
    ASSERT_EQ(d.size(), 125u);
    EXPECT_EQ(d[1].x, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(d[1].y), 63 * 0.5f);
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);

    // The read-out gives wavelengths on the zoomed axis.
    ASSERT_TRUE(w.lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, 250, 0}));
    // The zoomed axis keeps the 500-unit width: 450 + 250 * 100 / 500 = 500 nm.
    EXPECT_EQ(w.lumo.control("PuntX").text, " 500");
}

TEST(Restablecer, ReturnsToTheSpectrumsOwnRange) {
    struct Case {
        const char* what;
        std::function<void(MainWindow&)> before;
        double lon1, lon2;
    };
    // Each case ends in Restablecer_Escala and gives the range it must return to; only the loaded
    // file changes that range, to its own 300..700.
    const Case cases[] = {
        {"no zoom yet", [](MainWindow&) {}, 400, 800},
        {"a zoom in a zoom",
         [](MainWindow& w) {
             zoom(w, "450", "550");
             // A zoom inside a zoom still resets to the spectrum's 400..800, not to the first
             // window.
             zoom(w, "470", "480");
             ASSERT_EQ(w.ws.Lon1, 470);
         },
         400, 800},
        {"a load while zoomed",
         [](MainWindow& w) {
             zoom(w, "450", "550");
             w.prompter().expect_file(data("asc_500_110s.ASC"));
             w.lumo.choose_menu("Menu_Fichero_Cargar");
             EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(300, 700));
         },
         300, 700},
        {"a zoom while the limits are still being marked",
         [](MainWindow& w) {
             // Ampliar is chosen with no limit marked, and the reset must still bring mode 2 back
             // to 1.
             w.prompter().expect_message(kAviso, kAmpliar);
             w.lumo.choose_menu("Ampliar_Escala");
         },
         400, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        show_spectrum(w, 500, 400, 800, 1);
        c.before(w);
        ASSERT_TRUE(w.lumo.choose_menu("Restablecer_Escala"));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Lon1, c.lon1);
        EXPECT_EQ(w.ws.Lon2, c.lon2);
        EXPECT_EQ(w.ws.Modo_Seleccion, 1);
        EXPECT_FALSE(w.ws.zoom_in_force);
        EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(c.lon1, c.lon2));
        // After the reset, all 500 points are plotted again.
        EXPECT_EQ(dots(w.canvas()).size(), 500u);
        EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
    }
}

TEST(Ampliar, AZoomChangesOnlyTheView) {
    MainWindow w;
    // Every point is 2 here; the SumaX check below turns that into 4.
    show_spectrum(w, 500, 400, 800, 2);
    zoom(w, "450", "550");
    const fs::path file = test::scratch_folder() / "lumo_grafica_zoom.ASC";

    w.prompter().expect_file(file.string());
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
    std::istringstream saved(read_file(file.string()));
    std::string line;
    std::vector<std::string> head;
    for (int k = 0; k < 3 && std::getline(saved, line); ++k) head.push_back(line);
    // The saved header holds the point count and the spectrum's 400..800, not the zoomed 450..550;
    // getline leaves each line's CR.
    EXPECT_EQ(head, (std::vector<std::string>{"500\r", "400\r", "800\r"}));
    fs::remove(file);

    // The register takes the spectrum's range and matches it while the zoom stays.
    ASSERT_TRUE(w.lumo.choose_menu("CopiarEnX"));
    EXPECT_EQ(w.ws.Lon1_RegX, 400);
    EXPECT_EQ(w.ws.Lon2_RegX, 800);
    // The register's range equals the spectrum's, so no warning comes, and adding the copied 2s
    // gives 4 while the zoom stays in force.
    ASSERT_TRUE(w.lumo.choose_menu("SumaX"));  // no Aviso
    EXPECT_EQ(w.ws.Espectro(1), 4);
    EXPECT_EQ(w.ws.Lon1, 450);
    EXPECT_TRUE(w.ws.zoom_in_force);
}

// A partial zero shift of 0.5 on a spectrum of 1s over 400..800 nm.
TEST(PartialZeroShift, ChangesThePointsOfItsPartThatExist) {
    const struct {
        const char* menu;
        const char* message;
        const char* button;
        const char* wavelength;
        int first, last;  // the changed points; none when first > last
    } cases[] = {
        {"Desplaza_izquierda", kLimiteDerecho, "Bot_Derecha", "496", 1, 120},
        {"Desplaza_izquierda", kLimiteDerecho, "Bot_Derecha", "400", 1, 0},  // index 0
        {"Desplaza_izquierda", kLimiteDerecho, "Bot_Derecha", "900", 1, 500},
        {"Desplaza_Derecha", kLimiteIzquierdo, "Bot_Izquierda", "496", 120, 500},
        {"Desplaza_Derecha", kLimiteIzquierdo, "Bot_Izquierda", "400", 1, 500},
    };
    // At 1.25 points per nm, 496 nm is point 120. At 400 nm the index is 0, so a left shift
    // changes nothing and a right shift starts at point 1. At 900 nm the limit lies past the data
    // and stops at point 500.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " at " + c.wavelength);
        MainWindow w;
        show_spectrum(w, 500, 400, 800, 1);
        // Point 501 lies past the spectrum's 500 points and must stay 1, which shows that the
        // shift touches only existing points.
        w.ws.Espectro(501) = 1;
        w.prompter().expect_message(kAviso, c.message);
        ASSERT_TRUE(w.lumo.choose_menu(c.menu));
        // A left shift asks for its right limit and a right shift for its left one, so only the
        // matching button shows.
        const bool right_limit = std::string(c.button) == "Bot_Derecha";
        EXPECT_EQ(w.lumo.control("Bot_Derecha").visible, right_limit);
        EXPECT_EQ(w.lumo.control("Bot_Izquierda").visible, !right_limit);
        EXPECT_EQ(w.ws.Modo_Seleccion, 3);

        // The typed 0.5 moves each changed point from 1 to 0.5.
        w.prompter().expect_form("Cero", type_and("Text1", " .5"));
        mark(w, c.button, c.wavelength);
        w.prompter().verify();
        for (int i = 1; i <= 501; ++i) {
            const bool changed = i >= c.first && i <= c.last;
            ASSERT_EQ(w.ws.Espectro(i), changed ? 0.5f : 1.0f) << "point " << i;
        }
        EXPECT_FALSE(w.lumo.control(c.button).visible);
        EXPECT_EQ(w.ws.Modo_Seleccion, 1);
        EXPECT_EQ(w.ws.Izquierda_Marcada, 0);
        EXPECT_EQ(w.ws.Derecha_Marcada, 0);
        // The earlier 500 dots stay, and the changed spectrum is drawn over them.
        EXPECT_EQ(dots(w.canvas()).size(), 1000u);  // plotted over
    }
}

TEST(PartialZeroShift, AMarkOnAZoomedAxisNamesThePointThatLiesThere) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    zoom(w, "450", "550");
    w.prompter().expect_message(kAviso, kLimiteDerecho);
    w.lumo.choose_menu("Desplaza_izquierda");
    w.prompter().expect_form("Cero", type_and("Text1", ".5"));
    // On the zoomed 450..550 axis, 500 nm still names point (500 - 400) * 1.25 = 125, so point 125
    // changes and point 126 does not.
    mark(w, "Bot_Derecha", "500");
    EXPECT_EQ(w.ws.Espectro(125), 0.5f);
    EXPECT_EQ(w.ws.Espectro(126), 1);
    ASSERT_EQ(lines(w.canvas()).size(), 9u);
    // On the zoomed scale, 500 nm lies halfway, at x 250 of 500.
    EXPECT_EQ(lines(w.canvas())[8].x1, 250);  // the marker on the zoomed axis
}

TEST(PartialZeroShift, CancelLeavesItPendingAndManualDropsIt) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    w.prompter().expect_message(kAviso, kLimiteDerecho);
    w.lumo.choose_menu("Desplaza_izquierda");
    // Command2 closes Cero without applying, so the right limit stays marked and mode 3 stays
    // pending.
    w.prompter().expect_form("Cero", type_and("Text1", ".5", "Command2"));
    mark(w, "Bot_Derecha", "496");
    EXPECT_EQ(w.ws.Modo_Seleccion, 3);
    EXPECT_EQ(w.ws.Derecha_Marcada, 1);
    EXPECT_EQ(w.ws.Espectro(1), 1);

    w.prompter().expect_form("Cero", [](Form& f) {
        EXPECT_EQ(f.control("Text1").text, "");  // a new dialog every time
        f.type("Text1", ".5");
        f.click("Command1");
    });
    // Cero_Manual shifts every point and drops the pending partial shift along with its mark.
    ASSERT_TRUE(w.lumo.choose_menu("Cero_Manual"));
    for (int i = 1; i <= 500; ++i) ASSERT_EQ(w.ws.Espectro(i), 0.5f) << i;
    EXPECT_EQ(w.ws.Modo_Seleccion, 1);
    EXPECT_EQ(w.ws.Derecha_Marcada, 0);
}

TEST(LimitButtons, TheIdleModeMarksTheAbsorptionLimits) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    // The buttons are shown by hand while mode stays 1, where they set Lon_Izq and Lon_Der.
    w.lumo.control("Bot_Izquierda").visible = true;  // as "Límites " shows them
    w.lumo.control("Bot_Derecha").visible = true;
    mark(w, "Bot_Izquierda", "450");
    // A second left mark replaces the value; "460abc" reads as its leading number 460, and each
    // mark adds its own line, giving 8 grid lines plus 2.
    mark(w, "Bot_Izquierda", "460abc");
    EXPECT_EQ(w.ws.Lon_Izq, 460);
    EXPECT_EQ(lines(w.canvas()).size(), 10u);  // two markers
    EXPECT_TRUE(w.lumo.control("Bot_Izquierda").visible);
    mark(w, "Bot_Derecha", "");  // no number: 0 nm, left of the plot, no line
    EXPECT_EQ(w.ws.Lon_Der, 0);
    EXPECT_EQ(lines(w.canvas()).size(), 10u);
    // Once both limits are marked, both buttons hide and both flags go to -1.
    EXPECT_FALSE(w.lumo.control("Bot_Izquierda").visible);
    EXPECT_FALSE(w.lumo.control("Bot_Derecha").visible);
    EXPECT_EQ(w.ws.Izquierda_Marcada, -1);
    EXPECT_EQ(w.ws.Derecha_Marcada, -1);
    EXPECT_EQ(w.ws.Modo_Seleccion, 1);
}

TEST(Manual, WhileZoomedChangesNoPointAndKeepsTheZoomedAxis) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    zoom(w, "450", "550");
    w.prompter().expect_form("Cero", type_and("Text1", ".5"));
    ASSERT_TRUE(w.lumo.choose_menu("Cero_Manual"));
    // While zoomed, the manual shift leaves point 1 as it was and only returns the mode to 1.
    EXPECT_EQ(w.ws.Espectro(1), 1);
    EXPECT_EQ(w.ws.Modo_Seleccion, 1);
    EXPECT_EQ(w.ws.Lon1, 450);
    EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(450, 550));
}

TEST(EmptyRange, MarksNothingAndSaysSo) {
    MainWindow w;
    // Lon1 equals Lon2, so the range is empty.
    show_spectrum(w, 500, 400, 400, 1);
    w.prompter().expect_message(kAviso, kLimiteDerecho);
    w.lumo.choose_menu("Desplaza_izquierda");
    w.prompter().expect_message(kAviso, kRangoNulo);
    mark(w, "Bot_Derecha", "450");
    // The mark is refused with kRangoNulo: the button stays visible, nothing is marked and no line
    // is drawn.
    EXPECT_TRUE(w.lumo.control("Bot_Derecha").visible);
    EXPECT_EQ(w.ws.Derecha_Marcada, 0);
    EXPECT_EQ(lines(w.canvas()).size(), 8u);

    w.prompter().expect_message(kAviso, kAmpliar);
    w.lumo.choose_menu("Ampliar_Escala");
    mark(w, "Bot_Izquierda", "450");
    w.prompter().expect_message(kAviso, kRangoNulo);
    // Zoom limits on the empty range are refused the same way, so no zoom starts and Lon2 keeps
    // 400.
    mark(w, "Bot_Derecha", "550");
    w.prompter().verify();
    EXPECT_FALSE(w.ws.zoom_in_force);
    EXPECT_EQ(w.ws.Lon2, 400);
    EXPECT_EQ(lines(w.canvas()).size(), 8u);  // no marker line on an empty range
}

TEST(Interpolar, JoinsTheEndsOfTheZoomedWindow) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    // With no zoom, Interpolar only warns; point values are untouched whichever answer is given.
    w.prompter().expect_message(kAviso, kInterpolar, Answer::Cancel);
    ASSERT_TRUE(w.lumo.choose_menu("Grafica_Interpolar"));
    w.prompter().verify();

    // Chosen between "Ampliar" and its limits: the same message.
    w.prompter().expect_message(kAviso, kAmpliar);
    w.lumo.choose_menu("Ampliar_Escala");
    w.prompter().expect_message(kAviso, kInterpolar);
    ASSERT_TRUE(w.lumo.choose_menu("Grafica_Interpolar"));
    w.prompter().verify();
    // Point 100 is unchanged because no limits are marked yet.
    EXPECT_EQ(w.ws.Espectro(100), 1);

    mark(w, "Bot_Izquierda", "450");
    mark(w, "Bot_Derecha", "550");
    // The zoom 450..550 ends at points 62 and 187; with values 2 and 7 there, point 112 gets 2 +
    // (112 - 62) * 5 / 125 = 4, and point 188, outside, keeps 1.
    w.ws.Espectro(62) = 2;
    w.ws.Espectro(187) = 7;
    const auto before = dots(w.canvas()).size();
    ASSERT_TRUE(w.lumo.choose_menu("Grafica_Interpolar"));
    EXPECT_EQ(w.ws.Espectro(112), 4);
    EXPECT_EQ(w.ws.Espectro(188), 1);
    EXPECT_EQ(dots(w.canvas()).size(), before + 125);  // the zoomed window over
    // Interpolating leaves the selection mode at 2.
    EXPECT_EQ(w.ws.Modo_Seleccion, 2);

    // A pending partial operation: nothing, not even a message.
    w.prompter().expect_message(kAviso, kLimiteDerecho);
    // Multiplica_Izquierda leaves a partial operation waiting for its right limit.
    w.lumo.choose_menu("Multiplica_Izquierda");
    ASSERT_TRUE(w.lumo.choose_menu("Grafica_Interpolar"));
    EXPECT_TRUE(w.prompter().done());
}

TEST(EndOfZoom, WhateverSetsTheRangeEndsTheZoomFirst) {
    // Condiciones shows and keeps the spectrum's range, not the zoomed window.
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    zoom(w, "450", "550");
    // The dialog shows the spectrum's range; even closing it with Command2 ends the zoom and
    // restores the full axis.
    w.prompter().expect_form("Condicio", [](Form& f) {
        EXPECT_EQ(f.control("Text_Lon1").text, " 400");
        EXPECT_EQ(f.control("Text_Lon2").text, " 800");
        f.click("Command2");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Condiciones"));
    EXPECT_EQ(w.ws.Lon1, 400);
    EXPECT_FALSE(w.ws.zoom_in_force);
    EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(400, 800));

    // A register of another range taken back after Aviso.
    w.ws.Lon1_RegY = 300;
    w.ws.Lon2_RegY = 700;
    zoom(w, "450", "550");
    w.prompter().expect_form("Aviso", [](Form& f) { f.click("Command1"); });
    ASSERT_TRUE(w.lumo.choose_menu("CopiarDesdeY"));
    EXPECT_EQ(w.ws.Lon1, 300);
    EXPECT_EQ(w.ws.Lon2, 700);
    EXPECT_FALSE(w.ws.zoom_in_force);
    EXPECT_EQ(w.ws.Modo_Seleccion, 1);
    // The copied range has become the spectrum's own, so a reset stays at 300.
    w.lumo.choose_menu("Restablecer_Escala");
    EXPECT_EQ(w.ws.Lon1, 300);

    // Reversing the axis reverses the spectrum's range.
    zoom(w, "450", "550");
    // Reversing ends the zoom and swaps 300..700 to 700..300.
    ASSERT_TRUE(w.lumo.choose_menu("Menu_InvertirX"));
    EXPECT_EQ(w.ws.Lon1, 700);
    EXPECT_EQ(w.ws.Lon2, 300);
    EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(700, 300));

    // A scan.
    zoom(w, "650", "550");
    w.ws.Tipo_Detector = kDetectorPrueba;
    w.prompter().expect_message("  ", "Pulsar el botón para iniciar el barrido");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    // Launching the scan ends the zoom and brings back the spectrum's Lon1 of 700.
    EXPECT_EQ(w.ws.Lon1, 700);
    EXPECT_FALSE(w.ws.zoom_in_force);
    w.lumo.choose_menu("Menu_Detener");
}

}  // namespace
}  // namespace lumo
