#include "plot/axis_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/display.h"

namespace lumo {
namespace {

TEST(CutNumber, DropsDecimalsOnly) {
    struct Case {
        const char* text;
        std::size_t n;
        const char* cut;
    };
    const Case cases[] = {
        {" 400.2", 5, " 400."},  {" 400", 5, " 400"},
        {" .015", 4, " .01"},    {"-.005", 4, "-.00"},
        {" 1000", 4, " 1000"},   {"-1000", 4, "-1000"},
        {" 1000.5", 5, " 1000"}, {" 1000.5", 4, " 1000.5"},
        {" 2E-05", 4, " 2E-05"}, {"-1.5E+07", 5, "-1.5E+07"},
        {" 10000", 5, " 10000"}, {" 12000", 5, " 12000"},
        {" 632.8", 5, " 632."},  {"", 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cut_number(c.text, c.n), c.cut) << c.text << " at " << c.n;
}

TEST(RangeNumbers, SpreadEvenlyAndCut) {
    EXPECT_EQ(range_numbers(400, 401, 5, 5),
              (std::vector<std::string>{" 400", " 400.", " 400.", " 400.", " 400.", " 401"}));
    EXPECT_EQ(
        range_numbers(10000, 20000, 5, 5),
        (std::vector<std::string>{" 10000", " 12000", " 14000", " 16000", " 18000", " 20000"}));
}

TEST(AxisNumbers, StandAroundTheCanvasInTwips) {
    Surface window;
    const Place c{1000, 200, 5000, 4000};
    print_x_numbers(window, c, {"a", "b", "c"}, Font{}, rgb(1, 2, 3));
    print_y_numbers(window, c, {"t", "m", "b"}, Font{}, rgb(1, 2, 3));
    const auto t = test::texts(window);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_DOUBLE_EQ(t[0].x, 1000);
    EXPECT_DOUBLE_EQ(t[1].x, 3500);
    EXPECT_DOUBLE_EQ(t[2].x, 6000);
    EXPECT_DOUBLE_EQ(t[2].y, 4300);
    EXPECT_EQ(t[2].halign, HAlign::Center);
    EXPECT_EQ(t[2].valign, VAlign::Top);
    EXPECT_DOUBLE_EQ(t[3].x, 950);
    EXPECT_DOUBLE_EQ(t[3].y, 200);
    EXPECT_DOUBLE_EQ(t[5].y, 4200);
    EXPECT_EQ(t[5].halign, HAlign::Right);
    EXPECT_EQ(t[5].valign, VAlign::Center);
    EXPECT_EQ(t[5].color, rgb(1, 2, 3));
}

}  // namespace
}  // namespace lumo
