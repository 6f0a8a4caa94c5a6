/*
 * Shows the program's message boxes through the Prompter, storing each title in the workspace's
 * Titulo_Mensaje first. The error reporters build their text from a FileErrorTable and all end in
 * show_message. export_plot asks for a file, checks its extension and hands the window to the
 * Printer.
 */
#include "ui/messages.h"

#include "files/number_text.h"
#include "ui/file_kinds.h"

namespace lumo {

// Returns the Prompter's answer, so callers of Yes/No boxes can act on it.
Answer show_message(Workspace& ws, Prompter& prompter, const std::string& title,
                    const std::string& text, Buttons buttons) {
    ws.Titulo_Mensaje = title;
    return prompter.message(ws.Titulo_Mensaje, text, buttons);
}

void Mensaje_Error_Fichero(Workspace& ws, Prompter& prompter, const RunError& error,
                           const FileErrorTable& table) {
    std::string text = file_error_message(error, table);
    if (!error.file.empty()) {
        const auto slash = error.file.find_last_of('/');
        text += "\nFichero: " +
                (slash == std::string::npos ? error.file : error.file.substr(slash + 1));
        if (error.line > 0) text += ", línea " + bare_text(error.line);
    }
    show_message(ws, prompter, kTituloError, text);
}

void report_read_error(Workspace& ws, Prompter& prompter, const RunError& error,
                       const std::string& path, int line, const FileErrorTable& table) {
    // Works on a copy, so the caller's error keeps its own file and line.
    RunError where = error;
    where.file = path;
    where.line = line;
    Mensaje_Error_Fichero(ws, prompter, where, table);
}

void report_unhandled(Workspace& ws, Prompter& prompter, const std::exception& error,
                      const FileErrorTable& table) {
    // dynamic_cast picks out run-time errors so that their own number and file reach the table.
    if (const auto* run = dynamic_cast<const RunError*>(&error)) {
        Mensaje_Error_Fichero(ws, prompter, *run, table);
        return;
    }
    // Anything else (memory exhausted, an internal fault) is shown with the
    // general form of the message rather than ending the program.
    Mensaje_Error_Fichero(ws, prompter, RunError(51, error.what()), table);
}

// A failed result is reported and returns false. A success with a pdf_path means no printer took
// the page, and it still counts as success.
bool report_print(Workspace& ws, Prompter& prompter, const PrintResult& result) {
    if (!result.ok()) {
        show_message(ws, prompter, kTituloError, "No se ha podido imprimir: " + result.error);
        return false;
    }
    if (!result.pdf_path.empty())
        show_message(
            ws, prompter, kTituloInformacion,
            "No hay ninguna impresora instalada. La página se ha guardado en " + result.pdf_path);
    return true;
}

namespace {
// Only ASCII letters are lowered. A dot before the last '/' is not an extension: "/a.b/plot" gives
// "" and "Plot.PNG" gives "png".
std::string lower_extension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}
}  // namespace

void export_plot(Workspace& ws, Prompter& prompter, Printer& printer, const Form& form) {
    const auto path = prompter.choose_file(
        file_request(true,
                     "Todos los ficheros(*.*)|*.*|Imagen PNG(*.png)|*.png|Gráfico SVG(*.svg)|*.svg|"
                     "Documento PDF(*.pdf)|*.pdf",
                     proposed_picture_name(ws, form.name())));
    // With no file chosen, nothing is shown or written.
    if (!path) return;
    const std::string ext = lower_extension(*path);
    if (ext != "png" && ext != "svg" && ext != "pdf") {
        show_message(ws, prompter, kTituloAviso,
                     "La gráfica se exporta como imagen PNG, gráfico SVG o documento PDF: el "
                     "nombre del fichero debe terminar en .png, .svg o .pdf");
        return;
    }
    const PrintResult r = printer.export_form(form, *path);
    if (!r.ok())
        show_message(ws, prompter, kTituloError, "No se ha podido exportar la gráfica: " + r.error);
}

}  // namespace lumo
