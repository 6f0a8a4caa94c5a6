// The Qt printer: prints a form or a page of lines as one page and one job, and exports a
// form's plot into a PNG, SVG or PDF file. Every page is drawn from the form's declaration
// and display lists at the device's resolution (src/qt/form_render.h), never grabbed from
// the screen; a drawing width of one pixel is 1/96 inch.
//
// Where a page goes:
//   - with the setting LUMO_PRINT_TO_PDF (a folder, `pdf_folder` here), into a PDF there;
//   - else on the default printer;
//   - else, with no printer installed, into a PDF in the folder "Lumo" of the user's
//     documents folder (created when missing), and the result names the file so that the
//     user is told where it went.
// PDF pages are named <window>-<yyyyMMdd-HHmmss>.pdf, with "-2", "-3" ... when the name is
// taken: a print never replaces a file. A page that cannot be started, a folder that cannot
// be written and a printer error are failures with their reason.
//
// Exports are written beside the chosen file and renamed onto it when complete: PNG at 300
// dpi of the form's design size, SVG and PDF as vector drawings of that size.
#pragma once

#include <QDateTime>
#include <functional>
#include <string>

#include "platform/services.h"

class QPainter;

namespace lumo::qt {

class QtPrinter : public Printer {
  public:
    explicit QtPrinter(std::string pdf_folder = {});

    PrintResult print_form(const Form& form) override;
    PrintResult print_lines(const LinePage& page) override;
    PrintResult export_form(const Form& form, const std::string& path) override;

    // The folder for pages when no printer is installed; empty (the default) is "Lumo" in
    // the user's documents folder.
    void set_no_printer_folder(std::string folder) { no_printer_folder_ = std::move(folder); }
    // The clock that stamps the names of PDF pages (the current time by default).
    void set_clock(std::function<QDateTime()> now) { now_ = std::move(now); }

  private:
    // Draws one page: `draw` paints into the page's printable rectangle at `dpi`.
    using PageDrawing = std::function<void(QPainter& p, const QRectF& page, double dpi)>;
    PrintResult print_page(const QString& name, bool landscape, const PageDrawing& draw);
    PrintResult print_to_pdf(const QString& folder, const QString& name, bool landscape,
                             const PageDrawing& draw);

    std::string pdf_folder_;
    std::string no_printer_folder_;
    std::function<QDateTime()> now_;
};

}  // namespace lumo::qt
