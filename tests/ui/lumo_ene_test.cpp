// The energy window Lumo_ene: opening, scale, read-out, comparison files, printing.
#include "ui/Lumo_ene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/display.h"
#include "support/main_window.h"
#include "support/test_data.h"

namespace lumo {
namespace {

using test::dots;
using test::lines;
using test::MainWindow;
using test::text_strings;
using test::texts;

const char* const kError = "MENSAJE DE ERROR";
const char* const kDivision = "Error  11: División por cero";
const char* const kSinEscala =
    "El espectro empieza o termina en 0 nm, que no corresponde a ninguna energía: la gráfica no "
    "tiene escala. Elegir los límites de energía con \"Gráfica\" > \"Cambiar escala de "
    "energías\".";

using test::data;

// The main window with a spectrum of N points over Lon1..Lon2 (intensity 1 + i / N), and the
// energy window opened over it, as "Cálculo" > "Espectro en energía" opens it.
struct EnergyWindow {
    // Because n is a double, i / n is a true division: point 1 has intensity 1 + 1/500 = 1.002 and
    // point 500 has 2. With an integer n, i / n would truncate to 0 for every i below n.
    explicit EnergyWindow(double lon1 = 400, double lon2 = 800, double n = 500) {
        w.ws.Lon1 = lon1;
        w.ws.Lon2 = lon2;
        w.ws.Num_Puntos = n;
        for (int i = 1; i <= n; ++i) w.ws.Espectro(i) = static_cast<float>(1 + i / n);
    }
    // load() can already show a message, as the AVISO for a 0 nm edge, so tests queue those
    // expectations on the prompter before calling open().
    void open() {
        ene = std::make_unique<Lumo_ene>(w.ws, w.fake.platform);
        ene->load();
    }
    Surface& canvas() { return ene->Graf_Energia(); }
    test::ScriptedPrompter& prompter() { return w.prompter(); }
    // "Cambiar escala de energías" with these texts, pressing Aceptar; the drawing's error
    // message when one is expected.
    void scale(const std::string& inf, const std::string& sup, const char* error = nullptr) {
        // The form script is queued before the menu is chosen, because choosing "Cambiar_Escala"
        // shows the form. verify() then fails the test if any queued form or message went unused.
        prompter().expect_form("EscaEner", [&](Form& f) {
            f.type("Text1", inf);
            f.type("Text2", sup);
            f.click("Command2");
        });
        if (error) prompter().expect_message("MENSAJE DE ERROR", error);
        ene->choose_menu("Cambiar_Escala");
        prompter().verify();
    }

