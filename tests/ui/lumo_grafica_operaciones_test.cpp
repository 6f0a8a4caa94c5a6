// The arithmetic of the "Gráfica" menu driven as the user drives it: the Cero and Factor
// dialogs, the automatic zero, the register arithmetic, normalising by a register or by a file
// on disk, the shift, the reversal and the smoothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grafica_helpers.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Shown under the AVISO title when the typed factor reads as zero.
const char* const kFactorCero =
    "El factor de escala es cero. Al multiplicar, se perderá el espectro";
const char* const kRangoNoCoincide = "El rango espectral no coincide";
// Label text of the Aviso form that asks before a register of another range replaces the screen.
const char* const kAvisoText =
    "El rango espectral del registro no coincide con el de la pantalla. Al mostrar el registro "
    "se borrará el espectro en pantalla y se perderá la información.";

// Espectro is indexed from 1, so the copy runs from 1 to Num_Puntos inclusive.
std::vector<float> points(const Workspace& ws) {
    std::vector<float> v;
    for (int i = 1; i <= ws.Num_Puntos; ++i) v.push_back(ws.Espectro(i));
    return v;
}

// Writes from index 1 and leaves later points as they were: {5, 6} on a 500-point spectrum changes
// only points 1 and 2.
void set_points(MainWindow& w, const std::vector<float>& values) {
    int i = 1;
    for (float v : values) w.ws.Espectro(i++) = v;
}

TEST(Dialogs, CeroAndFactorLookAsTheLaboratoryKnowsThem) {
    MainWindow w;
    // 500 points from 400 to 800, each equal to 1, so any change made by the dialogs would show in
    // points 1 and 500.
    show_spectrum(w, 500, 400, 800, 1);
    const struct {
        const char* menu;
        const char* form;
        const char* caption;
        const char* label;
        Color label_colour;
        const char* box;
    } cases[] = {
        {"Cero_Manual", "Cero", "Cambiar nivel de cero", "Desplazamiento del cero:", rgb(192, 0, 0),
         "Text1"},
        {"Multiplica_Todo", "Factor", "", "Factor de escala:", rgb(255, 0, 0), "Text_Factor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        w.prompter().expect_form(c.form, [&c](Form& f) {
            EXPECT_EQ(f.caption, c.caption);
            EXPECT_EQ(f.back, rgb(255, 255, 224));
            EXPECT_EQ(f.control("Label1").caption, c.label);
            EXPECT_EQ(f.control("Label1").fore, c.label_colour);
            EXPECT_EQ(f.control(c.box).text, "");
            EXPECT_EQ(f.control("Command1").caption, "Aceptar");
            EXPECT_EQ(f.control("Command2").caption, "Cancelar");
            f.type(c.box, "3");
            // Escape acts as Cancelar, so the typed 3 is never applied, and the point stays 1 once
            // the form closes.
            ASSERT_TRUE(f.press_escape());  // "Cancelar"
            EXPECT_TRUE(f.is_closed());
        });
        ASSERT_TRUE(w.lumo.choose_menu(c.menu));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Espectro(1), 1);
        EXPECT_EQ(w.ws.Modo_Seleccion, 1);
    }
}

