/*
 * Prints a form or a page of lines as one page, or exports a form's plot to a PNG, SVG or PDF
 * file. print_form and print_lines wrap their drawing in a closure and hand it to print_page,
 * which sends it to a PDF folder, a printer or the no-printer PDF folder. print_to_pdf claims an
 * unused file name and draws one A4 page into it. export_form chooses the format by the file's
 * extension and writes through a QSaveFile, which it commits only after the drawing succeeded.
 * Every drawing is given the device's area and logical dpi, and it scales pen widths by dpi/96.
 */
#include "qt/qt_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "platform/form.h"
#include "qt/form_render.h"

namespace lumo::qt {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr double kTwipsPerInch = 1440;
constexpr double kPixelsPerInch = 96;  // a drawing width of one pixel is 1/96 inch
// At 1200 dpi a twip is 1200/1440 ≈ 0.83 device units, and a one-pixel pen is 12.5 units wide.
constexpr int kPdfDpi = 1200;
constexpr int kPngDpi = 300;
constexpr int kPngQuality = 80;

// A failure carries only its reason; success is a default PrintResult with no reason.
PrintResult failure(const QString& reason) { return PrintResult{reason.toStdString(), {}}; }

// The whole area the painter draws on (a printer's printable area, a PDF page inside its
// margins), and its resolution.
QRectF device_area(const QPainter& p) {
    return QRectF(0, 0, p.device()->width(), p.device()->height());
}
double device_dpi(const QPainter& p) { return p.device()->logicalDpiX(); }

// The form scaled to fill the page's width or height, its proportions kept, centred across.
void draw_form_on_page(QPainter& p, const Form& form, const QRectF& page, double dpi) {
    const QSizeF t = design_twips(form);
    if (t.width() <= 0 || t.height() <= 0) return;
    // The smaller of the two ratios lets the whole form fit: 7200×4320 twips on a 9000×12000 page
    // gives s = min(1.25, 2.78) = 1.25, so the width is filled and the height is 5400.
    const double s = std::min(page.width() / t.width(), page.height() / t.height());
    p.save();
    // Only the horizontal slack is halved; the form stays at the top of the page.
    p.translate(page.left() + (page.width() - t.width() * s) / 2, page.top());
    paint_form(p, form, s, dpi / kPixelsPerInch);
    p.restore();
}

// The page's user coordinates stretched over the printable area.
void draw_lines_on_page(QPainter& p, const LinePage& page, const QRectF& r, double dpi) {
    QPen pen(Qt::black);
    // One pixel of the drawing is 1/96 inch, so this is dpi/96 device units.
    pen.setWidthF(dpi / kPixelsPerInch);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const auto at = [&](double x, double y) {
        // Maps page.left to r.left and page.left + page.width to r.right; print_lines has already
        // refused a zero width or height, which would divide by zero here.
        return QPointF(r.left() + (x - page.left) / page.width * r.width(),
                       r.top() + (y - page.top) / page.height * r.height());
    };
    for (const auto& l : page.lines) p.drawLine(at(l.x1, l.y1), at(l.x2, l.y2));
}

// The image with a palette of its own colours, exactly, when it has 256 or fewer (a plot
// usually has): a third of the bytes for the PNG encoder to filter and compress. A null image
// when there are more.
QImage exact_palette_image(const QImage& rgb) {
    QImage out(rgb.size(), QImage::Format_Indexed8);
    // Copying the resolution keeps the PNG's 300 dpi when the indexed image replaces the RGB one.
    out.setDotsPerMeterX(rgb.dotsPerMeterX());
    out.setDotsPerMeterY(rgb.dotsPerMeterY());
    QList<QRgb> palette;
    QHash<QRgb, uchar> index;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* line = out.scanLine(y);
        QRgb last = 0;
        uchar last_index = 0;
        bool have_last = false;
        for (int x = 0; x < rgb.width(); ++x) {
            // The alpha byte is forced opaque so that two pixels differing only in it share one
            // palette entry.
            const QRgb c = in[x] | 0xff000000u;
            // Neighbouring pixels usually repeat a colour, so the hash is consulted only when the
            // colour changes.
            if (!have_last || c != last) {
                auto it = index.constFind(c);
                if (it == index.constEnd()) {
                    // A 257th distinct colour abandons the palette, and the caller saves the
                    // full-colour image instead.
                    if (palette.size() == 256) return {};
                    it = index.insert(c, static_cast<uchar>(palette.size()));
                    palette.append(c);
                }
                last = c;
                last_index = *it;
                have_last = true;
            }
            line[x] = last_index;
        }
    }
    out.setColorTable(palette);
    return out;
}

