/*
 * Asks for the accumulation count; only Aceptar stores it, and a refused count leaves the dialog
 * open.
 */
#include "ui/Num_Max.h"

#include "sample/accumulation.h"
#include "ui/messages.h"

namespace lumo {

Num_Max::Num_Max(Workspace& ws, Prompter& prompter)
    : Form("Num_Max"), ws_(ws), prompter_(prompter) {
    caption = "";
    size = {0, 0, 5160, 1560};
    add(label("Label1", "Número de máximos a acumular:", {240, 300, 2895, 285}));
    add(text_box("Text_Num_Max", {3240, 240, 1575, 375}));
    add(button("Command1", "Aceptar", {1800, 840, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    default_button = "Command1";
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Num_Max::Command1_Click() {
    // requested_count gives no value for text it refuses.
    const auto count = requested_count(control("Text_Num_Max").text);
    if (!count) {
        show_message(ws_, prompter_, kTituloAviso, kCountRefusal);
        return;
    }
    ws_.Num_Max_Pedidos = *count;
    // The press counter restarts at 1 with every accepted count.
    ws_.Indice_Acumula = 1;
    close();
}

}  // namespace lumo
