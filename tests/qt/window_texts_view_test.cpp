// Texts printed on a window, as the view paints them: an axis number centred on the right edge
// of a canvas that stands near the window's edge is shown whole, and the clock gives the date
// in the laboratory's form.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QString>

#include "platform/surface.h"
#include "qt/qt_platform.h"
#include "qt/render.h"

namespace lumo::qt {
namespace {

// The first and last columns of `image` holding a dark pixel; (-1, -1) for none.
std::pair<int, int> ink_columns(const QImage& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (QColor(image.pixel(x, y)).lightness() < 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// `text` centred at `x_twips` on a white window `width_px` pixels wide, at 15 twips a pixel.
QImage painted(const std::string& text, double x_twips, int width_px) {
    Surface window;
    window.text(text, x_twips, 30, HAlign::Center, VAlign::Top, Font{"DejaVu Sans", 12, false},
                rgb(0, 0, 0));
    QImage image(width_px, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paint_window_texts(p, window, 1.0 / 15);
    p.end();
    return image;
}

TEST(WindowTexts, ANumberCentredOnTheWindowsEdgeIsShownWhole) {
    // Free in the middle of a wide window: the width of the whole text.
    const auto [free_first, free_last] = ink_columns(painted(" 694.99", 300 * 15, 600));
    ASSERT_GE(free_first, 0);
    const int whole = free_last - free_first;
    // Centred 5 pixels from the right edge of a 300-pixel window: moved in, not cut.
    const QImage edge = painted(" 694.99", 295 * 15, 300);
    const auto [first, last] = ink_columns(edge);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first, whole, 1);  // a pixel of anti-aliasing either way
    EXPECT_LE(last, 299);
    // The same on the left edge.
    const auto [left_first, left_last] = ink_columns(painted(" 1000", 2 * 15, 300));
    EXPECT_GE(left_first, 0);
    const auto [mid_first, mid_last] = ink_columns(painted(" 1000", 150 * 15, 300));
    EXPECT_NEAR(left_last - left_first, mid_last - mid_first, 1);
}

TEST(QtClockTest, GivesTheDateAndTimeInTheLaboratorysForm) {
    QtClock clock;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"))
                    .match(QString::fromStdString(clock.short_date()))
                    .hasMatch())
        << clock.short_date();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromStdString(clock.time_of_day()))
                    .hasMatch())
        << clock.time_of_day();
}

}  // namespace
}  // namespace lumo::qt
