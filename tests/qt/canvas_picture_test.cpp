// The canvas keeps a picture of what it showed: a scan's tick paints only its new dot onto
// it, and the picture stays the same, pixel for pixel, as a replay of the whole list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "qt/form_view.h"
#include "qt/render.h"
#include "support/main_window.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

// What a replay of the whole display list draws at the widget's size.
QImage full_replay(CanvasWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    QPainter p(&image);
    const Surface& s = *widget.control().canvas;
    paint_canvas(p, s, QRectF(QPointF(0, 0), QSizeF(widget.size())), 1.0,
                 widget.width() / (widget.control().place.width / 15.0));
    return image;
}

QImage shown(CanvasWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(CanvasPicture, TicksPaintOnlyTheirDotAndMatchAWholeReplay) {
    MainWindow w;
    FormView view(w.lumo);
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    auto* canvas = qobject_cast<CanvasWidget*>(view.widget_for("Graf_Espectro"));
    ASSERT_NE(canvas, nullptr);
    Surface& s = w.canvas();
    shown(*canvas);
    const int replays = canvas->full_replays();
    // Two scans laid over each other, the second in another colour, with a line between.
    for (int scan = 0; scan < 2; ++scan) {
        s.set_foreground(scan == 0 ? rgb(0, 0, 128) : rgb(255, 0, 0));
        s.set_draw_width(scan + 1);
        for (int i = 0; i < 200; ++i) {
            s.dot(i * 2.5, 250 + 100 * std::sin(i / 20.0 + scan));
            view.sync();
            if (i % 50 == 0) shown(*canvas);  // a tick's repaint
        }
        s.line(0, 250, 500, 250);
    }
    EXPECT_EQ(shown(*canvas), full_replay(*canvas));
    EXPECT_EQ(canvas->full_replays(), replays);  // no tick replayed the list

    // Resizing and erasing need the whole list again, once each.
    view.resize(1100, 760);
    QApplication::processEvents();
    EXPECT_EQ(shown(*canvas), full_replay(*canvas));
    EXPECT_EQ(canvas->full_replays(), replays + 1);
    s.clear();
    s.dot(100, 100);
    view.sync();
    EXPECT_EQ(shown(*canvas), full_replay(*canvas));
    EXPECT_EQ(canvas->full_replays(), replays + 2);
}

}  // namespace
}  // namespace lumo::qt
