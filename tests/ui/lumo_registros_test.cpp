/*
 * Tests the main window's X, Y and Z spectrum registers through their menus. "CopiarEn" copies the
 * shown spectrum and its range into a register, "CopiarDesde" takes it back into Espectro,
 * "Mostrar" only draws it, and "Salvar_Registro" writes it to an .ASC file. Each test builds a
 * MainWindow, puts a spectrum on screen with show_spectrum and then chooses menus, while the
 * scripted prompter answers the forms, file dialogs and messages in the order they are expected.
 * When a register's range differs from the screen's, the Aviso form decides, and its answer is
 * left in Respuesta_Aviso.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "plot/canvas.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using test::dots;
using test::lines;
using test::MainWindow;
using test::show_spectrum;
using test::text_strings;

// The exact text that Aviso's Label1 must show.
const char* const kAvisoText =
    "El rango espectral del registro no coincide con el de la pantalla. Al mostrar el registro "
    "se borrará el espectro en pantalla y se perderá la información.";

using test::data;

// The user's part in Aviso: "Command1" (Aceptar), "Command2" (Cancelar) or "frame".
std::function<void(Form&)> answer_aviso(std::string how) {
    // `how` is captured by value so the closure can outlive the argument once expect_form stores
    // it; "frame" closes the form through request_close instead of a button, and the tests treat
    // that like Cancelar.
    return [how](Form& f) {
        if (how == "frame")
            f.request_close();
        else
            f.click(how);
    };
}

TEST(Aviso, SaysWhatAcceptingWouldCost) {
    MainWindow w;
    show_spectrum(w, 500, 400, 632.8, 1);
    w.lumo.choose_menu("CopiarEnX");
    // MostrarX opens Aviso because the ranges compare unequal; the checks run inside the form, and
    // Cancelar ends it.
    w.prompter().expect_form("Aviso", [](Form& f) {
        EXPECT_EQ(f.caption, "AVISO");
        EXPECT_EQ(f.control("Label1").caption, kAvisoText);
        EXPECT_EQ(f.control("Command1").caption, "Aceptar");
        EXPECT_EQ(f.control("Command2").caption, "Cancelar");
        EXPECT_LT(f.control("Command1").place.left, f.control("Command2").place.left);
        f.click("Command2");
    });
    // 632.8 is no float: even the register just copied does not match.
    w.lumo.choose_menu("MostrarX");
}

TEST(Registros, CopiedAndShownWithTheSameRangeDrawsOverItselfWithoutAsking) {
    MainWindow w;
    w.ws.Estado_Salvado = 1;  // Mostrar never asks about it
    show_spectrum(w, 500, 400, 800, 2);
    w.lumo.choose_menu("CopiarEnX");
    w.ws.Espectro(1) = 5;  // the screen changes after the copy
    w.lumo.choose_menu("MostrarX");
    const auto d = dots(w.canvas());
    // 1000 dots: the 500 already on screen, then the register's 500 drawn over them without
    // clearing, because the ranges match.
    ASSERT_EQ(d.size(), 1000u);
    // The register's first dot lands on the screen's first x, which is only true when both ranges
    // are the same.
    EXPECT_EQ(d[500].x, d[0].x);
    EXPECT_EQ(d[500].y, 100);        // the register's value, not the screen's
    EXPECT_EQ(w.ws.Espectro(1), 5);  // only drawn, not taken back
    EXPECT_TRUE(w.prompter().log().empty());
}

// After "Copiar en..." > "Registro Y" with 400..800 nm, a 300..700 nm spectrum is loaded and
// the register is taken back or shown.
TEST(Registros, ARegisterOfAnotherRangeGoesThroughAviso) {
    // Only Command1 (Aceptar) replaces the screen; Cancelar and closing the frame both keep it.
    struct Case {
        const char* menu;
        const char* how;
        bool replaces;
    };
    const Case cases[] = {
        {"CopiarDesdeY", "Command1", true}, {"CopiarDesdeY", "Command2", false},
        {"CopiarDesdeY", "frame", false},   {"MostrarY", "Command1", true},
        {"MostrarY", "Command2", false},    {"MostrarY", "frame", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.how);
        // A fresh window for each case, so one case's register, answer and canvas cannot reach the
        // next.
        MainWindow w;
        show_spectrum(w, 500, 400, 800, 2);
        w.lumo.choose_menu("CopiarEnY");
        w.prompter().expect_file(data("asc_500_110s.ASC"));
        w.lumo.choose_menu("Menu_Fichero_Cargar");
        // The loaded file spans 300..700 nm, so its range differs from the register's 400..800 and
        // Aviso must appear.
        ASSERT_EQ(w.ws.Lon1, 300);
        const PointArray loaded = w.ws.Espectro;
        const auto canvas_items = w.canvas().items().size();
        w.ws.Respuesta_Aviso = c.replaces ? 0 : 1;  // an old answer must not count

        w.prompter().expect_form("Aviso", answer_aviso(c.how));
        w.lumo.choose_menu(c.menu);
        w.prompter().verify();
        // Respuesta_Aviso was set to the opposite value, so this check can only pass if this Aviso
        // wrote it.
        EXPECT_EQ(w.ws.Respuesta_Aviso, c.replaces ? 1 : 0);
        if (c.replaces) {
            EXPECT_EQ(w.ws.Lon1, 400);
            EXPECT_EQ(w.ws.Lon2, 800);
            EXPECT_EQ(w.ws.Espectro(1), 2);
            EXPECT_EQ(w.ws.Espectro(500), 2);
            ASSERT_EQ(dots(w.canvas()).size(), 500u);  // cleared, then the register
            EXPECT_EQ(dots(w.canvas())[0].y, 100);
            EXPECT_EQ(lines(w.canvas()).size(), 8u);
            // The axis is redrawn for the register's range: the wavelength labels for 400..800,
            // then the six intensity labels from 100 down to 0.
            std::vector<std::string> axis = wavelength_labels(400, 800);
            for (const char* y : {" 100", " 80", " 60", " 40", " 20", " 0"}) axis.push_back(y);
            EXPECT_EQ(text_strings(w.lumo.surface()), axis);
        } else {
            EXPECT_EQ(w.ws.Lon1, 300);
            EXPECT_EQ(w.ws.Lon2, 700);
            // After a refusal, the spectrum is byte for byte what was loaded, and the canvas
            // gained no item.
            EXPECT_EQ(w.ws.Espectro, loaded);
            EXPECT_EQ(w.canvas().items().size(), canvas_items);
        }
        EXPECT_EQ(w.ws.Lon1_RegY, 400);  // the register is never changed
        EXPECT_EQ(w.ws.RegistroY(1), 2);
    }
}

TEST(Registros, CopiarDesdeTakesTheRegisterBackOverThePlot) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 2);
    w.lumo.choose_menu("CopiarEnZ");
    show_spectrum(w, 500, 400, 800, 3);
    w.ws.Estado_Salvado = 2;
    w.lumo.choose_menu("CopiarDesdeZ");
    // With equal ranges and a saved state (2), the register's value 2 comes back with no question
    // asked.
    EXPECT_EQ(w.ws.Espectro(250), 2);
    const auto d = dots(w.canvas());
    ASSERT_EQ(d.size(), 1000u);  // drawn over what was shown
    EXPECT_EQ(d[999].y, 100);
    // Taking a register back leaves the saved state as it was.
    EXPECT_EQ(w.ws.Estado_Salvado, 2);
    EXPECT_TRUE(w.prompter().log().empty());
}

TEST(Registros, CopiarDesdeAsksFirstAboutAnUnsavedSpectrumMostrarDoesNot) {
    for (const char* button : {"Command1", "Command2"}) {
        MainWindow w;
        show_spectrum(w, 500, 400, 800, 2);
        w.lumo.choose_menu("CopiarEnX");
        show_spectrum(w, 500, 400, 800, 3);
        w.ws.Estado_Salvado = 1;
        // Estado_Salvado = 1 makes CopiarDesde open Aviso1 before anything is copied; Command1
        // stops the copy and Command2 lets it go on.
        w.prompter().expect_form("Aviso1", [button](Form& f) { f.click(button); });
        w.lumo.choose_menu("CopiarDesdeX");
        w.prompter().verify();
        const bool allowed = std::string(button) == "Command2";  // "Continuar sin salvar"
        EXPECT_EQ(w.ws.Espectro(1), allowed ? 2 : 3) << button;
    }
}

TEST(Registros, TakenBackAfterNGrewTheLaterPointsAreWhatTheRegisterHeld) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 2);
    w.lumo.choose_menu("CopiarEnX");
    // The register holds 500 points; N is raised to 1000 with every point at 4 before the register
    // is taken back.
    w.ws.Num_Puntos = 1000;
    for (int i = 1; i <= 1000; ++i) w.ws.Espectro(i) = 4;
    w.lumo.choose_menu("CopiarDesdeX");
    EXPECT_EQ(w.ws.Espectro(500), 2);
    EXPECT_EQ(w.ws.Espectro(501), 0);  // never filled there
    EXPECT_EQ(w.ws.Espectro(1000), 0);
}

TEST(Registros, AnEmptyRegisterSaysSoAndNothingChanges) {
    for (const char* menu : {"MostrarX", "CopiarDesdeY", "Salvar_RegistroZ"}) {
        MainWindow w;
        w.ws.Estado_Salvado = 1;
        show_spectrum(w, 500, 0, 500, 3);
        const auto canvas_items = w.canvas().items().size();
        // The register's letter is the menu name's last character: "Salvar_RegistroZ" gives 'Z'.
        const char r = menu[std::string(menu).size() - 1];
        w.prompter().expect_message("AVISO", std::string("El registro ") + r +
                                                 " está vacío: todavía no se ha copiado en él "
                                                 "ningún espectro.");
        w.lumo.choose_menu(menu);
        w.prompter().verify();
        EXPECT_EQ(w.ws.Lon1, 0) << menu;
        EXPECT_EQ(w.ws.Lon2, 500) << menu;
        EXPECT_EQ(w.ws.Espectro(1), 3) << menu;
        EXPECT_EQ(w.canvas().items().size(), canvas_items) << menu;
        EXPECT_EQ(w.ws.Estado_Salvado, 1) << menu;
        // The message's title is also left in Titulo_Mensaje.
        EXPECT_EQ(w.ws.Titulo_Mensaje, "AVISO") << menu;
    }
}

// Each test gets its own temporary folder, and at() builds a path inside it.
class SalvarRegistro : public testing::Test {
  protected:
    void SetUp() override { folder_ = temp_.folder(); }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }
    lumo::test::TempFolder temp_;
    fs::path folder_;
};

TEST_F(SalvarRegistro, WritesNPlus3LinesWithTheRegistersRange) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1.5f);
    w.lumo.choose_menu("CopiarEnZ");
    show_spectrum(w, 500, 300, 700, 3);
    w.ws.Estado_Salvado = 1;
    // Both file names are set, so the test can tell which one the suggested name comes from and
    // whether Fichero_Datos is replaced by the chosen file.
    w.ws.Fichero_Datos = at("anterior.ASC");
    w.ws.Fichero_Espectro = at("capa.ASC");
    w.prompter().expect_file(at("z.ASC"));
    w.lumo.choose_menu("Salvar_RegistroZ");
    w.prompter().verify();

    const auto& request = w.prompter().file_requests().at(0);
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.overwrite_prompt);
    EXPECT_EQ(request.title, "Seleccionar directorio y escribir el nombre del fichero");
    EXPECT_EQ(request.filter, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC");
    EXPECT_EQ(request.filter_index, 2);
    EXPECT_EQ(request.file_name, at("capa_Z.ASC")) << "a register's name, from the spectrum's";

    const std::string bytes = read_file(at("z.ASC"));
    // 503 lines for N + 3: the point count and the register's own range (400, 800, not the
    // screen's 300..700), then one line per point, starting with 1.5.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 503);
    EXPECT_EQ(bytes.substr(0, 20), "500\r\n400\r\n800\r\n1.5\r\n");
    EXPECT_EQ(w.ws.Fichero_Datos, at("z.ASC"));
    // Saving a register does not mark the screen's spectrum as saved.
    EXPECT_EQ(w.ws.Estado_Salvado, 1);  // the spectrum on screen is still unsaved
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros");
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);

    // Loaded back, it is the spectrum the register was copied from.
    w.ws.Estado_Salvado = 2;
    w.prompter().expect_file(at("z.ASC"));
    w.lumo.choose_menu("Menu_Fichero_Cargar");
    EXPECT_EQ(w.ws.Lon1, 400);
    EXPECT_EQ(w.ws.Lon2, 800);
    EXPECT_EQ(w.ws.Espectro(1), 1.5f);
}

TEST_F(SalvarRegistro, CancelOrAFileErrorChangesNothingElse) {
    MainWindow w;
    show_spectrum(w, 500, 400, 800, 1);
    w.lumo.choose_menu("CopiarEnX");
    w.ws.Fichero_Datos = at("anterior.ASC");
    w.prompter().expect_file(std::nullopt);
    w.lumo.choose_menu("Salvar_RegistroX");
    EXPECT_EQ(w.ws.Fichero_Datos, at("anterior.ASC"));

    // The chained expectations must come in this order: first the chosen file in a folder that
    // does not exist, then the error 76 message.
    w.prompter()
        .expect_file(at("no/existe.ASC"))
        .expect_message("MENSAJE DE ERROR", "Error  76: No se ha encontrado la ruta de acceso");
    w.lumo.choose_menu("Salvar_RegistroX");
    w.prompter().verify();
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
    // Neither the cancel nor the failed save left any file in the folder.
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace lumo
