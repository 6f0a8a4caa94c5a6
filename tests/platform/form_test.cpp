#include "platform/form.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(Form, EventsReachOnlyVisibleEnabledControls) {
    Form f("F");
    int clicks = 0;
    f.add(button("B", "Botón", {})).on_click = [&] { ++clicks; };
    EXPECT_TRUE(f.click("B"));
    f.control("B").enabled = false;
    EXPECT_FALSE(f.click("B"));
    f.control("B").enabled = true;
    f.control("B").visible = false;
    EXPECT_FALSE(f.click("B"));
    EXPECT_FALSE(f.click("Missing"));
    EXPECT_EQ(clicks, 1);
}

TEST(Form, TypingFiresChangeOnlyWhenTheTextChanges) {
    Form f("F");
    int changes = 0;
    f.add(text_box("T", {})).on_change = [&] { ++changes; };
    f.type("T", "abc");
    f.type("T", "abc");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.control("T").text, "abc");
}

TEST(Form, OptionButtonsOfOneContainerExcludeEachOther) {
    Form f("F");
    f.add(option("Option1", "A", {}));
    f.add(option("Option2", "B", {}));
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
    const auto& d = std::get<DotItem>(s.items()[0]);
    EXPECT_DOUBLE_EQ(d.nx, 0.5);
    EXPECT_DOUBLE_EQ(d.ny, 0.75);
    const auto before = s.revision();
    s.set_background(rgb(0, 0, 255));
    EXPECT_TRUE(s.items().empty());
    EXPECT_GT(s.revision(), before);
    // A zero extent is refused rather than dividing by it later.
    s.set_scale(0, 0, 0, 0);
    s.dot(1, 1);
    EXPECT_DOUBLE_EQ(std::get<DotItem>(s.items()[0]).nx, 1.0 / 500);
}

}  // namespace
}  // namespace lumo