    // Declared before ene, so ene is destroyed first while the workspace and platform it was built
    // over still exist.
    MainWindow w;
    std::unique_ptr<Lumo_ene> ene;
};

// The six y-axis labels follow the x labels because text_strings lists the surface's texts in that
// order; 6 + 6 gives the 12 items counted elsewhere.
std::vector<std::string> axis_numbers(std::vector<std::string> x) {
    for (const char* y : {" 100", " 80", " 60", " 40", " 20", " 0"}) x.push_back(y);
    return x;
}

TEST(LumoEne, OpensFromTheCalculoMenu) {
    MainWindow w;
    w.ws.Lon1 = 400;
    w.ws.Lon2 = 800;
    w.prompter().expect_form("Lumo_ene", [](Form& f) {
        EXPECT_EQ(f.caption, "Espectro en energía");
        EXPECT_EQ(f.state, WindowState::Maximized);
        EXPECT_FALSE(f.control("Bot_Alto").visible);
        EXPECT_FALSE(f.control("Bot_Ancho").visible);
        EXPECT_EQ(f.control("Graf_Energia").pointer, MousePointer::Crosshair);
        EXPECT_FALSE(f.menu_item("Ener_Multiplicar").enabled);
        f.choose_menu("Lumo_Ener_Cerrar");
    });
    EXPECT_TRUE(w.lumo.choose_menu("Espec_Energia"));
}

TEST(LumoEne, DrawsTheSpectrumAgainstEnergy) {
    // Both orders give the same limits: 1239.8 / 800 = 1.54975 eV and 1239.8 / 400 = 3.0995 eV.
    for (auto [l1, l2] : {std::pair{400.0, 800.0}, std::pair{800.0, 400.0}}) {
        EnergyWindow e(l1, l2);
        e.open();
        EXPECT_DOUBLE_EQ(e.w.ws.Ene_Inf, 1.54975);
        EXPECT_DOUBLE_EQ(e.w.ws.Ene_Sup, 3.0995);
        // Five equal steps of (3.0995 - 1.54975) / 5 = 0.30995 eV, so the labels read 1.55, 1.86,
        // 2.17, 2.48, 2.79 and 3.10.
        EXPECT_EQ(text_strings(e.ene->surface()),
                  axis_numbers({" 1.55", " 1.86", " 2.17", " 2.48", " 2.79", " 3.10"}));
        EXPECT_EQ(lines(e.canvas()).size(), 16u);
        const auto d = dots(e.canvas());
        ASSERT_EQ(d.size(), 500u);
        EXPECT_EQ(d[0].width, 2);
        EXPECT_EQ(e.canvas().draw_width(), 1);
        EXPECT_EQ(e.canvas().background(), rgb(255, 255, 224));
        if (l1 == 400) {
            // Point 1 on Lon1 (the right edge), point N one step of 0.8 nm short of Lon2.
            EXPECT_FLOAT_EQ(e.w.ws.Energia(1), 3.0995f);
            // x runs linearly from Ene_Inf at 0 to Ene_Sup at 500. Point 500 lies at 400 + 499 ×
            // 0.8 = 799.2 nm, which is 1.551301 eV and barely above Ene_Inf, so its x is about
            // 0.5.
            EXPECT_NEAR(d[0].x, 500, 1e-4);
            EXPECT_FLOAT_EQ(e.w.ws.Energia(500), 1.551301f);
            EXPECT_NEAR(d[499].x, 0.50052, 1e-4);
            // y is 50 times the intensity, so point 1 at 1.002 sits at y 50.1.
            EXPECT_DOUBLE_EQ(d[0].y, 50 * static_cast<double>(e.w.ws.Espectro(1)));
        }
        // A press at x 250, y 100 reads back as 1.54975 + 0.5 × 1.54975 = 2.324625 eV and 100 / 50
        // = 2.
        e.ene->mouse_down("Graf_Energia", MouseEvent{1, 0, 250, 100});
        EXPECT_EQ(e.ene->control("EnePuntX").text, " 2.324625");
        EXPECT_EQ(e.ene->control("EnePuntY").text, " 2");
    }
}

// With Lon1 at 0 there is no energy for point 1. The limits already in the workspace are kept, and
// nothing is drawn until a scale is chosen.
TEST(LumoEne, TheStartUpRangeHasNoScaleUntilOneIsChosen) {
    EnergyWindow e(0, 500);
    e.w.ws.Ene_Inf = 1.25;
    e.w.ws.Ene_Sup = 2.5;
    e.prompter().expect_message("AVISO", kSinEscala);
    e.open();
    e.prompter().verify();
    EXPECT_EQ(e.w.ws.Ene_Inf, 1.25);
    EXPECT_EQ(e.w.ws.Ene_Sup, 2.5);
    EXPECT_TRUE(e.canvas().items().empty());
    EXPECT_TRUE(e.ene->surface().items().empty());
    // Point 1 was measured at 0 nm, which has no energy: the axes are drawn, then the
    // division by zero is reported and no point is drawn.
    e.scale("1", "3", kDivision);
    // The chosen limits 1 to 3 eV give label steps of 0.4.
    EXPECT_EQ(text_strings(e.ene->surface()),
              axis_numbers({" 1.0", " 1.4", " 1.8", " 2.2", " 2.6", " 3.0"}));
    EXPECT_EQ(lines(e.canvas()).size(), 16u);
    EXPECT_TRUE(dots(e.canvas()).empty());
}

// Swapping the limits maps each x to 500 - x, and the first label becomes 3.10.
TEST(LumoEne, InvertedLimitsMirror) {
    EnergyWindow e;
    e.open();
    const auto before = dots(e.canvas());
    e.scale("3.0995", "1.54975");
    const auto mirrored = dots(e.canvas());
    ASSERT_EQ(mirrored.size(), before.size());
    EXPECT_NEAR(mirrored[0].x, 500 - before[0].x, 1e-9);
    EXPECT_EQ(text_strings(e.ene->surface())[0], " 3.10");
}

// Ener_Dibujar draws the points again over the existing ones, giving 1000 dots. Cancelling the
// scale form keeps Ene_Inf, but the plot is still cleared and redrawn with one set of 500 dots.
TEST(LumoEne, CancelStillRedrawsAndBorrarLeavesTheNumbers) {
    EnergyWindow e;
    e.open();
    e.ene->choose_menu("Ener_Dibujar");
    EXPECT_EQ(dots(e.canvas()).size(), 1000u);
    e.prompter().expect_form("EscaEner", [](Form& f) {
        f.type("Text1", "9");
        f.press_escape();  // Cancelar
    });
    e.ene->choose_menu("Cambiar_Escala");
    EXPECT_DOUBLE_EQ(e.w.ws.Ene_Inf, 1.54975);
    EXPECT_EQ(dots(e.canvas()).size(), 500u);
    EXPECT_EQ(e.ene->surface().items().size(), 12u);

    // Ener_Borrar clears only the canvas; the 12 axis numbers stay on the surface. The next redraw
    // brings back the dots but none of the 16 lines.
    e.ene->choose_menu("Ener_Borrar");
    EXPECT_TRUE(e.canvas().items().empty());
    EXPECT_EQ(e.ene->surface().items().size(), 12u);
    e.ene->choose_menu("Ener_Dibujar");
    EXPECT_EQ(dots(e.canvas()).size(), 500u);
    EXPECT_TRUE(lines(e.canvas()).empty());
}

TEST(LumoEne, ComparisonFilesAreLaidOverTheSpectrum) {
    EnergyWindow e;
    e.open();
    // A first field of 0 is read as 500 points (over 400-900 nm, intensity 1, the last 7).
    e.prompter().expect_file(data("asc_zero_count.ASC"));
    e.ene->choose_menu("Muestra_Espectro");
    EXPECT_EQ(dots(e.canvas()).size(), 1000u);
    // The step is (900 - 400) / 500 = 1 nm, so point 500 sits at 899 nm, as Energia_Disco(500)
    // shows.
    EXPECT_EQ(e.w.ws.Num_Puntos_Disco, 500);
    EXPECT_EQ(e.w.ws.Lon2_Disco, 900);
    EXPECT_FLOAT_EQ(e.w.ws.Energia_Disco(1), static_cast<float>(1239.8 / 400));
    EXPECT_FLOAT_EQ(e.w.ws.Energia_Disco(500), static_cast<float>(1239.8 / 899));
    EXPECT_EQ(dots(e.canvas())[500].y, 50);
    EXPECT_EQ(dots(e.canvas()).back().y, 350);
    EXPECT_EQ(dots(e.canvas()).back().width, 2);
    EXPECT_EQ(e.w.ws.Fichero_Datos, data("asc_zero_count.ASC"));
    // filter_index 2 selects the second pair of the filter, the *.ASC one.
    const auto& r = e.prompter().file_requests().back();
    EXPECT_EQ(r.title, "Seleccionar el fichero de datos");
    EXPECT_EQ(r.filter, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC");
    EXPECT_EQ(r.filter_index, 2);
    // A second file over the first.
    e.prompter().expect_file(data("asc_small.ASC"));
    e.ene->choose_menu("Muestra_Espectro");
    // The second file adds its 4 dots on top of the 1000 already drawn.
    EXPECT_EQ(dots(e.canvas()).size(), 1004u);
    EXPECT_EQ(e.ene->pointer, MousePointer::Default);
    // The spectrum on screen is untouched.
    EXPECT_EQ(e.w.ws.Num_Puntos, 500);
    // 1 + 1 / 500 from the constructor, unchanged by either file.
    EXPECT_FLOAT_EQ(e.w.ws.Espectro(1), 1.002f);
}

TEST(LumoEne, AComparisonFileThatFailsDrawsNothing) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"asc_6000.ASC",
         "Error  9: Número de puntos del fichero no válido (6000): ha de ser un número entero de 1 "
         "a 5000\nFichero: asc_6000.ASC, línea 1"},
        {"asc_short.ASC", "Error 62: capacidad sobrepasada\nFichero: asc_short.ASC, línea 10"},
        {"no_existe.ASC", "Error 53: ese fichero no existe\nFichero: no_existe.ASC"},
    };
    // For every failing file, the message names the file and, where the read got that far, the
    // line. Nothing is added to the canvas, the pointer is reset and no disk points are kept.
    for (const auto& c : cases) {
        EnergyWindow e;
        e.open();
        const auto items = e.canvas().items().size();
        // The message is queued after the file, because it comes only once the chosen file has
        // been read.
        e.prompter().expect_file(data(c.file)).expect_message(kError, c.message);
        e.ene->choose_menu("Muestra_Espectro");
        e.prompter().verify();
        EXPECT_EQ(e.canvas().items().size(), items) << c.file;
        EXPECT_EQ(e.ene->pointer, MousePointer::Default) << c.file;
        EXPECT_EQ(e.w.ws.Num_Puntos_Disco, 0) << c.file;
    }
    EnergyWindow e;
    e.open();
    const auto items = e.canvas().items().size();
    // With no file chosen, no message is queued and the canvas is left as it was.
    e.prompter().expect_file(std::nullopt);
    e.ene->choose_menu("Muestra_Espectro");
    EXPECT_EQ(e.canvas().items().size(), items);
}

