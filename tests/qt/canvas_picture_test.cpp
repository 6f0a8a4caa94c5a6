// The canvas keeps a picture of what it showed: a scan's tick paints only its new dot onto
// it, and the picture stays the same, pixel for pixel, as a replay of the whole list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <cstdint>
#include <string>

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

// What the screen shows of the canvas: the window's backing store as the platform took it,
// not a new paint of the widget.
QImage on_screen(FormView& view, CanvasWidget& canvas) {
    const QPoint at = canvas.mapTo(&view, QPoint(0, 0));
    return view.screen()
        ->grabWindow(view.winId(), at.x(), at.y(), canvas.width(), canvas.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Ticks brought to the screen through the event loop, as a scan's are: each paints only the
// few pixels around its dot, a line or a text only its own box, and what the screen shows
// then is a whole replay of the list, pixel for pixel.
TEST(CanvasPicture, ATickBringsOnlyItsOwnPixelsToTheScreen) {
    MainWindow w;
    FormView view(w.lumo);
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    auto* canvas = qobject_cast<CanvasWidget*>(view.widget_for("Graf_Espectro"));
    ASSERT_NE(canvas, nullptr);
    Surface& s = w.canvas();
    s.dot(10, 10);
    view.sync();
    QApplication::processEvents();  // the first paint: the whole canvas
    const int replays = canvas->full_replays();
    struct Step {
        int width;
        const char* what;  // "dot", "line" or "text"
        std::int64_t most_pixels;
    };
    const Step steps[] = {{1, "dot", 16}, {3, "dot", 64}, {1, "line", 600 * 12}, {1, "text", 4000}};
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        s.set_draw_width(step.width);
        for (int k = 0; k < 20; ++k, ++i) {
            const std::int64_t before = canvas->painted_pixels();
            const std::string what = step.what;
            if (what == "dot") s.dot(i * 2.5, 250 + 100 * std::sin(i / 20.0));
            if (what == "line") s.line(0, 100 + i, 500, 100 + i);
            if (what == "text") s.print("Barrido " + std::to_string(i), 10 + 10 * k, 450, Font{});
            view.sync();
            QApplication::processEvents();
            const std::int64_t painted = canvas->painted_pixels() - before;
            EXPECT_GT(painted, 0);
            EXPECT_LE(painted, step.most_pixels);
        }
    }
    EXPECT_EQ(canvas->full_replays(), replays);
    EXPECT_EQ(on_screen(view, *canvas), full_replay(*canvas));
}

}  // namespace
}  // namespace lumo::qt
