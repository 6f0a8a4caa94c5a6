// Message boxes of the program's windows: the title goes into Titulo_Mensaje
// just before the box is shown, and file and run-time errors are reported by
// the window's copy of Mensaje_Error_Fichero.
#pragma once

#include <exception>
#include <string>

#include "files/file_errors.h"
#include "files/run_error.h"
#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr const char* kTituloAviso = "AVISO";
inline constexpr const char* kTituloInformacion = "INFORMACION";
inline constexpr const char* kTituloResultado = "RESULTADO";
inline constexpr const char* kTituloError = "MENSAJE DE ERROR";
inline constexpr const char* kTituloErrorTarjeta = "Error!!";

// "AVISO" of a command that would change the spectrum while a scan fills it.
inline constexpr const char* kBarridoEnCurso =
    "Hay un barrido en curso. Para usar esta orden, deténgalo antes (Barrido > Detener).";

Answer show_message(Workspace& ws, Prompter& prompter, const std::string& title,
                    const std::string& text, Buttons buttons = Buttons::Ok);

// Mensaje_Error_Fichero: the message of the window's table for the error's
// number, or the general message, titled "MENSAJE DE ERROR"; for an error met reading a file
// (RunError::file set) a second line "Fichero: <name>, línea <n>" (the name without its
// folder; without the line when none was reached). Every reader reports through it.
void Mensaje_Error_Fichero(Workspace& ws, Prompter& prompter, const RunError& error,
                           const FileErrorTable& table = main_window_error_table());

// Mensaje_Error_Fichero for an error met reading the file at `path`, stopped at `line` (0: no
// line reached).
void report_read_error(Workspace& ws, Prompter& prompter, const RunError& error,
                       const std::string& path, int line,
                       const FileErrorTable& table = main_window_error_table());

// Reports any error that escaped a handler: a run-time error through
// Mensaje_Error_Fichero, anything else as the general message.
void report_unhandled(Workspace& ws, Prompter& prompter, const std::exception& error,
                      const FileErrorTable& table = main_window_error_table());

// Says what became of a print: "MENSAJE DE ERROR" "No se ha podido imprimir: <reason>" when
// it failed; "INFORMACION" with the file's path when no printer is installed and the page
// went to a PDF; nothing when it was printed. Returns whether it succeeded.
bool report_print(Workspace& ws, Prompter& prompter, const PrintResult& result);

// "Exportar gráfica...": asks for a file in the save dialog (all files, PNG, SVG, PDF; PNG
// shown first; the name proposed_picture_name gives, file_kinds.h) and writes the window's plot
// into it, in the format its extension names (any case). Another extension: an "AVISO", nothing
// written. A failure: "MENSAJE DE ERROR".
void export_plot(Workspace& ws, Prompter& prompter, Printer& printer, const Form& form);

}  // namespace lumo
