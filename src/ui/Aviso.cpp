/*
 * A modal yes/no warning whose answer goes to Respuesta_Aviso. "Aceptar" sets it to 1; "Cancelar"
 * and a close by the frame set it to 0. accept_aviso shows the dialog and reads that flag.
 */
#include "ui/Aviso.h"

namespace lumo {

Aviso::Aviso(Workspace& ws) : Form("Aviso"), ws_(ws) {
    caption = "AVISO";
    size = {0, 0, 5880, 1920};
    default_button = "Command1";
    cancel_button = "Command2";
    border = BorderStyle::FixedDialog;
    add(label("Label1",
              "El rango espectral del registro no coincide con el de la pantalla. Al mostrar el "
              "registro se borrará el espectro en pantalla y se perderá la información.",
              {240, 240, 5400, 735}));
    add(button("Command1", "Aceptar", {840, 1200, 1455, 435})).on_click = [this] {
        Command1_Click();
    };
    add(button("Command2", "Cancelar", {3585, 1200, 1455, 435})).on_click = [this] {
        Command2_Click();
    };
    // A close by the frame runs the "Cancelar" handler, so it answers 0.
    on_frame_close = [this] { Command2_Click(); };
}

void Aviso::Command1_Click() {
    ws_.Respuesta_Aviso = 1;
    close();
}

void Aviso::Command2_Click() {
    ws_.Respuesta_Aviso = 0;
    close();
}

bool accept_aviso(Workspace& ws, Prompter& prompter) {
    Aviso dialog(ws);
    ws.Respuesta_Aviso = 0;  // however the dialog goes away, only "Aceptar" accepts
    prompter.show_modal(dialog);
    // The preset 0 means a dialog closed any other way counts as declined.
    return ws.Respuesta_Aviso == 1;
}

}  // namespace lumo
