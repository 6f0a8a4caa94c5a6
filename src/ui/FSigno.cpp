/*
 * Builds the detector-sign dialog. Each option writes Signo_Detector directly, +1 or -1, when it
 * is clicked, and Aceptar only closes.
 */
#include "ui/FSigno.h"

namespace lumo {

FSigno::FSigno(Workspace& ws) : Form("FSigno"), ws_(ws) {
    caption = "";
    size = {0, 0, 4200, 2280};
    default_button = "Command1";
    add(label("Label1", "Signo de la señal del detector:", {240, 240, 3735, 285}));
    add(option("Option1", "Positivo", {480, 660, 2415, 375})).on_click = [this] {
        Option1_Click();
    };
    add(option("Option2", "Negativo", {480, 1080, 2415, 375})).on_click = [this] {
        Option2_Click();
    };
    add(button("Command1", "Aceptar", {1320, 1620, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
}

void FSigno::Option1_Click() { ws_.Signo_Detector = +1; }
void FSigno::Option2_Click() { ws_.Signo_Detector = -1; }
// Closing without clicking an option leaves the sign as it was.
void FSigno::Command1_Click() { close(); }

}  // namespace lumo
