/*
 * Checks what the main window shows and keeps before and after its first commands: the start
 * values of the workspace globals, the window and its empty plot, the configuration file, the menu
 * captions, the toolbar column, the plot read-out and drawing, leaving, and error reporting. Each
 * test builds its own MainWindow, so no state passes between tests. Questions and forms are
 * scripted on the prompter with expect_message, expect_form or expect_file before the command that
 * raises them, and verify afterwards checks what came. Drawn output is read back from the canvas
 * as dots and lines.
 */
#include "ui/Lumo.h"

#include <gtest/gtest.h>

#include "support/display.h"
#include "support/main_window.h"

namespace lumo {
namespace {

using test::dots;
using test::lines;
using test::MainWindow;
using test::text_strings;

// One global and its expected start value, whatever its numeric type.
struct Value {
    // Any numeric global is turned into a double, so ints, floats and doubles fit one table. The
    // comparison is exact, which works here because every expected value, 3.25 included, is
    // exactly representable.
    template <class T>
    Value(const char* n, T a, double e) : name(n), actual(static_cast<double>(a)), expected(e) {}
    const char* name;
    double actual, expected;
};

TEST(LumoStartUp, SetsEveryGlobalToItsStartValue) {
    MainWindow w;
    const Workspace& ws = w.ws;
    const Value values[] = {
        {"Num_Puntos", ws.Num_Puntos, 500},
        {"Lon1", ws.Lon1, 0},
        {"Lon2", ws.Lon2, 500},
        {"Estado_Salvado", ws.Estado_Salvado, 2},
        {"Estado_Barrido", ws.Estado_Barrido, 0},
        {"Modo_Espectro", ws.Modo_Espectro, 1},
        {"Signo_Detector", ws.Signo_Detector, 1},
        {"Factor_Amplificador", ws.Factor_Amplificador, 1},
        {"Modo_Seleccion", ws.Modo_Seleccion, 1},
        {"Modo_Presion", ws.Modo_Presion, 1},
        {"Num_Medida", ws.Num_Medida, 1},
        {"Factor_Pres_Membrana", ws.Factor_Pres_Membrana, 3.25},
        {"Tipo_Detector", ws.Tipo_Detector, 0},
        {"Duracion", ws.Duracion, 0},
        {"Intervalo_Reloj", static_cast<double>(ws.Intervalo_Reloj), 0},
        {"Punto_Actual", ws.Punto_Actual, 0},
        {"Lon1_Aux", ws.Lon1_Aux, 0},
        {"Lon_Izq", ws.Lon_Izq, 0},
        {"Lon_Der", ws.Lon_Der, 0},
        {"Izquierda_Marcada", ws.Izquierda_Marcada, 0},
        {"Derecha_Marcada", ws.Derecha_Marcada, 0},
        {"Punto_Izq", ws.Punto_Izq, 0},
        {"Punto_Der", ws.Punto_Der, 0},
        {"Puntos_Ampliados", ws.Puntos_Ampliados, 0},
        {"Indice_Refraccion", ws.Indice_Refraccion, 0},
        {"Grosor", ws.Grosor, 0},
        {"Ener_Min", ws.Ener_Min, 0},
        {"Ener_Max", ws.Ener_Max, 0},
        {"Alfa_Max", ws.Alfa_Max, 0},
        {"Alfa_Inicio", ws.Alfa_Inicio, 0},
        {"Alfa_Fin", ws.Alfa_Fin, 0},
        {"Tipo_Pico", ws.Tipo_Pico, 0},
        {"Pico_Energia", ws.Pico_Energia, 0},
        {"Pico_Anchura", ws.Pico_Anchura, 0},
        {"Tiempo_Fijo (no file)", ws.Tiempo_Fijo, 0},
        {"Factor_Barrido (no file)", ws.Factor_Barrido, 0},
        {"Intervalo_Fijo (no file)", ws.Intervalo_Fijo, 0},
        {"Espectro(1)", ws.Espectro(1), 0},
        {"Espectro(5000)", ws.Espectro(5000), 0},
        {"RegistroX(1)", ws.RegistroX(1), 0},
    };
    // Each failure names its global, so one wrong start value does not hide the others.
    for (const auto& v : values) EXPECT_EQ(v.actual, v.expected) << v.name;
    EXPECT_TRUE(ws.Fichero_Datos.empty());
    EXPECT_TRUE(ws.Titulo_Mensaje.empty());
    EXPECT_TRUE(ws.Portapapeles_Texto.empty());
    EXPECT_FALSE(ws.Lon1_RegX.has_value());
    // Slots 0 to 20 start empty except slot 12, which is the only one filled at start-up and is
    // checked on its own below.
    for (int k = 0; k <= 20; ++k) {
        if (k != 12) {
            EXPECT_EQ(ws.Datos_Info(k), "") << "slot " << k;
        }
    }
    EXPECT_EQ(ws.Datos_Info(12), "14/05/2024 (10:05:09)");
}

TEST(LumoStartUp, ShowsTheWindowAsAUserFindsIt) {
    MainWindow w;
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros");
    EXPECT_EQ(w.lumo.state, WindowState::Maximized);
    for (const char* b : {"Bot_Acumula", "Bot_Izquierda", "Bot_Derecha", "Bot_Rubi", "Bot_Neon"})
        EXPECT_FALSE(w.lumo.control(b).visible) << b;
    for (const char* b : {"PuntX", "PuntY", "Label1", "Label2", "Graf_Espectro"})
        EXPECT_TRUE(w.lumo.control(b).visible) << b;
    EXPECT_EQ(w.lumo.control("Label2").caption, "I(U.A.)");
    EXPECT_EQ(w.lumo.control("Label1").caption, "Longitud de onda (nm)");
    EXPECT_EQ(w.lumo.control("Graf_Espectro").pointer, MousePointer::Crosshair);
    // The empty plot: light blue, the white grid, no dots.
    EXPECT_EQ(w.canvas().background(), palette(9));
    // The empty grid is eight lines with no dots; the redraw and Borrar tests below expect the
    // same count.
    EXPECT_EQ(lines(w.canvas()).size(), 8u);
    EXPECT_TRUE(dots(w.canvas()).empty());
    // The axis numbers printed on the window.
    EXPECT_EQ(text_strings(w.lumo.surface()),
              (std::vector<std::string>{" 0", " 100", " 200", " 300", " 400", " 500", " 100", " 80",
                                        " 60", " 40", " 20", " 0"}));
    // The scan timer is off with its design interval.
    EXPECT_FALSE(w.timer().enabled());
    // The timer interval starts at 50 even though Intervalo_Reloj is 0, and the timer stays off
    // until a scan is launched.
    EXPECT_EQ(w.timer().interval(), 50);
    // Start-up asks nothing: not one message, form or file request was logged.
    EXPECT_TRUE(w.prompter().log().empty());
}

TEST(LumoStartUp, ReadsTheConfigurationFile) {
    // LUMO_TEST_DATA is the test data folder. Without a file these three values start at 0, as the
    // start-up test shows.
    MainWindow w(std::string(LUMO_TEST_DATA) + "/lumo_ini_valid.ini");
    EXPECT_EQ(w.ws.Tiempo_Fijo, 12.5);
    EXPECT_EQ(w.ws.Factor_Barrido, 3);
    // Intervalo_Fijo is compared with a float literal, because 0.25 read into a float is exact.
    EXPECT_EQ(w.ws.Intervalo_Fijo, 0.25f);
}

TEST(LumoMenu, HoldsEveryMenuWithItsExactCaptions) {
    MainWindow w;
    std::vector<std::string> top;
    // The ninth menu, Calibración, comes after the eight whose letters the keyboard tests check.
    for (const auto& m : w.lumo.menu()) top.push_back(m.caption);
    EXPECT_EQ(top,
              (std::vector<std::string>{"Fichero", "Edición", "Detección", "Barrido", "Gráfica",
                                        "Registros", "Muestra", "Cálculo", "Calibración"}));
    struct Caption {
        const char* name;
        const char* caption;
    };
    // Captions are compared exactly, trailing and doubled spaces included, so trimming or retyping
    // one fails the test.
    const Caption captions[] = {
        {"Menu_Ajuste", "Ajuste del tiempo "},
        {"Restablecer_Escala", "Restablecer  escala eje X"},
        {"Grafica_Interpolar", "Interpolar "},
        {"Absorcion_Limites", "Límites "},
        {"Salvar_RegistroY", "RegistroY"},
        {"Salvar_RegistroX", "Registro X"},
        {"Menu_Comprobacion", "Comprobación intervalo de reloj"},
        {"Ver_presion", "Ver grafica presión"},
        {"Pres_Neon", "Con referencia de neon"},
        {"Fichero_Copiar", "Copiar en portapapeles"},
        {"Muestra_Acum_Max", "Acumular Máximos"},
        {"Calib_Neon", "Calibrar con lámpara de neón"},
        {"Calib_Aplicar", "Aplicar al espectro en pantalla"},
        {"Calib_Quitar", "Quitar la calibración"},
    };
    for (const auto& c : captions) EXPECT_EQ(w.lumo.menu_item(c.name).caption, c.caption) << c.name;
}

TEST(LumoMenu, PlotCommandsAndSalirWork) {
    MainWindow w;
    for (const char* name :
         {"Menu_Borrar", "Menu_Dibujar", "Menu_Intensificar", "Menu_Fichero_Salir"})
        EXPECT_TRUE(w.lumo.menu_item(name).enabled) << name;
}

TEST(LumoToolbar, EachPictureButtonRunsItsMenuCommand) {
    MainWindow w;
    const char* pairs[][2] = {{"SSCommand2", "Menu_Fichero_Salvar"},
                              {"SSCommand1", "Menu_Fichero_Cargar"},
                              {"SSCommand3", "Menu_Condiciones"},
                              {"SSCommand4", "Menu_Lanzar"},
                              {"SSCommand5", "Menu_Detener"}};
    // In this order down the column, each clear of the one above it.
    int free_from = 960;
    for (const auto& p : pairs) {
        const Control& b = w.lumo.control(p[0]);
        EXPECT_GE(b.place.top, free_from) << p[0];
        free_from = b.place.top + b.place.height;
        // A picture button is enabled exactly when its menu item is, so the toolbar can never
        // offer a command the menu refuses.
        EXPECT_EQ(b.enabled, w.lumo.menu_item(p[1]).enabled) << p[0];
    }
}

TEST(LumoPlot, MouseDownFillsTheReadOut) {
    MainWindow w;
    struct Case {
        double x, y;
        const char* puntx;
        const char* punty;
    };
    // The cases fit an X read-out equal to x and a Y read-out of y divided by 50: 500 gives 10 and
    // 75 gives 1.5. Each is printed with a leading space.
    const Case cases[] = {{500, 500, " 500", " 10"}, {0, 0, " 0", " 0"}, {250, 75, " 250", " 1.5"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(w.lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, c.x, c.y}));
        EXPECT_EQ(w.lumo.control("PuntX").text, c.puntx);
        EXPECT_EQ(w.lumo.control("PuntY").text, c.punty);
    }
}

TEST(LumoPlot, RedrawAndIntensifyDrawOverWhatIsShown) {
    MainWindow w;
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = 2.5f;
    w.lumo.choose_menu("Menu_Dibujar");
    // Drawing twice gives 1000 dots, not 500, because Dibujar draws over what is shown instead of
    // clearing it first.
    w.lumo.choose_menu("Menu_Dibujar");
    auto d = dots(w.canvas());
    ASSERT_EQ(d.size(), 1000u);
    EXPECT_EQ(d[0].x, 0);
    // Point i is drawn at x = i - 1, and 2.5 lands at y 125, which is the same factor of 50 as the
    // read-out.
    EXPECT_EQ(d[0].y, 125);
    EXPECT_EQ(d[499].x, 499);
    EXPECT_EQ(d[999].width, 1);
    w.lumo.choose_menu("Menu_Intensificar");
    d = dots(w.canvas());
    // Intensificar adds another 500 dots at width 2, then puts the canvas width and the mouse
    // pointer back to their defaults.
    ASSERT_EQ(d.size(), 1500u);
    EXPECT_EQ(d[1000].width, 2);
    EXPECT_EQ(w.canvas().draw_width(), 1);
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
    // Borrar erases back to the empty grid while no scan runs.
    w.lumo.choose_menu("Menu_Borrar");
    EXPECT_TRUE(dots(w.canvas()).empty());
    EXPECT_EQ(lines(w.canvas()).size(), 8u);
}

TEST(LumoPlot, BorrarDuringAScanAddsTheCurrentDotInstead) {
    MainWindow w;
    w.ws.Estado_Barrido = 1;
    w.ws.Punto_Actual = 3;
    w.ws.Espectro(3) = 4;
    w.lumo.choose_menu("Menu_Borrar");
    ASSERT_EQ(dots(w.canvas()).size(), 1u);
    // Point 3 goes to x 2, and its value 4 goes to y 200 (4 times 50). It is the only dot, because
    // Borrar cleared nothing while the scan state is 1.
    EXPECT_EQ(dots(w.canvas())[0].x, 2);
    EXPECT_EQ(dots(w.canvas())[0].y, 200);
}

TEST(LumoSalir, AsksOnlyForAFinishedUnsavedSpectrum) {
    struct Case {
        const char* what;
        double estado_salvado, estado_barrido;
        const char*
            answer;  // button pressed in Aviso1; nullptr: not shown; "frame": closed by frame
        bool quits;
    };
    const Case cases[] = {
        {"saved: ends without a question", 2, 0, nullptr, true},
        {"unsaved, Detener la operacion en curso", 1, 0, "Command1", false},
        {"unsaved, Continuar sin salvar", 1, 0, "Command2", true},
        {"unsaved, Aviso1 closed by its frame", 1, 0, "frame", false},
        {"scan running: ends at once", 2, 1, nullptr, true},
    };
    for (const auto& c : cases) {
        // Both ways out, the menu and the window's close button, must behave alike in every case.
        for (bool by_close_button : {false, true}) {
            MainWindow w;
            // By the case names, 1 means unsaved and 2 means saved. Aviso1 is shown only for an
            // unsaved spectrum with no scan running.
            w.ws.Estado_Salvado = c.estado_salvado;
            w.ws.Estado_Barrido = c.estado_barrido;
            // Whatever the answer, leaving must not touch the spectrum's values.
            w.ws.Espectro(1) = 7;
            if (c.answer) {
                const std::string answer = c.answer;
                w.prompter().expect_form("Aviso1", [answer](Form& f) {
                    EXPECT_EQ(f.caption, "Aviso");
                    EXPECT_EQ(f.control("Label1").caption,
                              "No se ha salvado el espectro en pantalla");
                    EXPECT_EQ(f.control("Command2").caption, "Continuar sin salvar");
                    EXPECT_EQ(f.control("Command1").caption, "Detener la operación en curso");
                    // Closing Aviso1 by its frame counts as Detener: the program does not quit.
                    if (answer == "frame")
                        f.request_close();
                    else
                        f.click(answer);
                });
            }
            if (by_close_button)
                w.lumo.request_close();
            else
                w.lumo.choose_menu("Menu_Fichero_Salir");
            EXPECT_EQ(w.fake.app.quitted, c.quits) << c.what;
            // Quitting the application and closing the window must always agree.
            EXPECT_EQ(w.lumo.is_closed(), c.quits) << c.what;
            EXPECT_EQ(w.ws.Espectro(1), 7) << c.what;
            w.prompter().verify();
        }
    }
}

TEST(LumoSalir, ContinuarSinSalvarLeavesTheSpectrumUnprotected) {
    MainWindow w;
    w.ws.Estado_Salvado = 1;
    w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command2"); });
    w.lumo.choose_menu("Menu_Fichero_Salir");
    // Continuar sets the state to 2, the value for which Salir, in the test above, ends without
    // asking.
    EXPECT_EQ(w.ws.Estado_Salvado, 2);
}

TEST(LumoErrors, ARunTimeErrorInAHandlerIsReportedNotThrown) {
    MainWindow w;
    // Espectro(5000) is valid, as the start-up test shows, so 5001 points walks one element past
    // the end.
    w.ws.Num_Puntos = 5001;  // beyond the arrays: subscript out of range
    w.prompter().expect_message("MENSAJE DE ERROR", "Error  9: Subíndice fuera del intervalo");
    // The error comes back as a message box, not an exception. The pointer is put back to the
    // default, and the message title is left in Titulo_Mensaje.
    EXPECT_NO_THROW(w.lumo.choose_menu("Menu_Dibujar"));
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
    EXPECT_EQ(w.ws.Titulo_Mensaje, "MENSAJE DE ERROR");
}

}  // namespace
}  // namespace lumo
