// "Barrido" > "Información": texts that the laboratory's files cannot hold are named before
// they are stored, so that nothing is turned into "?" without the user knowing.
#include <gtest/gtest.h>

#include <string>

#include "files/file_io.h"
#include "support/main_window.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

using test::MainWindow;

const std::string kWarning =
    "Estos caracteres no caben en los ficheros de datos y se salvarán como \"?\": ≈→\n"
    "Aceptar los guarda así; Cancelar vuelve a la información.";

TEST(InfoDialog, AceptarNamesTheCharactersAFileCannotHold) {
    struct Case {
        const char* what;
        Answer answer;    // to the warning
        bool stored;      // the texts reached Datos_Info
        bool still_open;  // the dialog waits for the texts to be mended
    };
    const Case cases[] = {
        {"OK stores them as they are", Answer::Ok, true, false},
        {"Cancelar goes back to the boxes", Answer::Cancel, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        bool open_after = false;
        w.prompter().expect_form("Info", [&](Form& f) {
            f.type("Text1", "T → 5 K", 11);
            f.type("Text1", "≈ 2 GPa, cara (100) ñ €", 10);
            w.prompter().expect_message("AVISO", kWarning, c.answer);
            f.click("Command1");
            open_after = !f.is_closed();
            if (!f.is_closed()) f.click("Command2");
        });
        ASSERT_TRUE(w.lumo.choose_menu("Informa"));
        EXPECT_EQ(open_after, c.still_open);
        EXPECT_EQ(w.ws.Datos_Info(11) == "T → 5 K", c.stored);
        EXPECT_EQ(w.ws.Datos_Info(10) == "≈ 2 GPa, cara (100) ñ €", c.stored);
    }
}

TEST(InfoDialog, TextsTheFileHoldsAreStoredWithoutAWord) {
    MainWindow w;
    w.prompter().expect_form("Info", [](Form& f) {
        f.type("Text1", "GaAs, cara (100) ñ € ¿?", 0);
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Informa"));
    EXPECT_EQ(w.ws.Datos_Info(0), "GaAs, cara (100) ñ € ¿?");
}

// What the warning promised is what the file holds: the two characters as "?".
TEST(InfoDialog, TheSavedFileHoldsAQuestionMarkForEachNamedCharacter) {
    test::TempFolder temp;
    MainWindow w;
    w.prompter().expect_form("Info", [&](Form& f) {
        f.type("Text1", "T → 5 K", 11);
        f.type("Text1", "≈ 2 GPa", 10);
        w.prompter().expect_message("AVISO", kWarning, Answer::Ok);
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Informa"));
    w.prompter().expect_file(temp.at("info.ASC"));
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Fichero_Salvar"));
    const std::string bytes = read_file(temp.at("info.ASC"));
    EXPECT_NE(bytes.find("\"? 2 GPa\"\r\n\"T ? 5 K\"\r\n"), std::string::npos);
}

}  // namespace
}  // namespace lumo
