// What the windows show of their results, through their handlers: every plot window exports
// its plot, the absorption window's α numbers are short enough to stand beside the canvas, the
// band-edge fit gives its two lines whole with the Tauc form first, the read-outs forget the
// spectrum that was replaced, the peak marking names its buttons as they read, and the
// background of a refinement is remembered from one window to the next.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "absorption/band_edge.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "ui/Alfa_Cuad.h"
#include "ui/Alpha.h"
#include "ui/Lumo_ene.h"
#include "ui/peak_refinement.h"

namespace lumo {
namespace {

using test::MainWindow;

// An absorption edge over 1.4..1.9 eV: α rising linearly from 1.5 eV, α top 174179.0116.
void fill_edge(Workspace& ws) {
    ws.Alfa_Inicio = 1;
    ws.Alfa_Fin = 101;
    ws.Ener_Min = 1.4;
    ws.Ener_Max = 1.9;
    ws.Alfa_Max = 174179.0116;
    for (int i = 1; i <= 101; ++i) {
        const float e = static_cast<float>(1.4 + .005 * (i - 1));
        ws.Energia(i) = e;
        ws.Alfa(i) = e > 1.5f ? std::sqrt(1e9 * (e - 1.5)) : 0;
    }
}

// Each plot window offers "Exportar gráfica...", proposes a picture name made from the
// spectrum's file and the window's name, and writes its own plot.
TEST(WindowResults, EveryPlotWindowExportsItsPlot) {
    struct Case {
        const char* form;
        std::function<void(MainWindow&, const std::string&)> run;
    };
    const auto band_edge = [](const char* item, const char* exportar) {
        return [item, exportar](MainWindow& w, const std::string& path) {
            Alpha alpha(w.ws, w.fake.platform);
            alpha.load();
            w.prompter().expect_form(item, [&w, exportar, path](Form& f) {
                w.prompter().expect_file(path);
                ASSERT_TRUE(f.choose_menu(exportar));
                f.close();
            });
            const char* menu = std::string(item) == "Alfa_Cuad"  ? "Calculo_AlfaCuadrado"
                               : std::string(item) == "Raizalfa" ? "Calculo_AlfaRaiz"
                                                                 : "Calculo_Log_Alfa";
            ASSERT_TRUE(alpha.choose_menu(menu));
        };
    };
    const Case cases[] = {
        {"Alpha",
         [](MainWindow& w, const std::string& path) {
             Alpha alpha(w.ws, w.fake.platform);
             alpha.load();
             w.prompter().expect_file(path);
             ASSERT_TRUE(alpha.choose_menu("Alpha_Exportar"));
         }},
        {"Alfa_Cuad", band_edge("Alfa_Cuad", "Alfa_Cuad_Exportar")},
        {"Raizalfa", band_edge("Raizalfa", "Raizalfa_Exportar")},
        {"Logalfa", band_edge("Logalfa", "Exportar_Logalfa")},
        {"Pres",
         [](MainWindow& w, const std::string& path) {
             w.prompter().expect_form("Pres", [&w, path](Form& f) {
                 EXPECT_EQ(f.control("Command1").caption, "Exportar gráfica...");
                 w.prompter().expect_file(path);
                 ASSERT_TRUE(f.click("Command1"));
                 ASSERT_TRUE(f.click("Command2"));
             });
             ASSERT_TRUE(w.lumo.choose_menu("Ver_presion"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        test::TempFolder folder;
        const std::string path = folder.at("grafica.png");
        MainWindow w;
        fill_edge(w.ws);
        w.ws.Fichero_Espectro = folder.at("capa1.ASC");
        c.run(w, path);
        w.prompter().verify();
        ASSERT_EQ(w.prompter().file_requests().size(), 1u);
        std::string proposed = std::string("capa1_") + c.form + ".png";
        for (char& ch : proposed) ch = static_cast<char>(std::tolower(ch));
        EXPECT_EQ(w.prompter().file_requests()[0].file_name, folder.at(proposed));
        ASSERT_EQ(w.fake.printer.exported.size(), 1u);
        EXPECT_EQ(w.fake.printer.exported[0].first, c.form);
        EXPECT_EQ(w.fake.printer.exported[0].second, path);
    }
}

// The α axis of the absorption window: its numbers by the axis rule of every plot, not 15
// digits that run under the canvas.
TEST(WindowResults, TheAlphaAxisNumbersAreShort) {
    MainWindow w;
    fill_edge(w.ws);
    Alpha alpha(w.ws, w.fake.platform);
    alpha.load();
    const auto printed = test::text_strings(alpha.surface());
    ASSERT_EQ(printed.size(), 12u);
    const std::vector<std::string> y(printed.begin() + 6, printed.end());
    EXPECT_EQ(
        y, (std::vector<std::string>{" 174179", " 139343", " 104507", " 69672", " 34836", " 0"}));
    EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + 6),
              (std::vector<std::string>{" 1.4", " 1.5", " 1.6", " 1.7", " 1.8", " 1.9"}));
}

// "Ajuste por mínimos cuadrados" in the α² and α^½ windows: the Tauc form's gap on the first
// line, the plot's own on the second, each whole in its box.
TEST(WindowResults, TheBandGapFitGivesBothLinesTaucFirst) {
    struct Case {
        const char* form;
        const char* item;
        const char* canvas;
        const char* tauc;
        const char* own;
    };
    const Case cases[] = {
        {"Alfa_Cuad", "Calculo_AlfaCuadrado", "Graf_Alfa_Cuad",
         " (Alfa E)^2: Eg = ", " Alfa^2: Eg = "},
        {"Raizalfa", "Calculo_AlfaRaiz", "Graf_Raizalfa",
         " (Alfa E)^1/2: Eg = ", " Alfa^1/2: Eg = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        MainWindow w;
        fill_edge(w.ws);
        Alpha alpha(w.ws, w.fake.platform);
        alpha.load();
        std::string first, second;
        w.prompter().expect_form(c.form, [&](Form& f) {
            // A line over 1.6..1.8 eV, then the fit of the points between its ends.
            f.mouse_down(c.canvas, MouseEvent{1, 0, 200, 100});
            f.mouse_down(c.canvas, MouseEvent{1, 0, 400, 300});
            ASSERT_TRUE(f.choose_menu("Recta_Ajuste"));
            first = f.control("Text_Corte").text;
            second = f.control("Text_Corte2").text;
            f.close();
        });
        ASSERT_TRUE(alpha.choose_menu(c.item));
        w.prompter().verify();
        EXPECT_EQ(first.rfind(c.tauc, 0), 0u) << first;
        EXPECT_EQ(second.rfind(c.own, 0), 0u) << second;
        EXPECT_NE(first.find("puntos)"), std::string::npos) << "whole: " << first;
        EXPECT_NE(second.find("puntos)"), std::string::npos) << "whole: " << second;
    }
}

// The read-outs spoke of the spectrum on screen: after Cargar they are empty, not a
// wavelength of the old range under the new axis.
TEST(WindowResults, CargarClearsTheReadOuts) {
    MainWindow w;
    test::show_spectrum(w, 500, 636, 642, 1);
    ASSERT_TRUE(w.lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, 250, 100}));
    ASSERT_EQ(w.lumo.control("PuntX").text, " 639");
    w.prompter().expect_file(test::data("asc_small.ASC"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Cargar"));
    w.prompter().verify();
    EXPECT_EQ(w.lumo.control("PuntX").text, "");
    EXPECT_EQ(w.lumo.control("PuntY").text, "");
}

// The read-out boxes left of a plot stand clear of the axis numbers printed around it: of
// each y number (centred on its tick, a line high) and of the x numbers under the canvas, so
// that no box covers the axis's 0 or its first wavelength.
TEST(WindowResults, TheReadOutsCoverNoAxisNumber) {
    constexpr int kHalfLine = 150;  // twips: half a line of the axis numbers' font, and more
    constexpr int kXRow = 100 + 2 * kHalfLine;  // the x numbers stand 100 twips under the canvas
    struct Case {
        const char* form;
        const char* canvas;
        std::vector<const char*> boxes;
    };
    const Case cases[] = {
        {"Lumo", "Graf_Espectro", {"PuntY", "PuntX"}},
        {"Lumo_ene", "Graf_Energia", {"EnePuntY", "EnePuntX"}},
        {"Alpha", "Graf_Alpha", {"AlphaPuntY", "AlphaPuntX"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        MainWindow w;
        std::unique_ptr<Form> other;
        if (std::string(c.form) == "Lumo_ene")
            other = std::make_unique<Lumo_ene>(w.ws, w.fake.platform);
        if (std::string(c.form) == "Alpha") other = std::make_unique<Alpha>(w.ws, w.fake.platform);
        const Form& form = other ? *other : static_cast<const Form&>(w.lumo);
        const Place plot = form.control(c.canvas).place;
        for (const char* name : c.boxes) {
            const Place box = form.control(name).place;
            const int top = box.top, bottom = box.top + box.height;
            // Only a box that reaches under the numbers, right-aligned at the canvas, matters.
            if (box.left + box.width <= plot.left - 600) continue;
            for (int i = 0; i <= 5; ++i) {
                const int tick = plot.top + i * plot.height / 5;
                EXPECT_TRUE(bottom <= tick - kHalfLine || top >= tick + kHalfLine)
                    << name << " covers the y number at " << tick;
            }
            const int row = plot.top + plot.height;
            EXPECT_TRUE(bottom <= row || top >= row + kXRow) << name << " covers the x numbers";
        }
    }
}

// "Parámetros" names the buttons as they read, for the peak being marked.
TEST(WindowResults, TheMarkingInstructionNamesTheButtonsAsTheyRead) {
    for (const double k : {1.0, 12.0}) {
        MainWindow w;
        fill_edge(w.ws);
        Alpha alpha(w.ws, w.fake.platform);
        alpha.load();
        w.ws.Indice_Pico = k;
        w.prompter().expect_message("AVISO", marking_instruction(k));
        ASSERT_TRUE(alpha.choose_menu("Parametros"));
        w.prompter().verify();
        const std::string alto = alpha.control("Bot_Alto").caption;
        const std::string ancho = alpha.control("Bot_Ancho").caption;
        const std::string text = marking_instruction(k);
        EXPECT_NE(text.find("\"" + alto + "\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"" + ancho + "\""), std::string::npos) << text;
        EXPECT_EQ(text.find("ALTURA"), std::string::npos);
    }
    EXPECT_EQ(marking_instruction(1),
              "Marcar con el puntero en el máximo y pulsar el botón \"Energía( 1)\"; marcar con "
              "el puntero en la altura mitad y pulsar el botón \"Anchura( 1)\".");
}

}  // namespace
}  // namespace lumo
