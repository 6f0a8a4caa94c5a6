// The cell pressure as the user works it: "Cálculo" > "Calcular presión", the lines marked
// on the main plot with LambdaRubi and LambdaNeon, the window Calcpres beside the main
// window, its table, its .PRE files, its scales and its plot.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "files/file_errors.h"
#include "files/file_io.h"
#include "files/number_text.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Calcpres.h"

namespace lumo {
namespace {

using test::MainWindow;

const std::string kMarcar =
    "Marcar, usando los botones que aparecen en la pantalla, las longitudes de onda del neon y "
    "del pico del rubí";

// A spectrum on 690..740 nm, so that a click at x = 10 (λ - 690) reads λ.
MainWindow& with_spectrum(MainWindow& w) {
    test::show_spectrum(w, 500, 690, 740, 1);
    return w;
}

// A click on the plot where the line at `lon` is, then the button that takes it.
void mark(MainWindow& w, double lon, const char* button) {
    ASSERT_TRUE(w.lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, 10 * (lon - 690), 250}));
    ASSERT_TRUE(w.lumo.click(button));
}

void neon_mode(MainWindow& w) {
    w.prompter().expect_message("AVISO", kMarcar);
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Neon"));
}

Calcpres& shown(MainWindow& w) {
    Calcpres* c = w.lumo.calcpres();
    EXPECT_NE(c, nullptr);
    return *c;
}

std::string text(Calcpres& c, const char* box) { return c.control(box).text; }

// Mode 2: the wavelength typed, then the focus on the pressure box.
std::string spectrometer_pressure(Calcpres& c, const std::string& lambda) {
    c.type("Text_Rubi", lambda);
    EXPECT_TRUE(c.get_focus("Text_Presion"));
    return text(c, "Text_Presion");
}

TEST(LumoPresion, NeonReferenceMarksBothLinesThenOpensCalcpresBeside) {
    MainWindow w;
    with_spectrum(w);
    neon_mode(w);
    EXPECT_TRUE(w.lumo.control("Bot_Rubi").visible);
    EXPECT_TRUE(w.lumo.control("Bot_Neon").visible);
    mark(w, 698, "Bot_Rubi");
    mark(w, 696.225, "Bot_Rubi");  // marked again before the neon: the second counts
    EXPECT_EQ(w.lumo.calcpres(), nullptr);
    mark(w, 703.24, "Bot_Neon");
    EXPECT_FALSE(w.lumo.control("Bot_Rubi").visible);
    EXPECT_FALSE(w.lumo.control("Bot_Neon").visible);
    ASSERT_EQ(w.prompter().modeless_forms.size(), 1u);
    Calcpres& c = shown(w);
    EXPECT_EQ(c.caption, "Cálculo de la presión");
    EXPECT_EQ(text(c, "Text_Rubi"), " 696.225");
    EXPECT_EQ(text(c, "Text_Neon"), " 703.24");
    EXPECT_EQ(text(c, "Text_Presion"), " 50");
    EXPECT_EQ(text(c, "Text_FacPresMembra"), " 3.25");
    EXPECT_EQ(text(c, "Text_NPresion"), " 1");
    EXPECT_EQ(c.control("LabPresMembra").caption, "Presión membrana (mV)");
    EXPECT_EQ(c.control("Lab_Escala").caption,
              "Del laboratorio; λ0 = 694.4 nm; sin corrección de temperatura");
    // Three marker lines across the plot, where the lines were marked.
    const auto marks = test::lines(w.canvas());
    ASSERT_GE(marks.size(), 3u);
    const double xs[] = {80, 62.25, 132.4};
    for (int i = 0; i < 3; ++i) {
        const LineItem& l = marks[marks.size() - 3 + static_cast<std::size_t>(i)];
        EXPECT_NEAR(l.x1, xs[i], 1e-9);
        EXPECT_NEAR(l.x2, xs[i], 1e-9);
        EXPECT_EQ(l.y1, 0);
        EXPECT_EQ(l.y2, 500);
    }
}

TEST(LumoPresion, RubyEightPointEightFourNanometresBelowNeonReadsZero) {
    MainWindow w;
    with_spectrum(w);
    neon_mode(w);
    mark(w, 703.24, "Bot_Neon");
    mark(w, 694.40, "Bot_Rubi");
    EXPECT_LT(std::fabs(w.ws.Presion), 1e-9);
    EXPECT_LT(std::fabs(text_value(text(shown(w), "Text_Presion"))), 1e-9);
}

