/*
 * Tests the plot helpers: axis labels rounded to even-reading decimals, CanvasScale mapping a
 * value range onto canvas units 0..500 and its error codes, plot_dots drawing all points or none,
 * tick marks along the four edges, and ScopedPen restoring width and colour. Errors are read as
 * numeric codes through error_of.
 */
#include "plot/axes.h"

#include <gtest/gtest.h>

#include "support/display.h"
#include "support/errors.h"

namespace lumo {
namespace {

using test::dots;
using test::error_of;
using test::lines;

TEST(AxisLabels, RoundedToTheDecimalsThatReadEvenly) {
    // The energy window for 400-800 nm: rounded, not cut (1.54975 reads 1.55).
    EXPECT_EQ(cut_axis_labels(1.54975, 3.0995, 5),
              (std::vector<std::string>{" 1.55", " 1.86", " 2.17", " 2.48", " 2.79", " 3.10"}));
}

TEST(CanvasScaleTest, MapsTheRangeAcrossTheCanvasAndRefusesAnEmptyOne) {
    // The first end maps to 0 and the second to 500; swapping the ends mirrors the axis.
    const CanvasScale up(1.54975, 3.0995);
    EXPECT_DOUBLE_EQ(up(1.54975), 0);
    EXPECT_DOUBLE_EQ(up(3.0995), 500);
    const CanvasScale mirrored(3.0995, 1.54975);
    EXPECT_DOUBLE_EQ(mirrored(3.0995), 0);
    EXPECT_DOUBLE_EQ(mirrored(1.54975), 500);
    EXPECT_DOUBLE_EQ(intensity_scale()(2), 100);
    // Equal ends raise code 11 at construction; a result too large for a double raises code 6.
    EXPECT_EQ(error_of([] { CanvasScale(2, 2); }), 11);
    // A position beyond a double never reaches a canvas.
    EXPECT_EQ(error_of([] { CanvasScale(0, 1e-300)(1e300); }), 6);
}

// The third point, 1e308, fails with code 6 and not even the first two dots stay on the surface.
TEST(CanvasScaleTest, PlotDrawsNothingWhenOnePointCannotBePlaced) {
    Surface s;
    const std::vector<double> y = {1, 2, 1e308, 3};
    EXPECT_EQ(error_of([&] {
                  plot_dots(
                      s, CanvasScale(0, 4), intensity_scale(), 1, 4, [](int i) { return i; },
                      [&](int i) { return y[static_cast<std::size_t>(i - 1)]; });
              }),
              6);
    EXPECT_TRUE(dots(s).empty());
}

TEST(Ticks, AllFourEdgesInOrder) {
    Surface s;
    s.set_scale(0, 500, 500, -500);
    draw_ticks(s, TickEdges::All);
    const auto l = lines(s);
    ASSERT_EQ(l.size(), 16u);
    struct Expected {
        double x1, y1, x2, y2;
    };
    for (int k = 1; k <= 4; ++k) {
        const double v = 100 * k;
        // Order is bottom, top, left, right, four ticks each at 100..400; vertical ticks are 7
        // units long and horizontal ones 5, so edge e, tick k sits at index e * 4 + k - 1.
        const Expected e[] = {{v, 0, v, 7}, {v, 500, v, 493}, {0, v, 5, v}, {500, v, 495, v}};
        for (int edge = 0; edge < 4; ++edge) {
            const auto& got = l[static_cast<std::size_t>(edge * 4 + k - 1)];
            EXPECT_EQ(got.x1, e[edge].x1);
            EXPECT_EQ(got.y1, e[edge].y1);
            EXPECT_EQ(got.x2, e[edge].x2);
            EXPECT_EQ(got.y2, e[edge].y2);
        }
    }
}

// The pen set inside the scope is undone when the exception from CanvasScale(1, 1) leaves it,
// giving back width 1 and palette(0).
TEST(Pen, ComesBackAfterADrawingThatFails) {
    Surface s;
    s.set_foreground(palette(0));
    EXPECT_EQ(error_of([&] {
                  ScopedPen pen(s, 2, palette(9));
                  EXPECT_EQ(s.draw_width(), 2);
                  EXPECT_EQ(s.foreground(), palette(9));
                  CanvasScale(1, 1);
              }),
              11);
    EXPECT_EQ(s.draw_width(), 1);
    EXPECT_EQ(s.foreground(), palette(0));
}

}  // namespace
}  // namespace lumo
