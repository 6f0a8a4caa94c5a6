// The file error report of a window (its Mensaje_Error_Fichero): the message for a run-time
// error, chosen by its number from the window's table, or the general message
// "Error " + text of the number + ": " + description, e.g. "Error  13: No coinciden los tipos"
// (two blanks: the text of a number starts with a blank). Showing the box, with the title
// kFileErrorTitle and an OK button, is the window's business.
#pragma once

#include <map>
#include <string>

#include "files/run_error.h"

namespace lumo {

inline constexpr const char* kFileErrorTitle = "MENSAJE DE ERROR";

struct FileErrorTable {
    std::map<int, std::string> messages;  // by error number
};

// The main window's table (52, 53, 55, 62, 64, 71, 75); every other window's copy uses the
// same table, except the pressure plot's.
const FileErrorTable& main_window_error_table();

// The pressure plot window's table: 55 reads "Error 55: fichero ya abierto" and 62 has no
// entry (so it gets the general message).
const FileErrorTable& pressure_plot_error_table();

std::string file_error_message(const RunError& e, const FileErrorTable& table);

}  // namespace lumo