QString no_printer_default_folder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no known documents location, the "Lumo" folder goes in the home folder.
    if (documents.isEmpty()) documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Lumo"));
}

}  // namespace

QtPrinter::QtPrinter(std::string pdf_folder) : pdf_folder_(std::move(pdf_folder)) {}

PrintResult QtPrinter::print_form(const Form& form) {
    // A form wider than it is tall prints in landscape.
    return print_page(q(form.name()), form.size.width > form.size.height,
                      [&](QPainter& p, const QRectF& page, double dpi) {
                          draw_form_on_page(p, form, page, dpi);
                      });
}

PrintResult QtPrinter::print_lines(const LinePage& page) {
    if (page.width == 0 || page.height == 0) return failure(QStringLiteral("página sin escala"));
    return print_page(QStringLiteral("Plotter"), false,
                      [&](QPainter& p, const QRectF& area, double dpi) {
                          draw_lines_on_page(p, page, area, dpi);
                      });
}

PrintResult QtPrinter::print_page(const QString& name, bool landscape, const PageDrawing& draw) {
    if (!pdf_folder_.empty()) {
        PrintResult r = print_to_pdf(q(pdf_folder_), name, landscape, draw);
        // The pdf_path is kept only on the no-printer route, where the user must be told where the
        // page went.
        r.pdf_path.clear();  // the user chose PDF files: nothing to tell
        return r;
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
        return print_to_pdf(
            no_printer_folder_.empty() ? no_printer_default_folder() : q(no_printer_folder_), name,
            landscape, draw);

    QPrinter printer(QPrinter::HighResolution);
    // When the system names no default printer, the first one listed is used; otherwise QPrinter
    // keeps the default.
    if (QPrinterInfo::defaultPrinter().isNull())
        printer.setPrinterName(printers.first().printerName());
    printer.setDocName(name);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer))
        return failure(
            QStringLiteral("la impresora %1 no ha empezado la página").arg(printer.printerName()));
    draw(p, device_area(p), device_dpi(p));
    // Either the painter failing to finish or the printer reporting an error counts as a failed
    // job.
    if (!p.end() || printer.printerState() == QPrinter::Error)
        return failure(QStringLiteral("error de la impresora %1").arg(printer.printerName()));
    return {};
}