TEST(LumoPresion, SpectrometerWavelengthGivesThePressureWhenTheBoxGetsTheFocus) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    EXPECT_EQ(w.lumo.control("Bot_Rubi").visible, false);
    Calcpres& c = shown(w);
    EXPECT_FALSE(c.control("Label2").visible);
    EXPECT_FALSE(c.control("Text_Neon").visible);
    EXPECT_EQ(text(c, "Text_Rubi"), "");
    EXPECT_EQ(text(c, "Text_Presion"), "");
    struct Case {
        const char *lambda, *box;
        float presion;  // what Presion holds afterwards
    };
    const Case cases[] = {
        {"694.38", " 0", 0},
        {"690", "-117.6055", -117.6055f},
        // No positive wavelength: the box is left empty and Presion kept.
        {"", "", -117.6055f},
        {"-5", "", -117.6055f},
        {"nada", "", -117.6055f},
        {"695.38 nm", " 27.5521", 27.5521f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lambda);
        EXPECT_EQ(spectrometer_pressure(c, k.lambda), k.box);
        EXPECT_NEAR(w.ws.Presion, k.presion, 1e-4);
    }
}

TEST(LumoPresion, AcumularStoresBarAndKbarAndRefusesWhatCannotBeStored) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres& c = shown(w);
    spectrometer_pressure(c, "696.38");
    c.type("Text_PresMembra", "325");
    ASSERT_TRUE(c.click("Command1"));
    EXPECT_EQ(w.ws.Pres_Membrana(1), 100);
    EXPECT_EQ(w.ws.Presion_Medida(1), 55.36954f);
    EXPECT_EQ(c.control("LabPresMembra").caption, "Presión membrana (Bar)");
    EXPECT_EQ(text(c, "Text_PresMembra"), " 100");
    EXPECT_EQ(w.ws.Num_Medida, 2);
    EXPECT_EQ(text(c, "Text_NPresion"), " 2");

    const std::string factor_msg =
        "El factor de presión de membrana debe ser un número distinto de cero (mV/bar). No se "
        "ha acumulado la medida.";
    for (const char* factor : {"", "0", "abc", " -0"}) {
        SCOPED_TRACE(factor);
        c.type("Text_FacPresMembra", factor);
        w.prompter().expect_message("AVISO", factor_msg);
        ASSERT_TRUE(c.click("Command1"));
        EXPECT_EQ(w.ws.Num_Medida, 2);
        EXPECT_FALSE(w.ws.Pres_Membrana(2));
    }
    EXPECT_EQ(w.ws.Factor_Pres_Membrana, 3.25f);  // the box's factor is never stored

    c.type("Text_FacPresMembra", " 3.25");
    w.ws.Num_Medida = 100;
    ASSERT_TRUE(c.click("Command1"));  // the 100th fills the last slot
    EXPECT_EQ(w.ws.Num_Medida, 101);
    w.prompter().expect_message(
        "AVISO",
        "La tabla de medidas está llena: tiene 100 medidas. Sálvela; para empezar otra, cargue "
        "un fichero .PRE o reinicie el programa.");
    ASSERT_TRUE(c.click("Command1"));  // the 101st
    EXPECT_EQ(w.ws.Num_Medida, 101);
}

TEST(LumoPresion, SalvarAndCargarThroughTheWindowsMenu) {
    test::TempFolder dir;
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres& c = shown(w);
    const char* mv[] = {"325", "650", "162.5"};
    const char* kbar[] = {"50", "100.5", "12.25"};
    for (int i = 0; i < 3; ++i) {
        c.type("Text_PresMembra", mv[i]);
        c.type("Text_Presion", kbar[i]);  // as the user may type it
        ASSERT_TRUE(c.click("Command1"));
    }
    w.prompter().expect_file(dir.at("medidas.PRE"));
    ASSERT_TRUE(c.choose_menu("Pres_Salvar"));
    EXPECT_EQ(read_file(dir.at("medidas.PRE")),
              "1,100,50\r\n2,200,100.5\r\n3,50,12.25\r\n4,,0\r\n");
    const FileRequest& save = w.prompter().file_requests().back();
    EXPECT_TRUE(save.save);
    EXPECT_TRUE(save.overwrite_prompt);
    EXPECT_EQ(save.title, "Seleccionar directorio y escribir el nombre del fichero");
    EXPECT_EQ(save.filter, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.PRE)|*.PRE");
    EXPECT_EQ(save.filter_index, 2);
    EXPECT_EQ(w.ws.Fichero_Datos, dir.at("medidas.PRE"));
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);

    // Cancel: nothing happens. A bad file: the message, nothing changed.
    w.prompter().expect_file(std::nullopt);
    ASSERT_TRUE(c.choose_menu("Pres_Cargar"));
    { std::ofstream(dir.at("malo.PRE"), std::ios::binary) << "1,1,1\r\n101,2,2\r\n"; }
    w.prompter().expect_file(dir.at("malo.PRE"));
    w.prompter().expect_message("MENSAJE DE ERROR",
                                file_error_message(RunError(9), main_window_error_table()) +
                                    "\nFichero: malo.PRE, línea 2");
    ASSERT_TRUE(c.choose_menu("Pres_Cargar"));
    EXPECT_EQ(w.ws.Num_Medida, 4);
    EXPECT_EQ(w.ws.Presion_Medida(1), 50);

    w.ws.Num_Medida = 9;
    w.prompter().expect_file(dir.at("medidas.PRE"));
    ASSERT_TRUE(c.choose_menu("Pres_Cargar"));
    EXPECT_FALSE(w.prompter().file_requests().back().save);
    EXPECT_EQ(w.prompter().file_requests().back().title, "Seleccionar el fichero de datos");
    EXPECT_EQ(w.ws.Num_Medida, 4);
    EXPECT_EQ(text(c, "Text_NPresion"), " 4");
}

