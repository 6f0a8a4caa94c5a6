/*
 * Tests how Form dispatches user actions (clicks, typing, option choices, menu commands, list
 * selection, shortcut-free Return and Escape) to the handlers of named controls and menu items.
 * Each action call returns whether a handler ran, and a control that is missing, hidden or
 * disabled takes nothing. Tests are checked through counters or strings captured by the handlers.
 * One test in between covers Surface instead: its display list, the normalised coordinates of a
 * dot and the erase on a new background.
 */
#include "platform/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo {
namespace {

TEST(Form, EventsReachOnlyVisibleEnabledControls) {
    Form f("F");
    int clicks = 0;
    // add hands back a reference to the stored control, so the handler set here is the one the
    // form later calls.
    f.add(button("B", "Botón", {})).on_click = [&] { ++clicks; };
    EXPECT_TRUE(f.click("B"));
    f.control("B").enabled = false;
    EXPECT_FALSE(f.click("B"));
    f.control("B").enabled = true;
    f.control("B").visible = false;
    EXPECT_FALSE(f.click("B"));
    // An unknown name answers false instead of failing; only the first click got through, so
    // clicks ends at 1.
    EXPECT_FALSE(f.click("Missing"));
    EXPECT_EQ(clicks, 1);
}

TEST(Form, TypingFiresChangeOnlyWhenTheTextChanges) {
    Form f("F");
    int changes = 0;
    f.add(text_box("T", {})).on_change = [&] { ++changes; };
    f.type("T", "abc");
    // Typing the same text again is no change, so on_change does not fire a second time.
    f.type("T", "abc");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.control("T").text, "abc");
}

TEST(Form, OptionButtonsOfOneContainerExcludeEachOther) {
    Form f("F");
    f.add(option("Option1", "A", {}));
    f.add(option("Option2", "B", {}));
    // Both options were added straight to the form, so they share one container and clicking
    // Option2 clears Option1.
    f.click("Option1");
    f.click("Option2");
    EXPECT_FALSE(f.control("Option1").value);
    EXPECT_TRUE(f.control("Option2").value);
}

TEST(Form, MenuItemsOfADisabledSubmenuCannotBeChosen) {
    Form f("F");
    int runs = 0;
    f.menu().push_back(submenu("M", "Menú", {item("A", "A", [&] { ++runs; }), item("B", "B")}));
    EXPECT_TRUE(f.choose_menu("A"));
    EXPECT_FALSE(f.choose_menu("B")) << "an item without a handler is disabled";
    // Disabling the parent submenu blocks item A even though A has a handler.
    f.menu_item("M").enabled = false;
    EXPECT_FALSE(f.choose_menu("A"));
    EXPECT_EQ(runs, 1);
}

TEST(Form, ListSelectionChecksTheIndex) {
    Form f("F");
    int clicks = 0;
    Control& l = f.add(list_box("L", {}));
    l.items = {"a", "b"};
    l.on_click = [&] { ++clicks; };
    EXPECT_TRUE(f.select("L", 1));
    // Index 2 is past the two items: the call fails, list_index stays 1 and on_click does not run
    // again.
    EXPECT_FALSE(f.select("L", 2));
    EXPECT_EQ(f.control("L").list_index, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(Surface, KeepsTheDisplayListUntilErased) {
    Surface s;
    s.set_scale(0, 500, 500, -500);
    s.dot(250, 125);
    s.set_foreground(rgb(1, 2, 3));
    s.line(0, 0, 500, 500);
    ASSERT_EQ(s.items().size(), 2u);
    // With the scale left 0, top 500, width 500, height -500, the dot at (250, 125) gives nx = 250
    // / 500 = 0.5 and ny = (125 - 500) / -500 = 0.75.
    const DotItem d = std::get<DotItem>(s.items()[0]);
    EXPECT_DOUBLE_EQ(d.nx, 0.5);
    EXPECT_DOUBLE_EQ(d.ny, 0.75);
    const auto before = s.revision();
    // A new background erases the list and raises the revision count.
    s.set_background(rgb(0, 0, 255));
    EXPECT_TRUE(s.items().empty());
    EXPECT_GT(s.revision(), before);
    // A zero extent is refused rather than dividing by it later.
    s.set_scale(0, 0, 0, 0);
    // The refused scale leaves the 0..500 one in force, so x = 1 still gives nx = 1 / 500.
    s.dot(1, 1);
    EXPECT_DOUBLE_EQ(std::get<DotItem>(s.items()[0]).nx, 1.0 / 500);
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Each case fixes which button Return and Escape press: named default and cancel buttons are
// pressed directly; with none named, a single visible button takes Return and Escape runs
// on_frame_close; two unnamed buttons leave Return idle; a menu bar stops both keys.
TEST(Form, ReturnAndEscapePressTheDialogsButtons) {
    struct Case {
        const char* what;
        std::string default_button, cancel_button;
        bool with_menu;
        std::vector<std::string> buttons;  // visible buttons declared
        std::string on_return, on_escape;  // what each key does ("" nothing, "frame")
    };
    const Case cases[] = {
        {"named buttons",
         "Command1",
         "Command2",
         false,
         {"Command1", "Command2"},
         "Command1",
         "Command2"},
        {"only one button, none named", "", "", false, {"Command1"}, "Command1", "frame"},
        {"two buttons, none named", "", "", false, {"Command1", "Command2"}, "", "frame"},
        {"a window with a menu bar",
         "Command1",
         "Command2",
         true,
         {"Command1", "Command2"},
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form f("F");
        f.default_button = c.default_button;
        f.cancel_button = c.cancel_button;
        if (c.with_menu) f.menu().push_back(item("Menu_X", "X", [] {}));
        std::string pressed;
        // Each handler captures its button's name by value, so pressed tells which one ran.
        for (const auto& b : c.buttons)
            f.add(button(b, b, {0, 0, 100, 100})).on_click = [&pressed, b] { pressed = b; };
        f.on_frame_close = [&pressed] { pressed = "frame"; };

        EXPECT_EQ(f.press_return(), !c.on_return.empty());
        EXPECT_EQ(pressed, c.on_return);
        // Cleared so the Escape result is checked apart from the Return result.
        pressed.clear();
        EXPECT_EQ(f.press_escape(), !c.on_escape.empty());
        EXPECT_EQ(pressed, c.on_escape);
    }
}

// A named default that is disabled or hidden is not pressed, and Return does not fall back to
// anything else.
TEST(Form, ReturnDoesNotPressAHiddenOrDisabledDefault) {
    Form f("F");
    f.default_button = "Command1";
    int clicks = 0;
    f.add(button("Command1", "Aceptar", {0, 0, 100, 100})).on_click = [&] { ++clicks; };
    f.control("Command1").enabled = false;
    EXPECT_FALSE(f.press_return());
    f.control("Command1").enabled = true;
    f.control("Command1").visible = false;
    EXPECT_FALSE(f.press_return());
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace lumo
