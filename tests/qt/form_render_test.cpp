// The renderer of a whole form and the canvas widget: exports of the main window in the three
// formats, drawn from the form rather than grabbed, and canvases that stay sharp at any size
// and pixel ratio.
#include "qt/form_render.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "qt/form_view.h"
#include "qt/qt_printer.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Derivada.h"
#include "ui/messages.h"

namespace lumo::qt {
namespace {

namespace fs = std::filesystem;
using test::MainWindow;

// A fresh folder of the running test's own.
fs::path fresh_folder(const std::string&) { return test::scratch_folder(); }

QByteArray bytes_of(const fs::path& p) {
    QFile f(QString::fromStdString(p.string()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A main window whose spectrum is 500 points of intensity 5: a row of white dots across the
// middle of the light blue canvas.
void flat_spectrum(MainWindow& w) {
    w.ws.Num_Puntos = 500;
    w.ws.Lon1 = 400;
    w.ws.Lon2 = 800;
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = 5;
    w.lumo.choose_menu("Menu_Dibujar");
}

// Whether a pixel of `colour` stands within `r` pixels of (x, y).
bool colour_near(const QImage& image, double x, double y, int r, QColor colour) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
            if (image.valid(px, py) && QColor(image.pixel(px, py)) == colour) return true;
        }
    return false;
}

TEST(Export, APngAt300DpiOfTheDesignSizeDrawnFromTheForm) {
    MainWindow w;
    flat_spectrum(w);
    const fs::path path = fresh_folder("png") / "espectro.PNG";
    QtPrinter printer;
    ASSERT_TRUE(printer.export_form(w.lumo, path.string()).ok());
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path.string()), "PNG"));
    EXPECT_EQ(image.width(), 2088);  // 10020 twips at 300 dpi
    EXPECT_EQ(image.height(), 1425);
    EXPECT_NEAR(image.dotsPerMeterX(), 300 / 0.0254, 1);
    const double s = 300.0 / 1440;
    // The window's background, also where the toolbar's buttons stand: no buttons are drawn.
    EXPECT_EQ(QColor(image.pixel(image.width() - 3, 3)), QColor(255, 255, 224));
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(247 * s), static_cast<int>(1207 * s))),
              QColor(255, 255, 224));
    // The canvas, and a white dot of point 251 in the middle of it.
    const double cx = (1500 + 8295 * 250.0 / 500) * s, cy = (120 + 5895 * 0.5) * s;
    EXPECT_EQ(QColor(image.pixel(static_cast<int>(cx), static_cast<int>(cy - 40))),
              QColor(0, 0, 255));
    EXPECT_TRUE(colour_near(image, cx, cy, 3, QColor(255, 255, 255)));
    // A drawing width of one pixel is 1/96 inch: 3.125 pixels at 300 dpi. The first bottom
    // tick (x = 100, 7 units high) crossed just above the canvas's bottom edge.
    const int row = static_cast<int>((120 + 5895) * s) - 6;
    const int tick = static_cast<int>((1500 + 8295 * 100.0 / 500) * s);
    int width = 0;
    for (int x = tick - 10; x <= tick + 10; ++x)
        if (QColor(image.pixel(x, row)) == QColor(255, 255, 255)) ++width;
    EXPECT_GE(width, 3);
    EXPECT_LE(width, 4);
    // The axis numbers are there: something dark-blue below the canvas's left corner.
    EXPECT_TRUE(colour_near(image, 1500 * s, (120 + 5895 + 200) * s, 25, QColor(0, 0, 128)));
}

TEST(Export, AnSvgIsWellFormedAndCarriesTheCanvasLines) {
    MainWindow w;
    flat_spectrum(w);
    const fs::path path = fresh_folder("svg") / "espectro.svg";
    QtPrinter printer;
    ASSERT_TRUE(printer.export_form(w.lumo, path.string()).ok());
    QXmlStreamReader xml(bytes_of(path));
    int shapes = 0, texts = 0;
    QSet<QString> colours;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("polyline") || name == QLatin1String("path") ||
            name == QLatin1String("line"))
            ++shapes;
        if (name == QLatin1String("text")) ++texts;
        for (const auto& a : xml.attributes())
            if (a.name() == QLatin1String("stroke") || a.name() == QLatin1String("fill"))
                colours.insert(a.value().toString().toLower());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GE(shapes, 8);                                      // at least the eight tick marks
    EXPECT_GE(texts, 12);                                      // the axis numbers
    EXPECT_TRUE(colours.contains(QStringLiteral("#ffffff")));  // the white ticks and dots
    EXPECT_TRUE(colours.contains(QStringLiteral("#0000ff")));  // the light blue canvas
}

TEST(Export, APdfOfOneVectorPage) {
    MainWindow w;
    flat_spectrum(w);
    const fs::path path = fresh_folder("pdf") / "espectro.pdf";
    QtPrinter printer;
    ASSERT_TRUE(printer.export_form(w.lumo, path.string()).ok());
    const QByteArray pdf = bytes_of(path);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              1);
    // No raster image anywhere: the page is drawn, not grabbed.
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
    EXPECT_FALSE(pdf.contains("/Type /XObject"));
}

