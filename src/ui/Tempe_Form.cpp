/*
 * Asks for the value of the varying quantity. Aceptar, the default button, parses Text_Tempe with
 * text_value, narrows the result to float into Valor_Magnitud and closes; exceptions go to
 * report_unhandled.
 */
#include "ui/Tempe_Form.h"

#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

Tempe_Form::Tempe_Form(Workspace& ws, Prompter& prompter)
    : Form("Tempe_Form"), ws_(ws), prompter_(prompter) {
    caption = "";
    size = {0, 0, 7560, 1560};
    add(label("Label1", "Valor de la magnitud que varía (Temperatura, Intensidad, etc) :",
              {240, 300, 5775, 285}));
    add(text_box("Text_Tempe", {6120, 240, 1215, 375}));
    add(button("Command1", "Aceptar", {3000, 840, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    default_button = "Command1";
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Tempe_Form::Command1_Click() {
    // Stored only here; closing the dialog any other way leaves Valor_Magnitud untouched.
    ws_.Valor_Magnitud = to_float(text_value(control("Text_Tempe").text));
    close();
}

}  // namespace lumo