PrintResult QtPrinter::print_to_pdf(const QString& folder, const QString& name, bool landscape,
                                    const PageDrawing& draw) {
    const QDir dir(folder);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return failure(QStringLiteral("no se puede crear la carpeta %1").arg(folder));
    const QString stamp =
        (now_ ? now_() : QDateTime::currentDateTime()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The first free name; opening it "new only" takes it, so no earlier print is replaced.
    QFile file;
    // Tries name-stamp.pdf, then name-stamp-2.pdf and so on. A failed open on a file that does not
    // exist means the folder cannot be written, so the loop stops there, and it stops after 10000
    // tries.
    for (int k = 1;; ++k) {
        const QString suffix = k == 1 ? QString() : QStringLiteral("-%1").arg(k);
        file.setFileName(dir.filePath(name + QLatin1Char('-') + stamp + suffix + ".pdf"));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        if (!file.exists() || k >= 10000)
            return failure(QStringLiteral("no se puede escribir en la carpeta %1").arg(folder));
    }
    const QString path = file.fileName();
    bool drawn = false;
    {
        // The writer lives only inside this block, so it is gone before the file is flushed and
        // closed.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfDpi);
        writer.setCreator(QStringLiteral("Lumo"));
        writer.setTitle(name);
        // The 10 mm margins make device_area the rectangle inside them.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QPainter p;
        if (p.begin(&writer)) {
            draw(p, device_area(p), device_dpi(p));
            drawn = p.end();
        }
    }
    const bool written = drawn && file.flush() && file.error() == QFileDevice::NoError;
    file.close();
    if (!written) {
        // A half-written PDF is removed so that no broken page is left behind.
        file.remove();
        return failure(QStringLiteral("no se ha podido escribir %1").arg(path));
    }
    return PrintResult{{}, path.toStdString()};
}

PrintResult QtPrinter::export_form(const Form& form, const std::string& path) {
    // The extension is compared in lower case, so "plot.PNG" is accepted.
    const QString ext = QFileInfo(q(path)).suffix().toLower();
    if (ext != QLatin1String("png") && ext != QLatin1String("svg") && ext != QLatin1String("pdf"))
        return failure(QStringLiteral("el nombre del fichero debe terminar en .png, .svg o .pdf"));
    const QSizeF t = design_twips(form);
    // Written beside the file and renamed onto it when complete.
    QSaveFile file(q(path));
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("no se puede escribir %1").arg(q(path)));
    bool drawn = false;
    if (ext == QLatin1String("png")) {
        // About 0.208 pixels per twip: a 9600×7200-twip form becomes a 2000×1500 image.
        const double s = kPngDpi / kTwipsPerInch;
        QImage image(static_cast<int>(std::lround(t.width() * s)),
                     static_cast<int>(std::lround(t.height() * s)), QImage::Format_RGB32);
        // 300 dpi is about 11811 dots per metre.
        const int dots_per_metre = static_cast<int>(std::lround(kPngDpi / 0.0254));
        image.setDotsPerMeterX(dots_per_metre);
        image.setDotsPerMeterY(dots_per_metre);
        // The image starts uninitialised, so it is cleared to white before the form is painted
        // over it.
        image.fill(Qt::white);
        QPainter p(&image);
        paint_form(p, form, s, kPngDpi / kPixelsPerInch);
        p.end();
        const QImage indexed = exact_palette_image(image);
        // The indexed copy is used when the plot has 256 colours or fewer, otherwise the RGB
        // image.
        drawn = (indexed.isNull() ? image : indexed).save(&file, "PNG", kPngQuality);
    } else if (ext == QLatin1String("svg")) {
        // 15 twips make a pixel, so 9600 twips become 640 pixels. The view box is the same size,
        // so the SVG's user units are those pixels.
        const QSize px(static_cast<int>(std::lround(t.width() / 15)),
                       static_cast<int>(std::lround(t.height() / 15)));
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(px);
        svg.setViewBox(QRect(QPoint(0, 0), px));
        svg.setResolution(static_cast<int>(kPixelsPerInch));
        svg.setTitle(q(form.caption));
        QPainter p;
        if (p.begin(&svg)) {
            paint_form(p, form, 1.0 / 15, 1.0);
            drawn = p.end();
        }
    } else {
        QPdfWriter pdf(&file);
        pdf.setResolution(kPdfDpi);
        pdf.setCreator(QStringLiteral("Lumo"));
        pdf.setTitle(q(form.caption));
        // The page is exactly the form's design size with no margins: 14400 twips make a 10-inch
        // page.
        const QSizeF inches(t.width() / kTwipsPerInch, t.height() / kTwipsPerInch);
        pdf.setPageLayout(QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        QPainter p;
        if (p.begin(&pdf)) {
            paint_form(p, form, kPdfDpi / kTwipsPerInch, kPdfDpi / kPixelsPerInch);
            drawn = p.end();
        }
    }
    if (!drawn) {
        // cancelWriting discards the temporary file and leaves any existing file at the path as it
        // was.
        file.cancelWriting();
        return failure(QStringLiteral("no se ha podido dibujar la gráfica en %1").arg(q(path)));
    }
    // Commit moves the finished temporary file onto the chosen path.
    if (!file.commit()) return failure(QStringLiteral("no se puede escribir %1").arg(q(path)));
    return {};
}

}  // namespace lumo::qt