TEST(LumoPresion, NewLinesMarkedWhileTheWindowIsOpenAreWhatAcumularStores) {
    MainWindow w;
    with_spectrum(w);
    // The window first opened for the spectrometer: no neon row.
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres& c = shown(w);
    c.type("Text_PresMembra", "650");
    neon_mode(w);
    mark(w, 696.225, "Bot_Rubi");
    mark(w, 703.24, "Bot_Neon");
    EXPECT_EQ(&shown(w), &c);  // the same window, not loaded again
    EXPECT_TRUE(c.control("Text_Neon").visible);
    EXPECT_EQ(text(c, "Text_Presion"), " 50");
    neon_mode(w);
    mark(w, 697.15, "Bot_Rubi");  // (697.15 - 703.24 + 8.84) / 0.0365 = 75.34247
    mark(w, 703.24, "Bot_Neon");
    EXPECT_EQ(text(c, "Text_Rubi"), " 697.15");
    EXPECT_EQ(text(c, "Text_Presion"), " 75.34247");
    EXPECT_EQ(text(c, "Text_PresMembra"), "650");  // what the user typed stays
    ASSERT_TRUE(c.click("Command1"));
    EXPECT_EQ(w.ws.Presion_Medida(1), 75.34247f);
    EXPECT_EQ(w.ws.Pres_Membrana(1), 200);
}

TEST(LumoPresion, ScaleZeroAndTemperatureRecomputeAtOnceAndTheScaleLasts) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres& c = shown(w);
    EXPECT_TRUE(c.menu_item("Escala_Laboratorio").checked());
    EXPECT_EQ(spectrometer_pressure(c, "699.38"), " 140.4357");
    ASSERT_TRUE(c.choose_menu("Escala_Dewaele"));
    EXPECT_EQ(text(c, "Text_Presion"), " 142.6177");
    EXPECT_FALSE(c.menu_item("Escala_Laboratorio").checked());
    EXPECT_TRUE(c.menu_item("Escala_Dewaele").checked());
    c.type("Text_Temperatura", "77");
    ASSERT_TRUE(c.lose_focus("Text_Temperatura"));
    EXPECT_EQ(text(c, "Text_Presion"), " 168.7964");
    EXPECT_EQ(c.control("Lab_Escala").caption, "Dewaele et al. 2008; λ0 = 694.38 nm; T = 77 K");
    c.type("Text_Temperatura", "1000");
    w.prompter().expect_message(
        "AVISO",
        "La temperatura debe estar entre 0 y 900 K. Se calcula sin corrección de "
        "temperatura.");
    ASSERT_TRUE(c.lose_focus("Text_Temperatura"));
    EXPECT_EQ(text(c, "Text_Presion"), " 142.6177");
    c.type("Text_Temperatura", "");
    ASSERT_TRUE(c.lose_focus("Text_Temperatura"));

    // "Tomar λ0": the ruby measured outside the cell becomes the zero.
    ASSERT_TRUE(c.click("Bot_Lambda0"));
    EXPECT_EQ(text(c, "Text_Lambda0"), "699.38");
    EXPECT_EQ(text(c, "Text_Presion"), " 0");
    EXPECT_EQ(spectrometer_pressure(c, "700.38"), " 27.62249");  // Dewaele from 699.38
    c.type("Text_Lambda0", "-3");
    w.prompter().expect_message(
        "AVISO", "λ0 debe ser una longitud de onda positiva (nm). Se usa el cero del laboratorio.");
    ASSERT_TRUE(c.lose_focus("Text_Lambda0"));
    EXPECT_EQ(c.control("Lab_Escala").caption,
              "Dewaele et al. 2008; λ0 = 694.38 nm; sin corrección de temperatura");

    // Closed and opened again: the scale stays, the boxes start empty.
    ASSERT_TRUE(c.choose_menu("Pres_Cerrar"));
    EXPECT_EQ(w.lumo.calcpres(), nullptr);
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres& again = shown(w);
    EXPECT_NE(&again, &c);
    EXPECT_TRUE(again.menu_item("Escala_Dewaele").checked());
    EXPECT_EQ(text(again, "Text_Lambda0"), "");
    EXPECT_EQ(spectrometer_pressure(again, "699.38"), " 142.6177");
}

