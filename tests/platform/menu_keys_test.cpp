// Keyboard data of a menu tree: each entry's letter, chosen among its siblings, and the
// shortcuts that run an item from anywhere in its window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/form.h"

namespace lumo {
namespace {

TEST(MenuKeys, EachEntryGetsAFreeLetterOfItsCaption) {
    std::vector<MenuItem> bar{
        submenu("A", "Fichero", {item("a1", "Salvar"), item("a2", "Salir"), item("a3", "Sss")}),
        submenu("B", "Figura"),   // F taken: i
        submenu("C", "Cálculo"),  // C is free; the accented letter is never chosen
        submenu("D", "Ácido"),    // Á is skipped: c taken, i taken: d
        submenu("E", "& 1"),      // neither "&" nor the blank: the digit
        submenu("F", "fi"),       // f and i taken (case does not matter): none left
    };
    MenuItem given = submenu("G", "Gráfica");
    given.mnemonic = 'r';  // a letter given by the declaration stays and is not given again
    bar.insert(bar.begin(), given);
    assign_mnemonics(bar);
    const std::vector<std::pair<const char*, char>> expected{
        {"Gráfica", 'r'}, {"Fichero", 'F'}, {"Figura", 'i'}, {"Cálculo", 'C'},
        {"Ácido", 'd'},   {"& 1", '1'},     {"fi", 0}};
    ASSERT_EQ(bar.size(), expected.size());
    for (std::size_t i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i].caption, expected[i].first);  // the caption's text stays as it is
        EXPECT_EQ(bar[i].mnemonic, expected[i].second) << bar[i].caption;
    }
    // Inside a menu the letters are chosen among that menu's entries only.
    const auto& fichero = bar[1].children;
    EXPECT_EQ(fichero[0].mnemonic, 'S');
    EXPECT_EQ(fichero[1].mnemonic, 'a');
    EXPECT_EQ(fichero[2].mnemonic, 0);
}

TEST(MenuKeys, AShortcutRunsItsItemWhenTheItemCanRun) {
    int runs = 0;
    Form f("F");
    f.menu().push_back(submenu(
        "M", "Menu",
        {item("Run", "Run", [&] { ++runs; }), item("Off", "Off")}));  // no handler: disabled
    f.menu_item("Run").shortcut = "Ctrl+O";
    f.menu_item("Off").shortcut = "F5";
    EXPECT_TRUE(f.press_shortcut("Ctrl+O"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(f.press_shortcut("F5"));
    EXPECT_FALSE(f.press_shortcut("Ctrl+Q"));
    f.menu_item("M").enabled = false;  // a disabled menu takes no shortcut of its items
    EXPECT_FALSE(f.press_shortcut("Ctrl+O"));
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace lumo
