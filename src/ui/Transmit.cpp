/*
 * Asks for the transmittance at the lower limit. Aceptar, the default button, parses Text1 with
 * text_value, narrows the result to float in Transmitancia_Limite and closes; exceptions go to
 * report_unhandled.
 */
#include "ui/Transmit.h"

#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

Transmit::Transmit(Workspace& ws, Prompter& prompter)
    : Form("Transmit"), ws_(ws), prompter_(prompter) {
    caption = "";
    size = {0, 0, 6480, 1920};
    font = Font{"MS Sans Serif", 12, true};
    // Two lines in its box: one would run under the text box.
    add(label("Label1", "Transmitancia en el límite inferior:", {240, 150, 4335, 735}));
    add(text_box("Text1", {4680, 240, 1455, 435}));
    add(button("Command1", "Aceptar", {2460, 1020, 1575, 555})).on_click = [this] {
        Command1_Click();
    };
    default_button = "Command1";
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Transmit::Command1_Click() {
    ws_.Transmitancia_Limite = to_float(text_value(control("Text1").text));
    close();
}

}  // namespace lumo
