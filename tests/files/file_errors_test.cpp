/*
 * Run errors are turned into user messages through per-window error tables. A number listed in a
 * table gets that table's fixed text after "Error N: ". Any other number gets "Error  N: " (note
 * the two spaces) followed by the error's own description. The pressure plots' table is checked
 * against the main window's for where the two differ.
 */
#include "files/file_errors.h"

#include <gtest/gtest.h>

#include "files/run_error.h"

namespace lumo {
namespace {

TEST(FileErrorMessage, TheMainWindowsTable) {
    struct Case {
        int number;
        const char* message;
    };
    // The fixed texts differ from the general ones both in the single space after "Error" and in
    // their wording.
    const Case cases[] = {
        {52, "Error 52: nombre de fichero incorrecto"},
        {53, "Error 53: ese fichero no existe"},
        {55, "Error 55: Fichero ya abierto"},
        {62, "Error 62: capacidad sobrepasada"},
        {64, "Error 64: nombre de fichero incorrecto"},
        {71, "Error 71: no se puede acceder al disco"},
        {75, "Error 75: camino de acceso incorrecto"},
        // Everything else: the text of the number keeps its leading blank.
        {13, "Error  13: No coinciden los tipos"},
        {6, "Error  6: Desbordamiento"},
        {11, "Error  11: División por cero"},
        {9, "Error  9: Subíndice fuera del intervalo"},
        {61, "Error  61: Disco lleno"},
        {76, "Error  76: No se ha encontrado la ruta de acceso"},
        {1000, "Error  1000: Error definido por la aplicación o por el objeto"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_error_message(RunError(c.number), main_window_error_table()), c.message);
    }
}

TEST(FileErrorMessage, ThePressurePlotsTableDiffersIn55And62) {
    const FileErrorTable& table = pressure_plot_error_table();
    // Here 55 has a lower-case text, and 62 is absent from this table, so it falls back to the
    // general form with its default description.
    EXPECT_EQ(file_error_message(RunError(55), table), "Error 55: fichero ya abierto");
    EXPECT_EQ(file_error_message(RunError(62), table),
              "Error  62: La entrada se ha pasado del final del archivo");
    EXPECT_EQ(file_error_message(RunError(53), table), "Error 53: ese fichero no existe");
}

TEST(FileErrorMessage, TheGeneralMessageUsesTheErrorsOwnDescription) {
    // A RunError built with a description reports that text through what() and in the general
    // message. RunError(62) alone carries a built-in description.
    const RunError e(5, "Falta el intervalo de barrido");
    EXPECT_EQ(file_error_message(e, main_window_error_table()),
              "Error  5: Falta el intervalo de barrido");
    EXPECT_STREQ(e.what(), "Falta el intervalo de barrido");
    EXPECT_STREQ(RunError(62).what(), "La entrada se ha pasado del final del archivo");
    EXPECT_STREQ(kFileErrorTitle, "MENSAJE DE ERROR");
}

}  // namespace
}  // namespace lumo