TEST(Cero, ShiftsByTheNumberAtTheStartOfTheText) {
    const struct {
        const char* text;
        float result;
    } cases[] = {{" .5", 0.5f}, {"abc", 1}, {"-1e1x", 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MainWindow w;
        show_spectrum(w, 500, 400, 800, 1);
        w.prompter().expect_form("Cero", [&c](Form& f) {
            f.type("Text1", c.text);
            ASSERT_TRUE(f.press_return());
            EXPECT_TRUE(f.is_closed());
        });
        ASSERT_TRUE(w.lumo.choose_menu("Cero_Manual"));
        EXPECT_EQ(w.ws.Espectro(1), c.result);
        EXPECT_EQ(w.ws.Espectro(500), c.result);
        // The shifted spectrum is plotted over the old one without clearing: 500 + 500 dots.
        EXPECT_EQ(dots(w.canvas()).size(), 1000u);  // plotted over
    }
}

TEST(Factor, RefusesAZeroFactorAndTakesTheNumberAtTheStart) {
    const struct {
        const char* text;
        const char* refusal;  // title of the message, or nothing
        float result;
    } cases[] = {
        {"2abc", nullptr, 2},
        {"", "AVISO", 1},
        {"0", "AVISO", 1},
        {"1e-50", "AVISO", 1},            // 0 as a float
        {"1e39", "MENSAJE DE ERROR", 1},  // beyond a float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MainWindow w;
        show_spectrum(w, 500, 400, 800, 1);
        w.prompter().expect_form("Factor", [&c, &w](Form& f) {
            f.type("Text_Factor", c.text);
            if (c.refusal)
                w.prompter().expect_message(
                    c.refusal, std::string(c.refusal) == "AVISO" ? kFactorCero : error_text(6));
            ASSERT_TRUE(f.click("Command1"));
            EXPECT_EQ(f.is_closed(), c.refusal == nullptr);
            // A refused factor leaves the form open, so Cancelar closes it and lets choose_menu
            // return.
            if (!f.is_closed()) f.click("Command2");
        });
        ASSERT_TRUE(w.lumo.choose_menu("Multiplica_Todo"));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Espectro(1), c.result);
        EXPECT_EQ(w.ws.Espectro(500), c.result);
    }
}

TEST(Factor, AProductBeyondAFloatChangesNoPoint) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    // 3e38 * 2 exceeds a float. The error must leave every point untouched, including point 1,
    // which would have fitted.
    w.ws.Espectro(300) = 3e38f;
    const auto drawn = w.canvas().items().size();
    w.prompter().expect_form("Factor", [&w](Form& f) {
        f.type("Text_Factor", "2");
        w.prompter().expect_message(kError, error_text(6));
        f.click("Command1");
        f.click("Command2");
    });
    w.lumo.choose_menu("Multiplica_Todo");
    w.prompter().verify();
    EXPECT_EQ(w.ws.Espectro(1), 1);
    EXPECT_EQ(w.ws.Espectro(300), 3e38f);
    EXPECT_EQ(w.canvas().items().size(), drawn);
}

TEST(Factor, MultipliesTheRightPartFromItsLimit) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    // Multiplica_Derecha first asks for the left limit, then the factor. Marking 496 on the left
    // button scales points 120 to 500 and leaves point 119 as it was.
    w.prompter().expect_message(kAviso, kLimiteIzquierdo);
    ASSERT_TRUE(w.lumo.choose_menu("Multiplica_Derecha"));
    w.prompter().expect_form("Factor", type_and("Text_Factor", "2"));
    mark(w, "Bot_Izquierda", "496");
    EXPECT_EQ(w.ws.Espectro(119), 1);
    EXPECT_EQ(w.ws.Espectro(120), 2);
    EXPECT_EQ(w.ws.Espectro(500), 2);
    EXPECT_EQ(w.ws.Factor_Multiplicar, 2);
    EXPECT_EQ(w.ws.Modo_Seleccion, 1);
}

TEST(AutomaticZero, FromEitherEndOrAMessage) {
    const struct {
        const char* menu;
        int n;
        const char* message;  // nothing: the zero is set
        float first;
    } cases[] = {
        {"Cero_Automatico_Derecha", 500, nullptr, 1 - 489.5f},
        {"Cero_Automático_Izquierda", 500, nullptr, 1 - 10.5f},
        {"Cero_Automatico_Derecha", 20,
         "El espectro tiene menos de 21 puntos: no se puede fijar el cero a la derecha", 1},
        {"Cero_Automático_Izquierda", 19,
         "El espectro tiene menos de 20 puntos: no se puede fijar el cero a la izquierda", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + std::to_string(c.n));
        MainWindow w;
        show_spectrum(w, c.n, 400, 800, 0);
        for (int i = 1; i <= c.n; ++i) w.ws.Espectro(i) = static_cast<float>(i);
        if (c.message) w.prompter().expect_message(kAviso, c.message);
        ASSERT_TRUE(w.lumo.choose_menu(c.menu));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Espectro(1), c.first);
        // A refused zero leaves only the first plot of n dots; a zero that is set plots over it,
        // for 2n dots.
        EXPECT_EQ(dots(w.canvas()).size(), c.message ? 1u * c.n : 2u * c.n);
    }
}

