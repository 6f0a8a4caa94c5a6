// The display list keeps dots packed by runs of one colour, width and scale, and still reads
// as the sequence of items in the order they were drawn.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/surface.h"

namespace lumo {
namespace {

// What a replay visits, flattened: 'd' for a dot, 'l' for a line, 't' for a text.
std::string replay(const Surface& s, std::size_t from = 0) {
    std::string out;
    s.items().visit(
        from,
        [&](const DotRun&, const PackedDot* a, const PackedDot* b) {
            out += std::string(static_cast<std::size_t>(b - a), 'd');
        },
        [&](const DisplayItem& item) {
            out += std::holds_alternative<LineItem>(item) ? 'l' : 't';
        });
    return out;
}

TEST(DisplayList, ReadsBackInDrawingOrderAcrossRunsAndOtherItems) {
    Surface s;
    s.set_scale(0, 500, 500, -500);
    s.dot(0, 0);
    s.dot(250, 125);
    s.line(0, 0, 500, 500);
    s.dot(500, 500);
    s.set_foreground(rgb(255, 0, 0));  // a new run: another colour
    s.dot(100, 100);
    s.set_draw_width(2);  // another width
    s.dot(200, 200);
    s.set_scale(0, 100, 100, -100);  // another scale
    s.dot(50, 50);
    s.print("t", 0, 100, Font{});
    s.dot(60, 60);
    ASSERT_EQ(s.items().size(), 9u);
    EXPECT_EQ(replay(s), "ddlddddtd");
    EXPECT_EQ(replay(s, 3), "ddddtd");
    EXPECT_EQ(replay(s, 4), "dddtd");  // from the middle of a run
    EXPECT_EQ(replay(s, 8), "d");

    struct Expected {
        std::size_t index;
        double x, y, nx, ny;
        Color color;
        int width;
    };
    // nx, ny by hand: (x - left) / width, (y - top) / height of the scale the dot was drawn in.
    const Expected dots[] = {
        {0, 0, 0, 0, 1, rgb(0, 0, 0), 1},           {1, 250, 125, 0.5, 0.75, rgb(0, 0, 0), 1},
        {3, 500, 500, 1, 0, rgb(0, 0, 0), 1},       {4, 100, 100, 0.2, 0.8, rgb(255, 0, 0), 1},
        {5, 200, 200, 0.4, 0.6, rgb(255, 0, 0), 2}, {6, 50, 50, 0.5, 0.5, rgb(255, 0, 0), 2},
        {8, 60, 60, 0.6, 0.4, rgb(255, 0, 0), 2},
    };
    for (const Expected& e : dots) {
        SCOPED_TRACE(e.index);
        const DisplayItem item = s.items()[e.index];
        const DotItem* d = std::get_if<DotItem>(&item);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->x, e.x);
        EXPECT_EQ(d->y, e.y);
        EXPECT_DOUBLE_EQ(d->nx, e.nx);
        EXPECT_DOUBLE_EQ(d->ny, e.ny);
        EXPECT_EQ(d->color, e.color);
        EXPECT_EQ(d->width, e.width);
    }
    EXPECT_TRUE(std::holds_alternative<LineItem>(s.items()[2]));
    EXPECT_TRUE(std::holds_alternative<TextItem>(s.items()[7]));
    EXPECT_TRUE(std::holds_alternative<DotItem>(s.items().back()));
    std::size_t counted = 0;
    for (const auto& item : s.items()) counted += std::holds_alternative<DotItem>(item);
    EXPECT_EQ(counted, 7u);
}

TEST(DisplayList, AnEraseIsCountedAndEmptiesTheList) {
    Surface s;
    const auto before = s.erasures();
    s.dot(0.5, 0.5);
    EXPECT_EQ(s.erasures(), before);  // drawing only adds
    s.clear();
    EXPECT_EQ(s.erasures(), before + 1);
    EXPECT_TRUE(s.items().empty());
    EXPECT_EQ(replay(s), "");
    s.set_background(rgb(1, 1, 1));
    EXPECT_EQ(s.erasures(), before + 2);
    s.dot(0.25, 0.25);
    EXPECT_EQ(replay(s), "d");
}

TEST(DisplayList, ADotOfALongSessionTakesSixteenBytes) {
    // 100 scans of 5000 points in one colour: the list holds their coordinates and little else.
    Surface s;
    s.set_scale(0, 500, 500, -500);
    for (int scan = 0; scan < 100; ++scan) {
        s.line(0, 0, 500, 0);  // a scan's own drawing between its dots breaks the run
        for (int i = 0; i < 5000; ++i) s.dot(i * 0.1, scan);
    }
    const double per_dot = static_cast<double>(s.items().bytes()) / 500000;
    // 16 bytes of coordinates, with the vector's spare capacity at most doubling them.
    EXPECT_LE(per_dot, 2 * 16.0 + 1);
    EXPECT_GE(per_dot, 16.0);
}

}  // namespace
}  // namespace lumo