// A printer that notes which read-out boxes were visible when the window was printed.
struct WatchingPrinter : test::RecordingPrinter {
    std::vector<bool> boxes_visible;
    // Records true if either box is visible, so a false entry means both were hidden at the moment
    // of printing. It then delegates, so printed still records the form.
    PrintResult print_form(const Form& form) override {
        boxes_visible.push_back(form.control("EnePuntX").visible ||
                                form.control("EnePuntY").visible);
        return RecordingPrinter::print_form(form);
    }
};

TEST(LumoEne, PrintsWithATitleAndWithoutTheReadOut) {
    EnergyWindow e;
    WatchingPrinter printer;
    // A Platform of its own, so the WatchingPrinter takes the fake printer's place. This is why
    // the window is built here instead of through e.open().
    Platform platform{e.w.fake.prompter,  e.w.fake.timer, e.w.fake.clock,
                      e.w.fake.clipboard, printer,        e.w.fake.app};
    Lumo_ene ene(e.w.ws, platform);
    ene.load();
    e.prompter().expect_form("Rotulo", [](Form& f) {
        EXPECT_EQ(f.caption, "Escribir el rótulo de la gráfica");
        f.type("Text1", "GaAs 10 K");
        f.click("Command1");
    });
    ene.choose_menu("Lumo_Ener_Imprimir");
    EXPECT_EQ(printer.printed, std::vector<std::string>{"Lumo_ene"});
    EXPECT_EQ(printer.boxes_visible, std::vector<bool>{false});
    // Once printing is done, both read-out boxes are shown again.
    EXPECT_TRUE(ene.control("EnePuntX").visible);
    EXPECT_TRUE(ene.control("EnePuntY").visible);
    const auto t = texts(ene.Graf_Energia());
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "GaAs 10 K");
    EXPECT_TRUE(t[0].on_canvas);
    // (20, 480) on the 0..500 canvas, y upwards: 4% from the left and from the top.
    EXPECT_DOUBLE_EQ(t[0].x, .04);
    EXPECT_DOUBLE_EQ(t[0].y, .04);
    EXPECT_EQ(t[0].font.name, "Helv");
    EXPECT_EQ(t[0].font.size, 10);

    // Closed by its frame: no print, no title.
    e.prompter().expect_form("Rotulo", [](Form& f) { f.request_close(); });
    ene.choose_menu("Lumo_Ener_Imprimir");
    EXPECT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(texts(ene.Graf_Energia()).size(), 1u);

    // A print that fails is reported; the boxes come back.
    printer.fail_with = "la carpeta no admite escritura";
    e.prompter()
        .expect_form("Rotulo", [](Form& f) { f.click("Command1"); })
        .expect_message(kError, "No se ha podido imprimir: la carpeta no admite escritura");
    ene.choose_menu("Lumo_Ener_Imprimir");
    EXPECT_TRUE(ene.control("EnePuntX").visible);
}

TEST(LumoEne, ExportsThePlot) {
    EnergyWindow e;
    e.open();
    // Export asks for a path and passes it to the printer together with the form's name.
    e.prompter().expect_file("/tmp/energia.svg");
    e.ene->choose_menu("Lumo_Ener_Exportar");
    ASSERT_EQ(e.w.fake.printer.exported.size(), 1u);
    EXPECT_EQ(e.w.fake.printer.exported[0].first, "Lumo_ene");
    EXPECT_EQ(e.w.fake.printer.exported[0].second, "/tmp/energia.svg");
}

}  // namespace
}  // namespace lumo