TEST(SumarRestar, ARegisterOfTheSameRangeWithoutAsking) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 2);
    w.lumo.choose_menu("CopiarEnZ");
    // The register holds 2s; after this the screen holds 5, 6, 2, 2, …, so SumaZ gives 7 at point
    // 1 and 4 at point 3. Two RestaZ then give 3 and 0.
    set_points(w, {5, 6});
    ASSERT_TRUE(w.lumo.choose_menu("SumaZ"));
    EXPECT_EQ(w.ws.Espectro(1), 7);
    EXPECT_EQ(w.ws.Espectro(3), 4);
    ASSERT_TRUE(w.lumo.choose_menu("RestaZ"));
    ASSERT_TRUE(w.lumo.choose_menu("RestaZ"));
    EXPECT_EQ(w.ws.Espectro(1), 3);
    EXPECT_EQ(w.ws.Espectro(3), 0);
    // The first plot and three results drawn over it: 4 * 500 dots. The empty log shows that no
    // dialog or message was asked.
    EXPECT_EQ(dots(w.canvas()).size(), 2000u);
    EXPECT_EQ(w.ws.Estado_Salvado, 2);
    EXPECT_TRUE(w.prompter().log().empty());
}

TEST(SumarRestar, ARegisterOfAnotherRangeGoesThroughAviso) {
    for (const char* how : {"Command1", "Command2"}) {
        SCOPED_TRACE(how);
        const bool accept = std::string(how) == "Command1";
        MainWindow w;
        // Register Y holds 2s over 300 to 700, and the screen holds 1s over 400 to 800, so the
        // ranges differ.
        show_spectrum(w, 500, 300, 700, 2);
        w.lumo.choose_menu("CopiarEnY");
        show_spectrum(w, 500, 400, 800, 1);
        const auto drawn = w.canvas().items().size();
        w.prompter().expect_form("Aviso", [how](Form& f) {
            EXPECT_EQ(f.control("Label1").caption, kAvisoText);
            f.click(how);
        });
        ASSERT_TRUE(w.lumo.choose_menu("RestaY"));
        w.prompter().verify();
        // Accepting takes the register's range and subtracts, giving 1 - 2 = -1. The window is
        // cleared and redrawn. Declining leaves the spectrum and the canvas as they were.
        EXPECT_EQ(w.ws.Espectro(1), accept ? -1 : 1);
        EXPECT_EQ(w.ws.Lon1, accept ? 300 : 400);
        EXPECT_EQ(w.ws.Lon2, accept ? 700 : 800);
        if (accept) {
            EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(300, 700));
            EXPECT_EQ(dots(w.canvas()).size(), 500u);  // the window redrawn
        } else {
            EXPECT_EQ(w.canvas().items().size(), drawn);
        }
    }
}

TEST(SumarRestar, AFailedSumKeepsTheRangeAndTheSpectrum) {
    MainWindow w;
    show_spectrum(w, 500, 300, 700, 3e38f);
    w.lumo.choose_menu("CopiarEnX");
    // 3e38 + 3e38 exceeds a float, so the sum fails after Aviso was accepted. The screen must keep
    // its own range and points.
    show_spectrum(w, 500, 400, 800, 3e38f);
    w.prompter().expect_form("Aviso", [](Form& f) { f.click("Command1"); });
    w.prompter().expect_message(kError, error_text(6));
    w.lumo.choose_menu("SumaX");
    w.prompter().verify();
    EXPECT_EQ(w.ws.Lon1, 400);
    EXPECT_EQ(w.ws.Espectro(1), 3e38f);
}

TEST(RegisterArithmetic, AnEmptyRegisterIsSaidAndChangesNothing) {
    for (const char* menu : {"SumaX", "RestaY", "Normal_RegZ"}) {
        SCOPED_TRACE(menu);
        MainWindow w;
        show_spectrum(w, 500, 400, 800, 1);
        // The register letter is the last character of each menu name.
        const char r = std::string(menu).back();
        w.prompter().expect_message(kAviso, std::string("El registro ") + r +
                                                " está vacío: todavía no se ha copiado en "
                                                "él ningún espectro.");
        ASSERT_TRUE(w.lumo.choose_menu(menu));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Espectro(1), 1);
    }
}

