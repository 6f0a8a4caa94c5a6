/*
 * Chooses the spectrum mode. Each option writes Modo_Espectro (1 simple, 2 double) as soon as it
 * is clicked, while Aceptar only closes, so the choice holds however the dialog is closed.
 */
#include "ui/TipoLumo.h"

namespace lumo {

TipoLumo::TipoLumo(Workspace& ws) : Form("TipoLumo"), ws_(ws) {
    caption = "Tipo de Espectro";
    size = {0, 0, 5520, 2040};
    default_button = "Command1";
    add(option("Option1", "Espectro simple", {360, 240, 4815, 375})).on_click = [this] {
        Option1_Click();
    };
    add(option("Option2", "Espectro doble (Espectroscopía de modulación)", {360, 720, 4815, 375}))
        .on_click = [this] { Option2_Click(); };
    add(button("Command1", "Aceptar", {1920, 1320, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    // The present choice is shown checked when the dialog opens.
    on_load = [this] {
        // A mode other than 1 or 2 opens the dialog with neither option checked.
        control("Option1").value = ws_.Modo_Espectro == 1;
        control("Option2").value = ws_.Modo_Espectro == 2;
    };
}

void TipoLumo::Option1_Click() { ws_.Modo_Espectro = 1; }
void TipoLumo::Option2_Click() { ws_.Modo_Espectro = 2; }
void TipoLumo::Command1_Click() { close(); }

}  // namespace lumo
