#include "ui/Factor.h"

#include "files/number_text.h"
#include "operations/arithmetic.h"
#include "plot/canvas.h"
#include "ui/messages.h"

namespace lumo {

Factor::Factor(Workspace& ws, Prompter& prompter, Surface& plot)
    : Form("Factor"), ws_(ws), prompter_(prompter), plot_(plot) {
    caption = "";
    size = {0, 0, 5160, 1680};
    back = rgb(255, 255, 224);
    Control& l = add(label("Label1", "Factor de escala:", {240, 300, 2775, 285}));
    l.fore = rgb(255, 0, 0);
    l.font = Font{"MS Sans Serif", 8.25, true};
    add(text_box("Text_Factor", {3120, 240, 1695, 375}));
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

void Factor::Command1_Click() {
    try {
        // The factor is used as the 32-bit float it is stored in.
        const float factor = to_float(text_value(control("Text_Factor").text));
        if (factor == 0) {
            show_message(ws_, prompter_, kTituloAviso, kFactorCero);
            return;
        }
        const int parts = multiply(ws_, factor);
        for (int k = 0; k < parts; ++k) draw_points(plot_, ws_, ws_.Espectro);
        close();
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(ws_, prompter_, e);
    }
}

void Factor::Command2_Click() { close(); }

}  // namespace lumo