TEST(Normalizar, ByARegister) {
    MainWindow w;
    show_spectrum(w, 3, 400, 800, 0);
    // Register X gets {1, 2, 2} and register Y gets {1, 0, 2}.
    set_points(w, {1, 2, 2});
    w.lumo.choose_menu("CopiarEnX");
    set_points(w, {1, 0, 2});
    w.lumo.choose_menu("CopiarEnY");

    // A zero in the reference: the error, and the spectrum as it was.
    set_points(w, {2, 4, 8});
    const auto drawn = w.canvas().items().size();
    w.prompter().expect_message(kError, error_text(11));
    ASSERT_TRUE(w.lumo.choose_menu("Normal_RegY"));
    w.prompter().verify();
    // The zero in register Y is reported before any point changes, and nothing is drawn.
    EXPECT_EQ(points(w.ws), (std::vector<float>{2, 4, 8}));
    EXPECT_EQ(w.canvas().items().size(), drawn);
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);

    ASSERT_TRUE(w.lumo.choose_menu("Normal_RegX"));
    // Dividing {2, 4, 8} by {1, 2, 2} gives quotients in the ratio 2:2:4, and the expected {5, 5,
    // 10} keeps that ratio. The result is plotted over the old one: 3 more dots.
    EXPECT_EQ(points(w.ws), (std::vector<float>{5, 5, 10}));
    EXPECT_EQ(w.canvas().items().size(), drawn + 3);

    // Another range.
    w.ws.Lon2 = 632.8;
    w.prompter().expect_message(kError, kRangoNoCoincide);
    ASSERT_TRUE(w.lumo.choose_menu("Normal_RegX"));
    w.prompter().verify();
    EXPECT_EQ(points(w.ws), (std::vector<float>{5, 5, 10}));
}

// Each test starts from a 3-point spectrum {2, 4, 8} over 400 to 800. It is built in SetUp after
// the window member exists.
class NormalizarDisco : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = temp_.folder();
        show_spectrum(w_, 3, 400, 800, 0);
        set_points(w_, {2, 4, 8});
    }

    std::string put(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Chooses the file; `message` is the error message that must follow, if any.
    void normalise(const std::optional<std::string>& path, const std::string& message = {}) {
        w_.prompter().expect_file(path);
        // An empty `message` means no message is expected, so none is queued.
        if (!message.empty()) w_.prompter().expect_message(kError, message);
        ASSERT_TRUE(w_.lumo.choose_menu("Normal_Disco"));
        w_.prompter().verify();
        EXPECT_EQ(w_.lumo.pointer, MousePointer::Default);
    }

    lumo::test::TempFolder temp_;

    fs::path folder_;
    MainWindow w_;
};

TEST_F(NormalizarDisco, DividesByTheFileOfTheSameRange) {
    // The same points as register X in Normalizar.ByARegister, so the result is again {5, 5, 10}.
    // The reference is kept in Espectro_Aux and Lon1_Ref, and its path becomes Fichero_Datos.
    const std::string path = put("ref.ASC", "3\r\n400\r\n800\r\n1\r\n2\r\n2\r\n\"a\"\r\n");
    normalise(path);
    EXPECT_EQ(points(w_.ws), (std::vector<float>{5, 5, 10}));
    EXPECT_EQ(w_.ws.Espectro_Aux(3), 2);
    EXPECT_EQ(w_.ws.Lon1_Ref, 400);
    EXPECT_EQ(w_.ws.Fichero_Datos, path);
    const FileRequest& r = w_.prompter().file_requests().at(0);
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.title, "Seleccionar el fichero de datos");
    EXPECT_EQ(r.filter, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC");
    EXPECT_EQ(r.filter_index, 2);
}

