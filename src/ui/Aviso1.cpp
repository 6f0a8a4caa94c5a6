/*
 * A modal prompt shown when the spectrum on screen has not been saved, passed to the workspace's
 * Comprobar_Salvado as the question it asks. "Continuar sin salvar" marks the spectrum as saved so
 * the operation goes on. "Detener" and a close by the frame only close the dialog.
 */
#include "ui/Aviso1.h"

#include "workspace/guard.h"

namespace lumo {

Aviso1::Aviso1(Workspace& ws) : Form("Aviso1"), ws_(ws) {
    caption = "Aviso";
    size = {0, 0, 6120, 1800};
    // Return keeps the spectrum: the safe answer.
    default_button = "Command1";
    border = BorderStyle::FixedDialog;
    Control& text =
        add(label("Label1", "No se ha salvado el espectro en pantalla", {240, 240, 5640, 480}));
    text.fore = rgb(192, 0, 0);
    text.font = Font{"MS Sans Serif", 12, true};
    add(button("Command2", "Continuar sin salvar", {240, 1020, 2760, 495})).on_click = [this] {
        Command2_Click();
    };
    add(button("Command1", "Detener la operación en curso", {3120, 1020, 2760, 495})).on_click =
        [this] { Command1_Click(); };
    // Closing by the window frame is the safe answer: nothing changes.
}

void Aviso1::Command2_Click() {
    // Marking the spectrum as saved is the answer the check reads as "go on".
    ws_.Estado_Salvado = kSaved;
    close();
}

// Changes nothing, so Estado_Salvado keeps its value.
void Aviso1::Command1_Click() { close(); }

bool Comprobar_Salvado(Workspace& ws, Prompter& prompter) {
    return Comprobar_Salvado(ws, [&] {
        Aviso1 dialog(ws);
        prompter.show_modal(dialog);
    });
}

}  // namespace lumo
