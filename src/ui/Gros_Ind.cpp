/*
 * Builds the thickness and refractive index dialog in a 12-point font and stores both values on
 * Aceptar. Errors thrown while a value is read go to report_unhandled.
 */
#include "ui/Gros_Ind.h"

#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

Gros_Ind::Gros_Ind(Workspace& ws, Prompter& prompter)
    : Form("Gros_Ind"), ws_(ws), prompter_(prompter) {
    caption = "";
    size = {0, 0, 7920, 2640};
    font = Font{"MS Sans Serif", 12, true};
    add(label("Label1", "Grosor de la muestra (en micras):", {240, 300, 5295, 375}));
    add(text_box("Text_Gros", {5760, 240, 1815, 435}));
    add(label("Label2", "Indice de refracción del material:", {240, 900, 5295, 375}));
    add(text_box("Text_Ind", {5760, 840, 1815, 435}));
    add(button("Command1", "Aceptar", {3180, 1680, 1575, 555})).on_click = [this] {
        Command1_Click();
    };
    default_button = "Command1";
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Gros_Ind::Command1_Click() {
    const double indice = text_value(control("Text_Ind").text);
    // Grosor is a 32-bit float, so to_float narrows the double that was read; 12.5 stays exactly
    // 12.5.
    const float grosor = to_float(text_value(control("Text_Gros").text));
    ws_.Indice_Refraccion = indice;
    ws_.Grosor = grosor;
    close();
}

}  // namespace lumo