// λ0, the temperature, the mode and the scale are kept in the configuration file: the window
// opens again with them after Cerrar and after the program is started again, and the file's
// three numbers stay as they were. The window opens beside the main window's plot.
TEST(LumoPresion, ZeroTemperatureModeAndScaleComeBackInTheNextSession) {
    test::TempFolder folder;
    const std::string ini = folder.at("lumo.ini");
    std::string caption, pressure;
    {
        std::ofstream(ini, std::ios::binary) << "12.5\r\n3\r\n.1\r\n";
        MainWindow w(ini);
        ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
        Calcpres& c = shown(w);
        EXPECT_EQ(c.beside_form, &w.lumo);
        EXPECT_EQ(c.beside_control, "Graf_Espectro");
        ASSERT_TRUE(c.choose_menu("Escala_Mao"));
        c.type("Text_Lambda0", "694.25");
        ASSERT_TRUE(c.lose_focus("Text_Lambda0"));
        c.type("Text_Temperatura", "77");
        ASSERT_TRUE(c.lose_focus("Text_Temperatura"));
        caption = c.control("Lab_Escala").caption;
        pressure = spectrometer_pressure(c, "699.38");
        ASSERT_TRUE(c.choose_menu("Pres_Cerrar"));
        ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
        Calcpres& again = shown(w);
        EXPECT_EQ(text(again, "Text_Lambda0"), " 694.25");
        EXPECT_EQ(text(again, "Text_Temperatura"), " 77");
        EXPECT_EQ(again.control("Lab_Escala").caption, caption);
        EXPECT_EQ(spectrometer_pressure(again, "699.38"), pressure);
    }
    // The next session: the same window, the same pressure, before anything is typed.
    MainWindow w(ini);
    EXPECT_EQ(w.ws.Modo_Presion, 2);
    EXPECT_EQ(w.ws.Tiempo_Fijo, 12.5);
    EXPECT_EQ(w.ws.Factor_Barrido, 3);
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres& c = shown(w);
    EXPECT_TRUE(c.menu_item("Escala_Mao").checked());
    EXPECT_EQ(text(c, "Text_Lambda0"), " 694.25");
    EXPECT_EQ(text(c, "Text_Temperatura"), " 77");
    EXPECT_EQ(c.control("Lab_Escala").caption, caption);
    EXPECT_EQ(spectrometer_pressure(c, "699.38"), pressure);
    // Emptied boxes are kept empty.
    c.type("Text_Lambda0", "");
    ASSERT_TRUE(c.lose_focus("Text_Lambda0"));
    c.type("Text_Temperatura", "");
    ASSERT_TRUE(c.lose_focus("Text_Temperatura"));
    MainWindow next(ini);
    ASSERT_TRUE(next.lumo.choose_menu("Pres_Ocean"));
    EXPECT_EQ(text(shown(next), "Text_Lambda0"), "");
    EXPECT_EQ(text(shown(next), "Text_Temperatura"), "");
    EXPECT_TRUE(shown(next).menu_item("Escala_Mao").checked());
    EXPECT_EQ(read_file(ini).substr(0, 13), "12.5\r\n3\r\n.1\r\n");
}

// A configuration file that cannot be written costs nothing but the next session's values:
// the window works as before and says nothing.
TEST(LumoPresion, AConfigurationThatCannotBeWrittenKeepsTheSettingsForTheSession) {
    test::TempFolder folder;
    std::ofstream(folder.at("fichero")) << "x";  // a file where the folder would have to be
    MainWindow w(folder.at("fichero") + "/lumo.ini");
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres& c = shown(w);
    c.type("Text_Lambda0", "694.25");
    ASSERT_TRUE(c.lose_focus("Text_Lambda0"));
    ASSERT_TRUE(c.choose_menu("Pres_Cerrar"));
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    EXPECT_EQ(text(shown(w), "Text_Lambda0"), " 694.25");
    w.prompter().verify();
}

TEST(LumoPresion, MostrarGraficaOpensThePlotOfTheTable) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres& c = shown(w);
    w.ws.Pres_Membrana(1) = 75;
    w.ws.Presion_Medida(1) = 125;
    w.ws.Num_Medida = 2;
    w.prompter().expect_form("Pres", [](Form& f) {
        const auto d = test::dots(*f.control("Graf_Pres").canvas);
        ASSERT_EQ(d.size(), 2u);
        EXPECT_DOUBLE_EQ(d[0].x, 50);
        EXPECT_DOUBLE_EQ(d[0].y, 50);
        f.click("Command2");
    });
    ASSERT_TRUE(c.choose_menu("Pres_Mostar"));
}

}  // namespace
}  // namespace lumo
