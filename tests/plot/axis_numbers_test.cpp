/*
 * Tests the text of axis numbers: cut_number shortens a number's text to a length by dropping
 * decimals only, range_numbers formats six evenly spaced values between two ends with one shared
 * count of decimals, and print_x_numbers and print_y_numbers place texts around a canvas rectangle
 * in twips with fixed alignment.
 */
#include "plot/axis_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/display.h"

namespace lumo {
namespace {

// Each case gives a text, a length n and the result: decimals beyond n go but the point may stay
// (" 400.2" at 5 reads " 400."); a whole part or an exponent form longer than n is returned whole;
// digits are dropped, not rounded (" .015" at 4 reads " .01").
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

TEST(RangeNumbers, RoundStepsComeOutAsTheyAre) {
    // 690 to 700 in five steps is a step of 2, whole numbers, so no decimals appear.
    EXPECT_EQ(range_numbers(690, 700, 5, 5),
              (std::vector<std::string>{" 690", " 692", " 694", " 696", " 698", " 700"}));
    EXPECT_EQ(range_numbers(400, 800, 5, 5),
              (std::vector<std::string>{" 400", " 480", " 560", " 640", " 720", " 800"}));
    EXPECT_EQ(
        range_numbers(10000, 20000, 5, 5),
        (std::vector<std::string>{" 10000", " 12000", " 14000", " 16000", " 18000", " 20000"}));
    // Steps of 5 and 2.5 x 10^n with the same decimals on every number.
    EXPECT_EQ(range_numbers(1.5, 4, 5, 4),
              (std::vector<std::string>{" 1.5", " 2.0", " 2.5", " 3.0", " 3.5", " 4.0"}));
    EXPECT_EQ(
        range_numbers(1.125, 2.375, 5, 4),
        (std::vector<std::string>{" 1.125", " 1.375", " 1.625", " 1.875", " 2.125", " 2.375"}));
}

// Every number of an axis gets the same, fewest decimals with which the steps between them
// read equal (or unequal by one unit of the last decimal, at most 5 % of a step), rounded, never
// cut. Expected texts worked out from the values lo + i (hi - lo) / 5 with Python's decimal
// module (quantize, ROUND_HALF_EVEN, as std::to_chars rounds the binary value).
TEST(RangeNumbers, NeverShowAWrongOrUnevenLookingNumber) {
    struct Case {
        const char* what;
        double lo, hi;
        std::size_t n;
        std::vector<std::string> shown;
    };
    // Second case: the values run 1.7762 to 1.7968 in steps near 0.0041; at three decimals the
    // steps would read 4 and 5 thousandths, so four decimals are kept.
    const Case cases[] = {
        {"a bare point (691.6 cut to 691.)",
         690,
         698,
         5,
         {" 690.0", " 691.6", " 693.2", " 694.8", " 696.4", " 698.0"}},
        {"steps of 4 and 5 thousandths would look uneven: 1.776 1.780 1.784 1.789",
         1239.8 / 698,
         1239.8 / 690,
         5,
         {" 1.7762", " 1.7803", " 1.7845", " 1.7886", " 1.7927", " 1.7968"}},
        {"alike and bare points together",
         400,
         401,
         5,
         {" 400.0", " 400.2", " 400.4", " 400.6", " 400.8", " 401.0"}},
        {"below one, no 0 before the point; the origin reads 0",
         0,
         .01,
         4,
         {" 0", " .002", " .004", " .006", " .008", " .010"}},
        {"negative values",
         -2,
         -1.99,
         5,
         {"-2.000", "-1.998", "-1.996", "-1.994", "-1.992", "-1.990"}},
        {"descending", 698, 690, 5, {" 698.0", " 696.4", " 694.8", " 693.2", " 691.6", " 690.0"}},
        {"rounded, not cut (1.54975 is 1.55)",
         1.54975,
         3.0995,
         5,
         {" 1.55", " 1.86", " 2.17", " 2.48", " 2.79", " 3.10"}},
        {"the α axis of a top with 15 digits",
         174179.0116,
         0,
         16,
         {" 174179", " 139343", " 104507", " 69672", " 34836", " 0"}},
        {"exponents stay whole",
         0,
         1e-5,
         5,
         {" 0", " 2E-06", " 4E-06", " 6E-06", " 8E-06", " 1E-05"}},
        {"an axis of no extent stays as it is", 5, 5, 5, {" 5", " 5", " 5", " 5", " 5", " 5"}},
    };
    // The third argument 5 gives five steps, hence six texts per case.
    for (const auto& c : cases) EXPECT_EQ(range_numbers(c.lo, c.hi, 5, c.n), c.shown) << c.what;
}

// The canvas is Place{1000, 200, 5000, 4000}: x numbers spread from 1000 to 6000 and stand at
// 4300, 100 twips below its bottom at 200 + 4000; y numbers stand at 950, 50 twips left of it,
// from 200 down to 4200.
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
