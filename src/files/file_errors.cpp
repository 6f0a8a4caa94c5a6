/*
 * Gives the text of a window's file error: the window's own message for that error number if its
 * table has one, otherwise "Error " plus the number's text plus the description. Each table is
 * built once, the first time it is asked for.
 */
#include "files/file_errors.h"

#include "files/number_text.h"

namespace lumo {

const FileErrorTable& main_window_error_table() {
    static const FileErrorTable table{{
        {52, "Error 52: nombre de fichero incorrecto"},
        {53, "Error 53: ese fichero no existe"},
        {55, "Error 55: Fichero ya abierto"},
        {62, "Error 62: capacidad sobrepasada"},
        {64, "Error 64: nombre de fichero incorrecto"},
        {71, "Error 71: no se puede acceder al disco"},
        {75, "Error 75: camino de acceso incorrecto"},
    }};
    return table;
}

const FileErrorTable& pressure_plot_error_table() {
    // Copies the main table and then changes it, so both tables stay the same except for 55 and
    // 62.
    static const FileErrorTable table = [] {
        FileErrorTable t = main_window_error_table();
        t.messages[55] = "Error 55: fichero ya abierto";
        t.messages.erase(62);
        return t;
    }();
    return table;
}

std::string file_error_message(const RunError& e, const FileErrorTable& table) {
    if (const auto found = table.messages.find(e.number); found != table.messages.end()) {
        return found->second;
    }
    // An error thrown with no description falls back to the standard text for its number.
    const std::string& description =
        e.description.empty() ? standard_description(e.number) : e.description;
    return "Error " + number_text(e.number) + ": " + description;
}

}  // namespace lumo