TEST_F(NormalizarDisco, AFileThatFailsNeverChangesTheSpectrum) {
    const struct {
        const char* name;
        std::string bytes;  // empty: the file does not exist
        std::string message;
    } cases[] = {
        {"zero.ASC", "3\r\n400\r\n800\r\n1\r\n0\r\n2\r\n", error_text(11)},
        {"range.ASC", "3\r\n400\r\n632.8\r\n1\r\n2\r\n2\r\n", kRangoNoCoincide},
        // A file error names the file and the line where reading stopped.
        {"short.ASC", "3\r\n400\r\n800\r\n1\r\n", error_text(62) + "\nFichero: short.ASC, línea 5"},
        {"letters.ASC", "3\r\n400\r\n800\r\n1\r\nx\r\n2\r\n",
         error_text(13) + "\nFichero: letters.ASC, línea 5"},
        {"missing.ASC", "", error_text(53) + "\nFichero: missing.ASC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty byte string leaves the file uncreated, for the missing-file case.
        const std::string path =
            c.bytes.empty() ? (folder_ / c.name).string() : put(c.name, c.bytes);
        const auto drawn = w_.canvas().items().size();
        normalise(path, c.message);
        EXPECT_EQ(points(w_.ws), (std::vector<float>{2, 4, 8}));
        EXPECT_EQ(w_.ws.Num_Puntos, 3);
        EXPECT_EQ(w_.ws.Lon1, 400);
        EXPECT_EQ(w_.canvas().items().size(), drawn);
    }
}

TEST_F(NormalizarDisco, AThousandPointReferenceIsRefusedForFiveHundredPoints) {
    std::string bytes = "1000\r\n400\r\n800\r\n";
    for (int i = 0; i < 1000; ++i) bytes += "1\r\n";
    // The window now has 500 points, so a 1000-point reference does not match. Espectro_Aux(1)
    // staying 0 shows that the reference was not stored either.
    show_spectrum(w_, 500, 400, 800, 2);
    normalise(put("ref1000.ASC", bytes),
              "El número de puntos del fichero de referencia (1000) no coincide con el del "
              "espectro (500)");
    EXPECT_EQ(w_.ws.Num_Puntos, 500);
    EXPECT_EQ(w_.ws.Espectro(1), 2);
    EXPECT_EQ(w_.ws.Espectro_Aux(1), 0);
}

TEST_F(NormalizarDisco, CancelEndsSilently) {
    // nullopt cancels the file dialog; no message is queued, so none may appear.
    normalise(std::nullopt);
    EXPECT_EQ(points(w_.ws), (std::vector<float>{2, 4, 8}));
}

TEST(Desplazar, ShiftsByOnePointAndRedrawsTheCanvas) {
    MainWindow w;
    show_spectrum(w, 3, 400, 800, 0);
    set_points(w, {1, 2, 3});
    w.ws.Traza1(1) = 9;  // what the print window shows of input 1
    ASSERT_TRUE(w.lumo.choose_menu("DesplazaIzquierda"));
    // A left shift drops the first point and repeats the last: {1, 2, 3} becomes {2, 3, 3}. A
    // right shift then repeats the first: {2, 2, 3}.
    EXPECT_EQ(points(w.ws), (std::vector<float>{2, 3, 3}));
    ASSERT_TRUE(w.lumo.choose_menu("DesplazaDerecha"));
    EXPECT_EQ(points(w.ws), (std::vector<float>{2, 2, 3}));
    EXPECT_EQ(w.ws.Traza1(1), 9);
    // Only 3 dots after two shifts, because the canvas is cleared before each redraw. Traza1 is
    // untouched.
    EXPECT_EQ(dots(w.canvas()).size(), 3u);  // cleared, then drawn
    EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(400, 800));
}

TEST(Invertir, ReversesTheAxisAndThePoints) {
    MainWindow w;
    show_spectrum(w, 3, 400, 800, 0);
    set_points(w, {1, 2, 3});
    ASSERT_TRUE(w.lumo.choose_menu("Menu_InvertirX"));
    EXPECT_EQ(points(w.ws), (std::vector<float>{3, 2, 1}));
    // The points and the axis are both reversed, so the labels run from 800 down to 400.
    EXPECT_EQ(text_strings(w.lumo.surface()), axis_numbers(800, 400));
    EXPECT_EQ(dots(w.canvas()).size(), 3u);
}

TEST(Suavizar, SmoothsAndRedrawsTheCanvas) {
    MainWindow w;
    show_spectrum(w, 3, 400, 800, 0);
    set_points(w, {3, 6, 9});
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Suavizar"));
    // {3, 6, 9} smoothed gives 6 for the first point and 7 for the second; the canvas is redrawn
    // with 3 dots.
    EXPECT_EQ(w.ws.Espectro(1), 6);
    EXPECT_EQ(w.ws.Espectro(2), 7);
    EXPECT_EQ(dots(w.canvas()).size(), 3u);
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
}

}  // namespace
}  // namespace lumo
