// "Salvar Máximos" and the peak-tracking "Salvar": the save dialog, the files written after
// runs driven through the window, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using test::MainWindow;

// This message is expected on the press that fills a run's requested count.
const std::string kFin = "Se han acumulado los máximos pedidos";

// Each test gets its own temporary folder; at() builds paths inside it, so an empty folder proves
// that nothing was written.
class SaveSampleFile : public testing::Test {
  protected:
    void SetUp() override { folder_ = temp_.folder(); }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    // A run of `count` in `menu`, with the given presses (peak tracking: "x,y,value").
    static void run(MainWindow& w, const std::string& menu, const std::string& count,
                    const std::vector<std::string>& presses, bool ends) {
        // The count typed in Num_Max sets how many entries the run accumulates; an empty count
        // means zero.
        w.prompter().expect_form("Num_Max", [count](Form& f) {
            f.type("Text_Num_Max", count);
            f.click("Command1");
        });
        w.prompter().expect_message("INFORMACION", menu == "Acumula_Picos"
                                                       ? std::string(kInfoPicosText)
                                                       : std::string(kInfoMaximosText));
        ASSERT_TRUE(w.lumo.choose_menu(menu));
        for (std::size_t i = 0; i < presses.size(); ++i) {
            // Without tracking, a press carries only a wavelength, and y is fixed at 1.
            std::string x = presses[i], y = "1";
            if (menu == "Acumula_Picos") {
                // The commas at a and b split "694.0,4.8," into x, y and an empty value.
                const auto a = x.find(','), b = x.find(',', a + 1);
                const std::string value = x.substr(b + 1);
                y = x.substr(a + 1, b - a - 1);
                x = x.substr(0, a);
                w.prompter().expect_form("Tempe_Form", [value](Form& f) {
                    // An empty value closes Tempe_Form without accepting, which is the case where
                    // the previous value is repeated.
                    if (value.empty()) return f.request_close();
                    f.type("Text_Tempe", value);
                    f.click("Command1");
                });
            }
            // Only the last press of a run that fills its count expects kFin.
            if (ends && i + 1 == presses.size()) w.prompter().expect_message("AVISO", kFin);
            w.lumo.type("PuntX", x);
            w.lumo.type("PuntY", y);
            ASSERT_TRUE(w.lumo.click("Bot_Acumula"));
        }
        w.prompter().verify();
    }

    static void save(MainWindow& w, const std::string& menu, std::optional<std::string> path) {
        // A nullopt path answers the save dialog with a cancel.
        w.prompter().expect_file(std::move(path));
        ASSERT_TRUE(w.lumo.choose_menu(menu));
        w.prompter().verify();
    }

    static constexpr const char* kInfoMaximosText =
        "Marcar los máximos con el puntero del ratón,  pulsando el botón izquierdo, y acumular "
        "pulsando el botón que aparece en la pantalla";
    static constexpr const char* kInfoPicosText =
        "Marcar los máximos o picos con el puntero del ratón,  pulsando el botón izquierdo, y "
        "acumular pulsando el botón que aparece en la pantalla";

    // temp_ owns the folder for the fixture's life, and folder_ keeps its path from SetUp.
    lumo::test::TempFolder temp_;

    fs::path folder_;
};

TEST_F(SaveSampleFile, BothAskThroughTheSaveDialog) {
    MainWindow w;
    w.ws.Fichero_Datos = at("ultimo.ASC");
    // The name comes from capa.ASC, the spectrum file, so the proposals are capa_maximos.ASC and
    // capa_seguidos.ASC; ultimo.ASC plays no part.
    w.ws.Fichero_Espectro = at("capa.ASC");
    save(w, "Muestra_Salvar_Max", std::nullopt);
    save(w, "Salvar_Picos", std::nullopt);
    ASSERT_EQ(w.prompter().file_requests().size(), 2u);
    // Each proposes a name of its own kind, from the spectrum's.
    EXPECT_EQ(w.prompter().file_requests()[0].file_name, at("capa_maximos.ASC"));
    EXPECT_EQ(w.prompter().file_requests()[1].file_name, at("capa_seguidos.ASC"));
    for (const auto& r : w.prompter().file_requests()) {
        EXPECT_TRUE(r.save);
        EXPECT_TRUE(r.overwrite_prompt);
        EXPECT_EQ(r.title, "Seleccionar directorio y escribir el nombre del fichero");
        EXPECT_EQ(r.filter, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC");
        // Index 2 picks the second filter, the .ASC files.
        EXPECT_EQ(r.filter_index, 2);
    }
    // Cancelling ends the command silently.
    EXPECT_EQ(w.ws.Fichero_Datos, at("ultimo.ASC"));
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);
}

