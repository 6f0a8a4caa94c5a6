/*
 * Tests the spectrum canvas: the wavelength numbers under the plot, init_canvas erasing and
 * drawing the grid, how draw_point places workspace points, the guards for a non-positive point
 * count, the cursor readouts, and where Dibujar_Ejes prints the axis numbers around the canvas in
 * twips. Workspaces are built on the heap with make_unique.
 */
#include "plot/canvas.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/display.h"

namespace lumo {
namespace {

using test::dots;
using test::lines;
using test::texts;

// l1 and l2 are the two ends of the wavelength range; expected holds the six texts from l1 to l2.
struct LabelCase {
    const char* what;
    double l1, l2;
    std::vector<std::string> expected;
};

// The wavelength numbers of the main plot read evenly: the same decimals on every number of
// the axis, as few as make the steps read equal.
TEST(WavelengthLabels, ReadEvenlyAtTheTicks) {
    const LabelCase cases[] = {
        {"start range", 0, 500, {" 0", " 100", " 200", " 300", " 400", " 500"}},
        {"whole numbers, nothing cut", 400, 700, {" 400", " 460", " 520", " 580", " 640", " 700"}},
        {"steps of a quarter, two decimals on every number (400.7 would be cut)",
         400.25,
         401.5,
         {" 400.25", " 400.50", " 400.75", " 401.00", " 401.25", " 401.50"}},
        {"steps of a half", 0, 2.5, {" 0", " .5", " 1.0", " 1.5", " 2.0", " 2.5"}},
        {"steps of a fifth",
         500,
         501,
         {" 500.0", " 500.2", " 500.4", " 500.6", " 500.8", " 501.0"}},
        {"descending range", 700, 400, {" 700", " 640", " 580", " 520", " 460", " 400"}},
        // The rule's length 4 would show 1000 as " 100": the whole numbers are kept instead.
        {"a cut never enters the whole part",
         850,
         1100,
         {" 850", " 900", " 950", " 1000", " 1050", " 1100"}},
        // Length 7 keeps two decimals: 690.005 and 690.01 would both read as 690.0x pairs.
        {"rule giving alike neighbours",
         690,
         690.025,
         {" 690.000", " 690.005", " 690.010", " 690.015", " 690.020", " 690.025"}},
    };
    // Each case is named by what, which the failure message prints.
    for (const auto& c : cases) EXPECT_EQ(wavelength_labels(c.l1, c.l2), c.expected) << c.what;
}

TEST(SpectrumCanvas, InitialisationErasesAndDrawsTheGridInOrder) {
    Surface s;
    s.dot(1, 1);
    // The dot drawn before is erased; the background turns blue, the foreground white.
    init_canvas(s);
    EXPECT_EQ(s.background(), rgb(0, 0, 255));
    EXPECT_EQ(s.foreground(), rgb(255, 255, 255));
    EXPECT_TRUE(dots(s).empty());
    const auto l = lines(s);
    // Only the bottom and left edges get ticks here: four each at 100..400, bottom ones 7 units
    // tall first, then left ones 5 units wide.
    ASSERT_EQ(l.size(), 8u);
    for (int k = 1; k <= 4; ++k) {
        const auto& bottom = l[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(bottom.x1, 100 * k);
        EXPECT_EQ(bottom.y1, 0);
        EXPECT_EQ(bottom.x2, 100 * k);
        EXPECT_EQ(bottom.y2, 7);
        const auto& left = l[static_cast<std::size_t>(k + 3)];
        EXPECT_EQ(left.x1, 0);
        EXPECT_EQ(left.y1, 100 * k);
        EXPECT_EQ(left.x2, 5);
        EXPECT_EQ(left.y2, 100 * k);
        EXPECT_EQ(left.color, rgb(255, 255, 255));
    }
    // y grows upwards: user y = 0 is the bottom edge of the widget.
    EXPECT_DOUBLE_EQ(l[0].ny1, 1.0);
    EXPECT_DOUBLE_EQ(l[4].nx1, 0.0);
}

TEST(SpectrumCanvas, PointMappingSpreadsNPointsShortOfTheRightEdge) {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 1000;
    ws->Espectro(1000) = 2;
    Surface s;
    init_canvas(s);
    // With 1000 points, point 1000 lands at x = 499.5, half a unit short of the 500 edge; an
    // intensity of 2 lands at y = 100.
    draw_point(s, *ws, 1000);
    ASSERT_EQ(dots(s).size(), 1u);
    EXPECT_DOUBLE_EQ(dots(s)[0].x, 499.5);
    EXPECT_DOUBLE_EQ(dots(s)[0].y, 100);
}

TEST(SpectrumCanvas, NoPointsMeansNoDotsAndNoDivisionByZero) {
    auto ws = std::make_unique<Workspace>();
    Surface s;
    // Counts of 0 and -3 must draw nothing and point_x gives no position rather than dividing by
    // the count.
    for (double n : {0.0, -3.0}) {
        ws->Num_Puntos = n;
        draw_point(s, *ws, 1);
        draw_points(s, *ws, ws->Espectro);
        EXPECT_FALSE(point_x(1, n).has_value());
    }
    EXPECT_TRUE(dots(s).empty());
}

TEST(CursorReadout, ReadsTheMousePositionItself) {
    auto ws = std::make_unique<Workspace>();
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    EXPECT_EQ(readout_x(*ws, 500), " 800");
    EXPECT_EQ(readout_x(*ws, 0), " 400");
    // Canvas x 0..500 maps onto Lon1..Lon2 = 400..800, so 125 reads 400 + 125 / 500 * 400 = 500.
    EXPECT_EQ(readout_x(*ws, 125), " 500");
    EXPECT_EQ(readout_y(500), " 10");
    EXPECT_EQ(readout_y(0), " 0");
    // Canvas y 500 reads 10 and -25 reads -.5, without a 0 before the point.
    EXPECT_EQ(readout_y(-25), "-.5");
    // The same range on both ends reads that wavelength everywhere.
    ws->Lon2 = 400;
    EXPECT_EQ(readout_x(*ws, 250), " 400");
}

TEST(AxisNumbers, StandUnderTheTicksAndLeftOfTheCanvas) {
    Surface window;
    // The canvas is Place{1200, 120, 8295, 5895}: x numbers at left + i * width / 5, 100 twips
    // below its bottom, and y numbers " 100" down to " 0" from top to bottom, 50 twips left of it.
    const Place c{1200, 120, 8295, 5895};
    Dibujar_Ejes(window, c, Font{}, rgb(0, 0, 128), 0, 500);
    const auto t = texts(window);
    ASSERT_EQ(t.size(), 12u);
    for (int i = 0; i <= 5; ++i) {
        const auto& x = t[static_cast<std::size_t>(i)];
        EXPECT_DOUBLE_EQ(x.x, 1200 + i * 8295 / 5.0);
        EXPECT_DOUBLE_EQ(x.y, 120 + 5895 + 100);
        EXPECT_EQ(x.halign, HAlign::Center);
        EXPECT_EQ(x.valign, VAlign::Top);
        const auto& y = t[static_cast<std::size_t>(6 + i)];
        EXPECT_EQ(y.text, std::string(" ") + std::to_string(100 - 20 * i));
        EXPECT_DOUBLE_EQ(y.x, 1150);
        EXPECT_DOUBLE_EQ(y.y, 120 + i * 5895 / 5.0);
        EXPECT_EQ(y.halign, HAlign::Right);
        EXPECT_EQ(y.color, rgb(0, 0, 128));
    }
}

}  // namespace
}  // namespace lumo
