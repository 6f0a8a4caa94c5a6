#include "ui/EscaEner.h"

#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

EscaEner::EscaEner(Workspace& ws, Prompter& prompter)
    : Form("EscaEner"), ws_(ws), prompter_(prompter) {
    caption = "Cambiar escala de energía";
    size = {0, 0, 4800, 2400};
    add(label("Label1", "Límite inferior:", {240, 300, 2055, 285}));
    add(text_box("Text1", {2400, 240, 1935, 375}));
    add(label("Label2", "Límite superior:", {240, 840, 2055, 285}));
    add(text_box("Text2", {2400, 780, 1935, 375}));
    add(button("Command2", "Aceptar", {600, 1560, 1575, 495})).on_click = [this] {
        Command2_Click();
    };
    add(button("Command1", "Cancelar", {2640, 1560, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    default_button = "Command2";
    cancel_button = "Command1";
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void EscaEner::Command2_Click() {
    // Both read before either is stored: a number beyond a double (RunError 6) changes neither.
    const double inf = text_value(control("Text1").text);
    const double sup = text_value(control("Text2").text);
    // Equal limits (both boxes left empty give 0 and 0) leave no width to map the energies
    // onto: the dialog refuses them and stays open, and the window keeps what it shows.
    if (inf == sup) {
        show_message(ws_, prompter_, kTituloAviso, kLimitesIguales);
        return;
    }
    ws_.Ene_Inf = inf;
    ws_.Ene_Sup = sup;
    close();
}

void EscaEner::Command1_Click() { close(); }

}  // namespace lumo
