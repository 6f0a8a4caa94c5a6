// The main window's ways out: the clipboard, the print window, the plotter page, plot export
// and the derivative window, driven through the menus with the scripted prompter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/number_text.h"
#include "operations/derivative.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/test_data.h"
#include "ui/Derivada.h"
#include "ui/Imprimir.h"
#include "ui/Lumo.h"
#include "ui/messages.h"

namespace lumo {
namespace {

using test::dots;
using test::MainWindow;
using test::text_strings;

using test::data;

// Fills the workspace directly, without drawing; points are indexed from 1 to n.
void set_spectrum(MainWindow& w, int n, double lon1, double lon2, float value) {
    w.ws.Num_Puntos = n;
    w.ws.Lon1 = lon1;
    w.ws.Lon2 = lon2;
    for (int i = 1; i <= n; ++i) w.ws.Espectro(i) = value;
}

// A double scan of n points on the simulated HP-IB instrument, through the menus.
void double_scan(MainWindow& w, int n) {
    // The helper answers NPuntos with the point count, then chooses Option2 in TipoLumo for the
    // double spectrum type, then the HP-IB card, then Lanzar with its start message.
    w.prompter().expect_form("NPuntos", [n](Form& f) {
        f.type("Text1", std::to_string(n));
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_NumeroPuntos"));
    w.prompter().expect_form("TipoLumo", [](Form& f) {
        f.click("Option2");
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Tipo_Espectro"));
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    w.prompter().expect_message("  ", "Pulsar el botón para iniciar el barrido");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    // The timer is offered one tick more than there are points and must report n run, and "Barrido
    // terminado" must have come by then.
    ASSERT_EQ(w.timer().ticks(n + 1), n);
    w.prompter().verify();
}

TEST(Salida, CopyPutsTheSpectrumOnTheClipboardAsTwoColumns) {
    MainWindow w;
    set_spectrum(w, 500, 400, 800, 0);
    w.ws.Espectro(1) = 1.5f;
    w.ws.Espectro(2) = 2;
    ASSERT_TRUE(w.lumo.choose_menu("Fichero_Copiar"));
    const std::string& text = w.fake.clipboard.contents;
    EXPECT_EQ(text, w.ws.Portapapeles_Texto);
    // rfind(…, 0) == 0 checks for a prefix: 500 points over 400..800 are 0.8 nm apart, so the rows
    // read 400, 400.8 and 401.6, each row being wavelength, tab, value, CRLF.
    EXPECT_EQ(text.rfind("  400\t 1.5\r\n 400.8\t 2\r\n 401.6\t 0\r\n", 0), 0u);
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
}

TEST(Salida, APrintIsTheWindowImprimirOnOnePageAndAFailureIsSaid) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Imprimir_Impresora"));
    EXPECT_EQ(w.fake.printer.printed, (std::vector<std::string>{"Imprimir"}));
    EXPECT_TRUE(w.prompter().log().empty());

    // Once fail_with is set, the printer and the plotter both fail with the same message, and
    // neither attempt adds to printed or pages.
    w.fake.printer.fail_with = "la impresora no responde";
    w.prompter().expect_message("MENSAJE DE ERROR",
                                "No se ha podido imprimir: la impresora no responde");
    ASSERT_TRUE(w.lumo.choose_menu("Imprimir_Impresora"));
    w.prompter().expect_message("MENSAJE DE ERROR",
                                "No se ha podido imprimir: la impresora no responde");
    ASSERT_TRUE(w.lumo.choose_menu("Imprimir_Plotter"));
    EXPECT_EQ(w.fake.printer.printed.size(), 1u);
    EXPECT_TRUE(w.fake.printer.pages.empty());
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
}

TEST(Salida, APageThatWentToAPdfSaysWhere) {
    MainWindow w;
    w.prompter().expect_message("INFORMACION",
                                "No hay ninguna impresora instalada. La página se ha guardado "
                                "en /home/u/Documentos/Lumo/Imprimir-20240514-100509.pdf");
    // A result with no error text and a file path is reported as a page saved to that PDF, and the
    // call returns true.
    EXPECT_TRUE(
        report_print(w.ws, w.prompter(),
                     PrintResult{{}, "/home/u/Documentos/Lumo/Imprimir-20240514-100509.pdf"}));
}

TEST(Salida, ThePrintWindowShowsTheTracesOfADoubleScanUntilTheSpectrumChanges) {
    MainWindow w;
    double_scan(w, 500);
    {
        Imprimir page(w.ws);
        page.load();
        EXPECT_EQ(page.caption, "Imprimir");
        EXPECT_EQ(page.state, WindowState::Maximized);
        // After a double scan, the page shows 1000 dots with the two traces interleaved: dot 0 is
        // Traza1(1) and dot 1 is Traza2(1), each at 50 × value.
        const auto d = dots(page.Graf_Imprimir());
        ASSERT_EQ(d.size(), 1000u);
        EXPECT_DOUBLE_EQ(d[0].y, 50 * static_cast<double>(w.ws.Traza1(1)));
        EXPECT_DOUBLE_EQ(d[1].y, 50 * static_cast<double>(w.ws.Traza2(1)));
        EXPECT_EQ(d[0].color, rgb(0, 0, 0));
        EXPECT_EQ(page.Graf_Imprimir().background(), rgb(255, 255, 255));
        const auto numbers = text_strings(page.surface());
        ASSERT_EQ(numbers.size(), 12u);
        EXPECT_EQ(numbers[0], " 0");  // the start-up range 0..500
        EXPECT_EQ(numbers[6], " 100");
        EXPECT_EQ(page.control("Label1").caption, "Longitud de onda (nm)");
        EXPECT_EQ(page.control("Label2").caption, "I(U.A.)");
    }
    ASSERT_TRUE(w.lumo.choose_menu("Imprimir_Impresora"));
    EXPECT_EQ(w.fake.printer.printed, (std::vector<std::string>{"Imprimir"}));

    // "Cargar" brings another spectrum: the print shows it alone.
    w.ws.Estado_Salvado = kSaved;
    w.prompter().expect_file(data("asc_500_110s.ASC"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    Imprimir page(w.ws);
    page.load();
    const auto d = dots(page.Graf_Imprimir());
    // The loaded spectrum replaces both traces: only its 500 dots are left.
    ASSERT_EQ(d.size(), 500u);
    EXPECT_DOUBLE_EQ(d[4].y, 50 * static_cast<double>(w.ws.Espectro(5)));
}

TEST(Salida, EachPlotterCommandIsAPageOfItsOwn) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Imprimir_Plotter"));
    ASSERT_TRUE(w.lumo.choose_menu("Imprimir_Plotter"));
    ASSERT_EQ(w.fake.printer.pages.size(), 2u);
    // Each plotter command gives a separate page of 20 lines, and nothing goes through printed.
    for (const auto& page : w.fake.printer.pages) EXPECT_EQ(page.lines.size(), 20u);
    EXPECT_TRUE(w.fake.printer.printed.empty());
}

TEST(Salida, ExportAsksForAFileAndWritesOnlyTheKnownFormats) {
    MainWindow w;
    const auto& menu = w.lumo.menu_item("Menu_Fichero").children;
    ASSERT_GE(menu.size(), 5u);
    EXPECT_EQ(menu[3].name, "Menu_Fichero_Imprimir");
    EXPECT_EQ(menu[4].name, "Fichero_Exportar");
    EXPECT_EQ(menu[4].caption, "Exportar gráfica...");

    // The upper-case .PNG is accepted, so the extension check ignores case; the default filter
    // index 2 is the PNG entry.
    w.prompter().expect_file("/datos/espectro.PNG");
    ASSERT_TRUE(w.lumo.choose_menu("Fichero_Exportar"));
    const FileRequest& r = w.prompter().file_requests().back();
    EXPECT_TRUE(r.save);
    EXPECT_TRUE(r.overwrite_prompt);
    EXPECT_EQ(r.title, "Seleccionar directorio y escribir el nombre del fichero");
    EXPECT_EQ(r.filter,
              "Todos los ficheros(*.*)|*.*|Imagen PNG(*.png)|*.png|Gráfico SVG(*.svg)|*.svg|"
              "Documento PDF(*.pdf)|*.pdf");
    EXPECT_EQ(r.filter_index, 2);
    ASSERT_EQ(w.fake.printer.exported.size(), 1u);
    // The export records the form whose plot it takes ("Lumo") and the path.
    EXPECT_EQ(w.fake.printer.exported[0].first, "Lumo");
    EXPECT_EQ(w.fake.printer.exported[0].second, "/datos/espectro.PNG");

    w.prompter().expect_file("/datos/x.txt");
    w.prompter().expect_message("AVISO",
                                "La gráfica se exporta como imagen PNG, gráfico SVG o documento "
                                "PDF: el nombre del fichero debe terminar en .png, .svg o .pdf");
    // A name without .png, .svg or .pdf gets the message; that refusal and the cancel that follows
    // export nothing, so the count stays at 1.
    ASSERT_TRUE(w.lumo.choose_menu("Fichero_Exportar"));
    w.prompter().expect_file(std::nullopt);
    ASSERT_TRUE(w.lumo.choose_menu("Fichero_Exportar"));
    EXPECT_EQ(w.fake.printer.exported.size(), 1u);

    // A failing printer turns the export into the error message with its reason.
    w.fake.printer.fail_with = "disco lleno";
    w.prompter().expect_file("/datos/g.svg");
    w.prompter().expect_message("MENSAJE DE ERROR",
                                "No se ha podido exportar la gráfica: disco lleno");
    ASSERT_TRUE(w.lumo.choose_menu("Fichero_Exportar"));
}

// --- the derivative window -----------------------------------------------------------------

// "Cálculo" > "Derivada" with `act` playing the user's part in the window.
void derivative(MainWindow& w, const std::function<void(Derivada&)>& act) {
    // The closure runs while the prompter shows the form and must close it with Deri_Cerrar;
    // dynamic_cast on a reference throws std::bad_cast if the form shown is not a Derivada.
    w.prompter().expect_form("Derivada", [&](Form& f) {
        auto& window = dynamic_cast<Derivada&>(f);
        act(window);
        EXPECT_TRUE(window.choose_menu("Deri_Cerrar"));
    });
    ASSERT_TRUE(w.lumo.choose_menu("Calc_deriv"));
    w.prompter().verify();
}

TEST(Derivada, OpensMaximisedWithItsPlotNumbersAndTitles) {
    MainWindow w;
    set_spectrum(w, 500, 400, 900, 0);
    // Values rise by 0.5 per point and the points are (900 − 400) / 500 = 1 nm apart, so every
    // slope is 0.5, and the axis runs from +0.5 to −0.5 in eight steps of 0.125.
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = 0.5f * static_cast<float>(i - 1);
    derivative(w, [&](Derivada& d) {
        EXPECT_EQ(d.caption, "Derivada numérica del espectro");
        EXPECT_EQ(d.state, WindowState::Maximized);
        EXPECT_EQ(d.back, rgb(224, 224, 224));
        EXPECT_EQ(d.control("Graf_Derivada").pointer, MousePointer::Crosshair);
        EXPECT_EQ(d.Graf_Derivada().background(), rgb(255, 255, 224));
        EXPECT_EQ(d.control("Label3").caption, "Longitud de onda (nm)");
        EXPECT_EQ(d.control("Label1").caption + d.control("Label2").caption, "d I / dλ");
        EXPECT_EQ(d.control("Label2").font, std::nullopt);  // the window's font
        EXPECT_EQ(d.menu_item("Deri_Fichero").caption, "Fichero");
        EXPECT_EQ(d.menu_item("Deri_Exportar").caption, "Exportar gráfica...");
        EXPECT_EQ(d.menu_item("Deri_Cerrar").caption, "Cerrar");
        EXPECT_EQ(
            text_strings(d.surface()),
            // Rounded to one number of decimals for the whole axis, never cut (.375, not .37).
            (std::vector<std::string>{" 400", " 500", " 600", " 700", " 800", " 900", " .500",
                                      " .375", " .250", " .125", " 0", "-.125", "-.250", "-.375",
                                      "-.500"}));
        const auto pts = dots(d.Graf_Derivada());
        ASSERT_EQ(pts.size(), 500u);
        for (const auto& p : pts) {
            ASSERT_EQ(p.y, 500);  // the slope 0.5 is the scale: the top edge
            ASSERT_EQ(p.width, 2);
            ASSERT_EQ(p.color, rgb(0, 0, 0));
        }
        // Dots are placed by point index: the last of 500 sits at x = 499.
        EXPECT_DOUBLE_EQ(pts[499].x, 499);
        // 4 + 4 ticks on the x edges, 8 + 8 on the y edges, and the zero line.
        EXPECT_EQ(test::lines(d.Graf_Derivada()).size(), 25u);
        EXPECT_EQ(d.Graf_Derivada().draw_width(), 1);
    });
}

TEST(Derivada, ASymmetricScaleFromTheLargerMagnitude) {
    MainWindow w;
    // The derivative state is filled by hand, so load() only scales and draws, with no spectrum to
    // differentiate.
    DerivativeState state;
    w.ws.Num_Puntos = 3;
    w.ws.Lon1 = 400;
    w.ws.Lon2 = 800;
    state.Deri_Espectro(1) = 0.01f;
    state.Deri_Espectro(2) = -0.02f;
    state.Deri_Max = 0.01;
    state.Deri_Min = -0.02f;
    Derivada d(w.ws, w.prompter(), w.fake.printer, state);
    d.load();
    const auto numbers = text_strings(d.surface());
    // The first six labels are the wavelengths. The scale takes the larger magnitude, |−0.02| over
    // 0.01, so it runs ±0.02 in steps of 0.005, and Deri_Max is raised to 0.02.
    EXPECT_EQ(std::vector<std::string>(numbers.begin() + 6, numbers.end()),
              (std::vector<std::string>{" .020", " .015", " .010", " .005", " 0", "-.005", "-.010",
                                        "-.015", "-.020"}));
    EXPECT_FLOAT_EQ(static_cast<float>(d.derivative().Deri_Max), 0.02f);
    const auto pts = dots(d.Graf_Derivada());
    // Zero lies at y = 250 and the half-height 250 stands for 0.02, so 0.01 maps to 250 + 250 ×
    // 0.01 / 0.02 = 375 and −0.02 maps to 0.
    EXPECT_NEAR(pts[0].y, 375, 1e-3);
    EXPECT_NEAR(pts[1].y, 0, 1e-3);  // the most negative point touches the bottom edge

    state.Deri_Max = 1000;
    state.Deri_Min = -1000;
    Derivada big(w.ws, w.prompter(), w.fake.printer, state);
    big.load();
    const auto whole = text_strings(big.surface());
    // A scale of ±1000 needs no decimals: the labels step by 250 from 1000 to −1000.
    EXPECT_EQ(whole[6], " 1000");
    EXPECT_EQ(whole[7], " 750");
    EXPECT_EQ(whole[14], "-1000");

    state.Deri_Max = 2e-5;
    state.Deri_Min = 0;
    Derivada tiny(w.ws, w.prompter(), w.fake.printer, state);
    tiny.load();
    // A maximum this small is written in exponent form.
    EXPECT_EQ(text_strings(tiny.surface())[6], " 2E-05");
}

TEST(Derivada, ReadOutGivesTheWavelengthAndTheDerivativeUnderThePointer) {
    // For any point count, the read-out depends only on the pointer: x = 500 is the right edge
    // (Lon2 = 800), and x = 250 is 400 + 250 / 500 × 400 = 600.
    for (int n : {500, 1000, 7}) {
        MainWindow w;
        set_spectrum(w, n, 400, 800, 0);
        // The pattern i % 3 keeps the slopes from being zero, so Deri_Max is not 0 and the top
        // edge reads a real value.
        for (int i = 1; i <= n; ++i) w.ws.Espectro(i) = static_cast<float>(i % 3);
        derivative(w, [&](Derivada& d) {
            ASSERT_TRUE(d.mouse_down("Graf_Derivada", MouseEvent{1, 0, 500, 250}));
            EXPECT_EQ(d.control("DeriPuntX").text, " 800") << n;
            EXPECT_EQ(d.control("DeriPuntY").text, " 0") << n;
            // y = 250 is the zero line and y = 500 is the top edge, which reads Deri_Max; buttons
            // 1 and 2 both move the read-out.
            ASSERT_TRUE(d.mouse_down("Graf_Derivada", MouseEvent{2, 0, 250, 500}));
            EXPECT_EQ(d.control("DeriPuntX").text, " 600") << n;
            EXPECT_EQ(d.control("DeriPuntY").text,
                      number_text(static_cast<float>(d.derivative().Deri_Max)))
                << n;
        });
    }
}

TEST(Derivada, AFlatSpectrumLiesOnTheZeroLineWithoutAMessage) {
    MainWindow w;
    set_spectrum(w, 500, 400, 800, 3);
    derivative(w, [&](Derivada& d) {
        const auto pts = dots(d.Graf_Derivada());
        ASSERT_EQ(pts.size(), 500u);
        // Every slope is 0, so each dot sits on the zero line, every y label reads 0, and no
        // message comes.
        for (const auto& p : pts) ASSERT_EQ(p.y, 250);
        const auto numbers = text_strings(d.surface());
        for (std::size_t i = 6; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], " 0");
        d.mouse_down("Graf_Derivada", MouseEvent{1, 0, 100, 400});
        EXPECT_EQ(d.control("DeriPuntY").text, " 0");
    });
}

TEST(Derivada, RefusalsAndFailuresOpenNoWindow) {
    struct Case {
        const char* what;
        int n;
        double lon1, lon2;
        float value;
        const char* title;
        const char* text;
    };
    // One point leaves nothing to differentiate, and lon1 == lon2 leaves no range; each gives its
    // AVISO and nothing else, as the log size checks.
    const Case cases[] = {
        {"one point", 1, 400, 800, 7, "AVISO", kDerivadaUnPunto},
        {"empty range", 500, 632.8, 632.8, 2, "AVISO", kDerivadaRangoVacio},
    };
    for (const auto& c : cases) {
        MainWindow w;
        set_spectrum(w, c.n, c.lon1, c.lon2, c.value);
        w.prompter().expect_message(c.title, c.text);
        ASSERT_TRUE(w.lumo.choose_menu("Calc_deriv")) << c.what;
        w.prompter().verify();
        EXPECT_EQ(w.prompter().log().size(), 1u) << c.what;
    }
    // A slope beyond a 32-bit float: the error report of the main window, and no window.
    MainWindow w;
    // Five points over 1e-6 nm are 2e-7 nm apart; steps of 3e38 over that spacing far exceed a
    // float's maximum (about 3.4e38), so the main window reports run error 6 and opens no window.
    set_spectrum(w, 5, 400, 400.000001, 0);
    w.ws.Espectro(2) = 3e38f;
    w.ws.Espectro(4) = 3e38f;
    w.ws.Espectro(5) = 3e38f;
    w.prompter().expect_message("MENSAJE DE ERROR",
                                file_error_message(RunError(6), main_window_error_table()));
    ASSERT_TRUE(w.lumo.choose_menu("Calc_deriv"));
    w.prompter().verify();
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
}

TEST(Derivada, WhileAZoomIsInForceShowsTheSpectrumsOwnRange) {
    MainWindow w;
    set_spectrum(w, 500, 450, 550, 0);
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = 0.5f * static_cast<float>(i - 1);
    // While a zoom is in force, the derivative uses the saved 400..900 nm range rather than
    // 450..550; with points 1 nm apart, the slope is 0.5 again.
    w.ws.Lon1_Guardada = 400;
    w.ws.Lon2_Guardada = 900;
    w.ws.zoom_in_force = true;
    derivative(w, [&](Derivada& d) {
        const auto numbers = text_strings(d.surface());
        EXPECT_EQ(numbers[0], " 400");
        EXPECT_EQ(numbers[5], " 900");
        EXPECT_EQ(numbers[6], " .500");
        d.mouse_down("Graf_Derivada", MouseEvent{1, 0, 500, 250});
        EXPECT_EQ(d.control("DeriPuntX").text, " 900");
    });
}

TEST(Derivada, ExportsItsPlot) {
    MainWindow w;
    set_spectrum(w, 500, 400, 800, 1);
    derivative(w, [&](Derivada& d) {
        w.prompter().expect_file("/datos/derivada.pdf");
        ASSERT_TRUE(d.choose_menu("Deri_Exportar"));
    });
    // The export happened inside the window and is checked after it closed: the form's name
    // "Derivada" and the path.
    ASSERT_EQ(w.fake.printer.exported.size(), 1u);
    EXPECT_EQ(w.fake.printer.exported[0].first, "Derivada");
    EXPECT_EQ(w.fake.printer.exported[0].second, "/datos/derivada.pdf");
}

}  // namespace
}  // namespace lumo
