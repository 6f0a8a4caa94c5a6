#include "ui/messages.h"

namespace lumo {

Answer show_message(Workspace& ws, Prompter& prompter, const std::string& title,
                    const std::string& text, Buttons buttons) {
    ws.Titulo_Mensaje = title;
    return prompter.message(ws.Titulo_Mensaje, text, buttons);
}

void Mensaje_Error_Fichero(Workspace& ws, Prompter& prompter, const RunError& error,
                           const FileErrorTable& table) {
    show_message(ws, prompter, kTituloError, file_error_message(error, table));
}

void report_unhandled(Workspace& ws, Prompter& prompter, const std::exception& error,
                      const FileErrorTable& table) {
    if (const auto* run = dynamic_cast<const RunError*>(&error)) {
        Mensaje_Error_Fichero(ws, prompter, *run, table);
        return;
    }
    // Anything else (memory exhausted, an internal fault) is shown with the
    // general form of the message rather than ending the program.
    Mensaje_Error_Fichero(ws, prompter, RunError(51, error.what()), table);
}

}  // namespace lumo
