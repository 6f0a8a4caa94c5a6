// The Qt printer's pages when they go to PDF files: the setting's folder, and the documents
// folder when no printer is installed. Names never replace a file; a folder that cannot be
// written is said.
#include "qt/qt_printer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinterInfo>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "operations/print_layout.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Imprimir.h"
#include "ui/messages.h"

namespace lumo::qt {
namespace {

namespace fs = std::filesystem;
using test::MainWindow;

// A fresh folder of the running test's own.
fs::path fresh_folder(const std::string&) { return test::scratch_folder(); }

// Whole file as raw bytes; a file that cannot be opened reads as an empty string.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sorted set of bare file names, so the comparison ignores directory order; a folder that does
// not exist throws.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

// The fixed moment every clock below returns, so each file name carries one known stamp and the
// numbered suffixes can be predicted.
const QDateTime kNow(QDate(2024, 5, 14), QTime(10, 5, 9));

TEST(QtPrinterPdf, EachPrintIsANewFileAndNoneIsReplaced) {
    MainWindow w;
    const fs::path folder = fresh_folder("setting");
    // A file already takes the first name this stamp gives, so the two prints must become the "-2"
    // and "-3" files while this one keeps its text.
    std::ofstream(folder / "Imprimir-20240514-100509.pdf") << "an earlier print";
    QtPrinter printer(folder.string());
    printer.set_clock([] { return kNow; });
    Imprimir page(w.ws);
    page.load();
    const PrintResult first = printer.print_form(page);
    const PrintResult second = printer.print_form(page);
    ASSERT_TRUE(first.ok()) << first.error;
    ASSERT_TRUE(second.ok()) << second.error;
    // pdf_path is filled only when PDF output is a fallback that the user must be told of.
    EXPECT_TRUE(first.pdf_path.empty());  // the setting chose PDF files: nothing to tell
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"Imprimir-20240514-100509.pdf",
                                                       "Imprimir-20240514-100509-2.pdf",
                                                       "Imprimir-20240514-100509-3.pdf"}));
    EXPECT_EQ(read(folder / "Imprimir-20240514-100509.pdf"), "an earlier print");
    const std::string pdf = read(folder / "Imprimir-20240514-100509-2.pdf");
    // rfind from position 0 checks only that the file starts with the PDF header.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // No image object in the PDF means the page was drawn as vectors.
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);  // drawn, not a screen grab

    // Plotter pages take their own name prefix with the same stamp; with no such file yet, the
    // name gets no suffix.
    const PrintResult plotter = printer.print_lines(plotter_page());
    ASSERT_TRUE(plotter.ok()) << plotter.error;
    EXPECT_TRUE(names_in(folder).count("Plotter-20240514-100509.pdf"));
}

TEST(QtPrinterPdf, WithNoPrinterThePageGoesToTheFolderAndTheUserIsTold) {
    // The fallback folder is used only when no printer exists, so on a machine with one the test
    // has nothing to check.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer installed";
    MainWindow w;
    // The folder does not exist before the print; print_form must create it.
    const fs::path folder = fresh_folder("documents") / "Lumo";  // created by the print
    QtPrinter printer;
    printer.set_no_printer_folder(folder.string());
    printer.set_clock([] { return kNow; });
    Imprimir page(w.ws);
    page.load();
    const PrintResult r = printer.print_form(page);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.pdf_path, (folder / "Imprimir-20240514-100509.pdf").string());
    EXPECT_TRUE(fs::exists(r.pdf_path));
    // The expected message is set up first, so report_print meets it and returns true for a
    // successful print.
    w.prompter().expect_message(
        "INFORMACION",
        "No hay ninguna impresora instalada. La página se ha guardado en " + r.pdf_path);
    EXPECT_TRUE(report_print(w.ws, w.prompter(), r));
    const PrintResult plotter = printer.print_lines(plotter_page());
    EXPECT_EQ(plotter.pdf_path, (folder / "Plotter-20240514-100509.pdf").string());
}

TEST(QtPrinterPdf, AFolderThatCannotBeWrittenIsAFailureWithItsReason) {
    MainWindow w;
    const fs::path base = fresh_folder("unwritable");
    std::ofstream(base / "fichero") << "x";
    // The path runs through an ordinary file, so its folders can never be created.
    const fs::path folder = base / "fichero" / "impresiones";  // a file stands in the way
    QtPrinter printer(folder.string());
    Imprimir page(w.ws);
    page.load();
    const PrintResult r = printer.print_form(page);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error, "no se puede crear la carpeta " + folder.string());
    w.prompter().expect_message("MENSAJE DE ERROR", "No se ha podido imprimir: " + r.error);
    EXPECT_FALSE(report_print(w.ws, w.prompter(), r));
    // Plotter pages fail the same way, since they write to the same folder.
    EXPECT_FALSE(printer.print_lines(plotter_page()).ok());
}

}  // namespace
}  // namespace lumo::qt
