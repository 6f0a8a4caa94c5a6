/*
 * Aceptar sets accepted_ before closing, so after the window closes a caller can tell Aceptar
 * apart from closing by the frame.
 */
#include "ui/Rotulo.h"

namespace lumo {

Rotulo::Rotulo() : Form("Rotulo") {
    caption = "Escribir el rótulo de la gráfica";
    size = {0, 0, 5760, 1680};
    add(text_box("Text1", {240, 240, 5295, 375}));
    add(button("Command1", "Aceptar", {2100, 840, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
}

void Rotulo::Command1_Click() {
    accepted_ = true;
    close();
}

}  // namespace lumo
