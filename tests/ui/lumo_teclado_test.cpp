// The main window by keyboard: every entry of the menu bar has its letter, the usual
// shortcuts run their commands through the same path as the menus, and the detector in use
// carries a check mark.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/main_window.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

using test::MainWindow;

// Walks the menu tree recursively. Each visible item needs a nonzero mnemonic that appears in its
// own caption, case-sensitively, and that no visible sibling shares, case-insensitively: "F" and
// "f" clash. The set is local to each call, so only siblings are compared. A hidden item is
// skipped together with all of its children.
void letters_are_distinct(const std::vector<MenuItem>& items, const std::string& where) {
    std::set<char> seen;
    for (const MenuItem& m : items) {
        if (!m.visible) continue;
        EXPECT_NE(m.mnemonic, 0) << where << " > " << m.caption;
        // The char is cast to unsigned char before tolower, because passing a negative char, such
        // as an accented letter, to tolower is undefined.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(m.mnemonic)));
        EXPECT_TRUE(seen.insert(lower).second)
            << where << " > " << m.caption << " repeats " << lower;
        // The letter is one of the caption's own.
        EXPECT_NE(m.caption.find(m.mnemonic), std::string::npos) << m.caption;
        // The path grows with each level, such as " > Fichero", so a failure names the exact
        // entry.
        letters_are_distinct(m.children, where + " > " + m.caption);
    }
}

TEST(LumoKeyboard, EveryMenuEntryHasALetterOfItsOwnCaption) {
    MainWindow w;
    letters_are_distinct(w.lumo.menu(), "");
    // The letters Alt takes on the menu bar, and the captions as they were.
    const std::vector<std::pair<std::string, char>> bar{
        {"Fichero", 'F'}, {"Edición", 'E'},   {"Detección", 'D'}, {"Barrido", 'B'},
        {"Gráfica", 'G'}, {"Registros", 'R'}, {"Muestra", 'M'},   {"Cálculo", 'C'}};
    // The assert keeps the indexing below in range. Menus past the eighth are not checked here.
    ASSERT_GE(w.lumo.menu().size(), bar.size());
    for (std::size_t i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(w.lumo.menu()[i].caption, bar[i].first);
        EXPECT_EQ(w.lumo.menu()[i].mnemonic, bar[i].second) << bar[i].first;
    }
}

TEST(LumoKeyboard, ShortcutsRunTheirCommands) {
    struct Case {
        const char* keys;
        const char* item;
        std::string shown;  // the first thing the command shows
    };
    // shown is the first prompter log entry: either "file" and its title, or "message", the title,
    // a colon and the text.
    const Case cases[] = {
        {"Ctrl+O", "Menu_Fichero_Cargar", "file Seleccionar el fichero de datos"},
        {"Ctrl+S", "Menu_Fichero_Salvar",
         "file Seleccionar directorio y escribir el nombre del fichero"},
        {"F5", "Menu_Lanzar",
         "message AVISO: No se ha elegido ningún detector. Elija uno en Detección > Tarjeta."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        MainWindow w;
        EXPECT_EQ(w.lumo.menu_item(c.item).shortcut, c.keys);
        // rfind with position 0 tests for a prefix. Cancelling the file dialog ends the command
        // with nothing else shown.
        if (c.shown.rfind("file", 0) == 0)
            w.prompter().expect_file(std::nullopt);  // cancelled: nothing happens
        else
            w.prompter().expect_message(
                "AVISO", "No se ha elegido ningún detector. Elija uno en Detección > Tarjeta.");
        EXPECT_TRUE(w.lumo.press_shortcut(c.keys));
        w.prompter().verify();
        // The assert guards front(), which would be undefined on an empty log.
        ASSERT_FALSE(w.prompter().log().empty());
        EXPECT_EQ(w.prompter().log().front(), c.shown);
    }
    MainWindow w;
    EXPECT_EQ(w.lumo.menu_item("Imprimir_Impresora").shortcut, "Ctrl+P");
    EXPECT_EQ(w.lumo.menu_item("Menu_Fichero_Salir").shortcut, "Ctrl+Q");
    // A key with no binding is reported as unhandled.
    EXPECT_FALSE(w.lumo.press_shortcut("Ctrl+Z"));
}

TEST(LumoKeyboard, TheDetectorInUseIsChecked) {
    MainWindow w;
    const char* const items[] = {"Tarjeta_HPIB", "HPIB_LCK", "Tarjeta_PCL", "Prueba"};
    // Every detector item must carry a checked callback. The && keeps an empty one from being
    // called, and the items reporting true are collected.
    auto checked = [&] {
        std::vector<std::string> on;
        for (const char* name : items) {
            const MenuItem& m = w.lumo.menu_item(name);
            EXPECT_TRUE(static_cast<bool>(m.checked)) << name;
            if (m.checked && m.checked()) on.push_back(name);
        }
        return on;
    };
    EXPECT_EQ(checked(), std::vector<std::string>{});  // none chosen at start
    // Each choice must leave only itself checked, so choosing one detector clears the mark on the
    // one before.
    for (const char* name : {"Prueba", "HPIB_LCK", "Tarjeta_HPIB"}) {
        ASSERT_TRUE(w.lumo.choose_menu(name));
        EXPECT_EQ(checked(), std::vector<std::string>{name});
    }
}

TEST(LumoKeyboard, TipoDeEspectroOpensWithThePresentChoiceChecked) {
    for (const double mode : {1.0, 2.0}) {
        SCOPED_TRACE(mode);
        MainWindow w;
        w.ws.Modo_Espectro = mode;
        // The option buttons must mirror the present mode. Pressing Return accepts that choice, so
        // the mode comes back unchanged.
        w.prompter().expect_form("TipoLumo", [&](Form& f) {
            EXPECT_EQ(f.control("Option1").value, mode == 1);
            EXPECT_EQ(f.control("Option2").value, mode == 2);
            f.press_return();
        });
        ASSERT_TRUE(w.lumo.choose_menu("Tipo_Espectro"));
        EXPECT_EQ(w.ws.Modo_Espectro, mode);
    }
}

}  // namespace
}  // namespace lumo