TEST_F(SaveSampleFile, MaximaFileHoldsEveryRequestedEntry) {
    MainWindow w;
    run(w, "Muestra_Acum_Max", "4", {"600", "620", "640", "660"}, true);
    save(w, "Muestra_Salvar_Max", at("maximos.ASC"));
    EXPECT_EQ(read_file(at("maximos.ASC")), "600\r\n620\r\n640\r\n660\r\n");
    // A successful save makes the written file the current data file.
    EXPECT_EQ(w.ws.Fichero_Datos, at("maximos.ASC"));
    EXPECT_EQ(w.lumo.pointer, MousePointer::Default);

    // 3 requested and 2 marked: the third line is the earlier run's, and the file is replaced.
    run(w, "Muestra_Acum_Max", "3", {"700", "710"}, false);
    save(w, "Muestra_Salvar_Max", at("maximos.ASC"));
    // The saved list holds 3 entries: the two new ones and the third left from the first run; the
    // file is rewritten, not appended to.
    EXPECT_EQ(read_file(at("maximos.ASC")), "700\r\n710\r\n640\r\n");
}

TEST_F(SaveSampleFile, InAFreshProgramEntriesNotMarkedAreZero) {
    MainWindow w;
    run(w, "Muestra_Acum_Max", "3", {"600", "620"}, false);
    save(w, "Muestra_Salvar_Max", at("m.ASC"));
    // The unmarked third entry is 0 in a fresh program.
    EXPECT_EQ(read_file(at("m.ASC")), "600\r\n620\r\n0\r\n");
}

TEST_F(SaveSampleFile, TrackingFileHoldsValueWavelengthAndIntensity) {
    MainWindow w;
    run(w, "Acumula_Picos", "3", {"694.2,5.1,300", "694.0,4.8,250", "693.8,4.5,200"}, true);
    save(w, "Salvar_Picos", at("picos.ASC"));
    // Each line is value, wavelength and intensity; 694.0 is written as 694.
    EXPECT_EQ(read_file(at("picos.ASC")), "300,694.2,5.1\r\n250,694,4.8\r\n200,693.8,4.5\r\n");
    EXPECT_EQ(w.ws.Fichero_Datos, at("picos.ASC"));
}

TEST_F(SaveSampleFile, ATrackingValueNotAcceptedRepeatsThePreviousOne) {
    MainWindow w;
    run(w, "Acumula_Picos", "3", {"694.2,5.1,300", "694.0,4.8,", "693.8,4.5,200"}, true);
    save(w, "Salvar_Picos", at("picos.ASC"));
    // The second value was refused, so its line repeats 300.
    EXPECT_EQ(read_file(at("picos.ASC")), "300,694.2,5.1\r\n300,694,4.8\r\n200,693.8,4.5\r\n");
}

TEST_F(SaveSampleFile, ACountOfZeroWritesAnEmptyFile) {
    MainWindow w;
    // An empty count asks for zero entries, so the single press already ends the run and the file
    // is empty.
    run(w, "Muestra_Acum_Max", "", {"600"}, true);
    save(w, "Muestra_Salvar_Max", at("vacio.ASC"));
    EXPECT_EQ(read_file(at("vacio.ASC")), "");
}

TEST_F(SaveSampleFile, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    // Both menus fail alike on a path whose folders do not exist; each case runs Muestra_Acum_Max
    // first.
    for (const char* menu : {"Muestra_Salvar_Max", "Salvar_Picos"}) {
        MainWindow w;
        run(w, "Muestra_Acum_Max", "1", {"600"}, true);
        w.prompter().expect_file(at("no/existe/m.ASC"));
        w.prompter().expect_message("MENSAJE DE ERROR",
                                    "Error  76: No se ha encontrado la ruta de acceso");
        ASSERT_TRUE(w.lumo.choose_menu(menu));
        w.prompter().verify();
        EXPECT_EQ(w.lumo.pointer, MousePointer::Default) << menu;
        // The error box leaves its title in Titulo_Mensaje.
        EXPECT_EQ(w.ws.Titulo_Mensaje, "MENSAJE DE ERROR") << menu;
        EXPECT_TRUE(fs::is_empty(folder_)) << menu;
    }
}

}  // namespace
}  // namespace lumo