TEST(Export, AnotherExtensionWritesNothing) {
    MainWindow w;
    const fs::path folder = fresh_folder("txt");
    QtPrinter printer;
    EXPECT_FALSE(printer.export_form(w.lumo, (folder / "x.txt").string()).ok());
    w.prompter().expect_file((folder / "y.txt").string());
    w.prompter().expect_message("AVISO",
                                "La gráfica se exporta como imagen PNG, gráfico SVG o documento "
                                "PDF: el nombre del fichero debe terminar en .png, .svg o .pdf");
    export_plot(w.ws, w.prompter(), printer, w.lumo);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(Export, AFailedExportLeavesTheOldFileWhole) {
    MainWindow w;
    const fs::path folder = fresh_folder("keep");
    std::ofstream(folder / "g.png") << "old";
    QtPrinter printer;
    // A folder that cannot exist: the file's place is taken by a file.
    const PrintResult r = printer.export_form(w.lumo, (folder / "g.png" / "h.png").string());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(bytes_of(folder / "g.png"), QByteArray("old"));
    // Replacing works, and leaves no file beside.
    ASSERT_TRUE(printer.export_form(w.lumo, (folder / "g.png").string()).ok());
    EXPECT_TRUE(bytes_of(folder / "g.png").startsWith("\x89PNG"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

// --- sharp at any size -------------------------------------------------------------------

TEST(DerivadaView, IsDrawnOnceAndReplayedAtAnySize) {
    MainWindow w;
    w.ws.Num_Puntos = 500;
    w.ws.Lon1 = 400;
    w.ws.Lon2 = 900;
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = 0.5f * static_cast<float>(i - 1);
    auto state = std::make_unique<DerivativeState>();
    Calcular_Derivada(w.ws, *state);
    Derivada window(w.ws, w.prompter(), w.fake.printer, *state);
    window.load();
    const auto drawn = window.Graf_Derivada().revision();
    const auto printed = window.surface().revision();
    FormView view(window);
    view.resize(800, 500);
    view.show();
    QApplication::processEvents();
    QWidget* canvas = view.widget_for("Graf_Derivada");
    ASSERT_NE(canvas, nullptr);
    const QImage small = canvas->grab().toImage();
    view.resize(1600, 1000);
    QApplication::processEvents();
    const QImage large = canvas->grab().toImage();
    EXPECT_GT(large.width(), small.width());
    // Nothing was drawn again: the lists replay at the new size.
    EXPECT_EQ(window.Graf_Derivada().revision(), drawn);
    EXPECT_EQ(window.surface().revision(), printed);
    // The slope 0.5 is the scale: the dots run along the top edge, black on light yellow.
    for (const QImage* image : {&small, &large}) {
        EXPECT_EQ(QColor(image->pixel(image->width() / 3, image->height() / 3)),
                  QColor(255, 255, 224));
        EXPECT_EQ(QColor(image->pixel(image->width() / 2 + 1, 0)), QColor(0, 0, 0));
    }
    auto* title = qobject_cast<QLabel*>(view.widget_for("Label2"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("λ"));
    EXPECT_EQ(view.menu_bar()->actions().size(), 2);
}

// The canvas widget of a surface with the main plot's grid and one dot, rendered into an
// image of `size` logical pixels at pixel ratio `ratio`.
QImage render_canvas(Control& control, int size, double ratio) {
    CanvasWidget widget(control, nullptr);
    widget.resize(size, size);
    QImage image(static_cast<int>(size * ratio), static_cast<int>(size * ratio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

Control grid_with_a_dot() {
    Control c = canvas("Graf", {0, 0, 7500, 7500});
    c.canvas->set_background(rgb(0, 0, 255));
    c.canvas->set_foreground(rgb(255, 255, 255));
    c.canvas->set_scale(0, 500, 500, -500);
    for (int k = 1; k <= 4; ++k) c.canvas->line(100 * k, 0, 100 * k, 7);
    c.canvas->dot(123, 321);
    return c;
}

TEST(Sharpness, AtPixelRatioTwoATickIsTwoDevicePixelsWideWithNoBlendedColours) {
    Control c = grid_with_a_dot();
    const QImage image = render_canvas(c, 500, 2);
    ASSERT_EQ(image.width(), 1000);
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y) & 0xffffff);
    EXPECT_EQ(seen, (QSet<QRgb>{0x0000ff, 0xffffff}));
    // Along a row crossing the bottom ticks, each tick is one run of two white pixels.
    const int row = image.height() - 4;
    int runs = 0;
    for (int x = 0; x < image.width();) {
        if ((image.pixel(x, row) & 0xffffff) != 0xffffff) {
            ++x;
            continue;
        }
        int width = 0;
        while (x < image.width() && (image.pixel(x, row) & 0xffffff) == 0xffffff) ++width, ++x;
        EXPECT_EQ(width, 2) << "tick ending at column " << x;
        ++runs;
    }
    EXPECT_EQ(runs, 4);
}

// The white pixels of an image, as (x, y) pairs.
std::vector<QPoint> white_pixels(const QImage& image, const QRect& area) {
    std::vector<QPoint> out;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && (image.pixel(x, y) & 0xffffff) == 0xffffff)
                out.push_back({x, y});
    return out;
}

TEST(Sharpness, ResizedToTwiceItsSizeADotsPlaceDoublesAndItStaysOnePixel) {
    Control c = grid_with_a_dot();
    const QImage small = render_canvas(c, 500, 1);
    const QImage large = render_canvas(c, 1000, 1);
    // The dot at (123, 321) of 0..500 with y upwards: about (123, 179) and (246, 358).
    const auto a = white_pixels(small, QRect(113, 169, 21, 21));
    const auto b = white_pixels(large, QRect(236, 348, 21, 21));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_LE(std::abs(b[0].x() - 2 * a[0].x()), 1);
    EXPECT_LE(std::abs(b[0].y() - 2 * a[0].y()), 1);
}

}  // namespace
}  // namespace lumo::qt
