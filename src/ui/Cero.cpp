#include "ui/Cero.h"

#include "files/number_text.h"
#include "operations/arithmetic.h"
#include "plot/canvas.h"
#include "ui/messages.h"

namespace lumo {

Cero::Cero(Workspace& ws, Prompter& prompter, Surface& plot)
    : Form("Cero"), ws_(ws), prompter_(prompter), plot_(plot) {
    caption = "Cambiar nivel de cero";
    size = {0, 0, 5160, 1680};
    back = rgb(255, 255, 224);
    Control& l = add(label("Label1", "Desplazamiento del cero:", {240, 300, 2775, 285}));
    l.fore = rgb(192, 0, 0);
    l.font = Font{"MS Sans Serif", 8.25, true};
    add(text_box("Text1", {3120, 240, 1695, 375}));
    add(button("Command1", "Aceptar", {720, 960, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    add(button("Command2", "Cancelar", {2880, 960, 1575, 495})).on_click = [this] {
        Command2_Click();
    };
    default_button = "Command1";
    cancel_button = "Command2";
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Cero::Command1_Click() {
    try {
        const int parts = shift_zero(ws_, text_value(control("Text1").text));
        for (int k = 0; k < parts; ++k) draw_points(plot_, ws_, ws_.Espectro);
        close();
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(ws_, prompter_, e);
    }
}

void Cero::Command2_Click() { close(); }

}  // namespace lumo
