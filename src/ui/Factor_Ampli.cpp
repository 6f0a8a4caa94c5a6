/*
 * Shows the amplifier factor and stores the typed value back. Form_Load writes the current
 * Factor_Amplificador into the box as text. Aceptar reads the box with text_value, stores the
 * result and closes. There is no cancel button, so Aceptar is the only button that closes the
 * dialog.
 */
#include "ui/Factor_Ampli.h"

#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

Factor_Ampli::Factor_Ampli(Workspace& ws, Prompter& prompter)
    : Form("Factor_Ampli"), ws_(ws), prompter_(prompter) {
    caption = "Factor de escala";
    size = {0, 0, 5760, 1560};
    default_button = "Command1";
    add(label("Label1", "Factor de escala del amplificador:", {240, 300, 3495, 285}));
    add(text_box("Text_FEscala", {3840, 240, 1575, 375}));
    add(button("Command1", "Aceptar", {2040, 840, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Factor_Ampli::Form_Load() {
    control("Text_FEscala").text = number_text(ws_.Factor_Amplificador);
}

void Factor_Ampli::Command1_Click() {
    ws_.Factor_Amplificador = text_value(control("Text_FEscala").text);
    close();
}

}  // namespace lumo
