// The energy window on screen: its canvas with the spectrum's dots and a printed title, which
// keeps its place and its size relative to the canvas at any window size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "qt/form_view.h"
#include "support/main_window.h"
#include "ui/Lumo_ene.h"

namespace lumo::qt {
namespace {

// The rows of the image that hold a pixel darker than the canvas's background in its
// top-left corner, where the title starts (left of the first tick mark at x = 100).
int dark_rows_top_left(const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height() / 8; ++y) {
        bool dark = false;
        for (int x = image.width() / 50; x < image.width() * 18 / 100 && !dark; ++x)
            dark = QColor(image.pixel(x, y)).lightness() < 128;
        rows += dark;
    }
    return rows;
}

TEST(EnergyView, ShowsTheTitlePrintedOnTheCanvas) {
    test::MainWindow w;
    w.ws.Lon1 = 400;
    w.ws.Lon2 = 800;
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = 5;
    Lumo_ene ene(w.ws, w.fake.platform);
    ene.load();
    FormView view(ene);
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    QWidget* canvas = view.widget_for("Graf_Energia");
    ASSERT_NE(canvas, nullptr);
    const QImage before = canvas->grab().toImage();
    EXPECT_EQ(QColor(before.pixel(before.width() / 2, before.height() / 4)), QColor(255, 255, 224));
    EXPECT_EQ(dark_rows_top_left(before), 0);

    ene.Graf_Energia().print("Titulo de prueba", 20, 480, Font{"Helv", 10, false});
    view.sync();
    QApplication::processEvents();
    const QImage small = canvas->grab().toImage();
    const int rows_small = dark_rows_top_left(small);
    EXPECT_GT(rows_small, 3);

    // Twice the size: the title grows with the canvas.
    view.resize(2000, 1400);
    QApplication::processEvents();
    const QImage large = canvas->grab().toImage();
    EXPECT_GT(dark_rows_top_left(large), rows_small * 3 / 2);

    // A click in the canvas reads energy and intensity into the boxes.
    QTest::mouseClick(canvas, Qt::LeftButton, {},
                      QPoint(canvas->width() / 2, canvas->height() / 2));
    auto* x = qobject_cast<QLineEdit*>(view.widget_for("EnePuntX"));
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->text().toDouble(), (1.54975 + 3.0995) / 2, .01);
}

}  // namespace
}  // namespace lumo::qt
