/*
 * Shares one modal value dialog between subclasses: the base lays out the label, box and buttons,
 * and on "Aceptar" hands the box's text to the virtual apply(). The count apply() returns is how
 * many times the spectrum is drawn over the main plot before closing. Cero's apply() reads the
 * text as a number and passes it to shift_zero.
 */
#include "ui/Cero.h"

#include <utility>

#include "files/number_text.h"
#include "operations/arithmetic.h"
#include "plot/canvas.h"
#include "ui/messages.h"

namespace lumo {

ValueDialog::ValueDialog(std::string name, std::string label_text, Color label_colour,
                         std::string box, Workspace& ws, Prompter& prompter, Surface& plot)
    : Form(std::move(name)), ws_(ws), prompter_(prompter), plot_(plot), box_(std::move(box)) {
    size = {0, 0, 5160, 1680};
    back = rgb(255, 255, 224);
    Control& l = add(label("Label1", std::move(label_text), {240, 300, 2775, 285}));
    l.fore = label_colour;
    l.font = Font{"MS Sans Serif", 8.25, true};
    add(text_box(box_, {3120, 240, 1695, 375}));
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

void ValueDialog::Command1_Click() {
    try {
        const std::optional<int> parts = apply(control(box_).text);
        if (!parts) return;
        // Draws once per part shift_zero changed; a count of 0 closes the dialog without drawing.
        for (int k = 0; k < *parts; ++k) draw_points(plot_, ws_, ws_.Espectro);
        close();
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(ws_, prompter_, e);
    }
}

void ValueDialog::Command2_Click() { close(); }

Cero::Cero(Workspace& ws, Prompter& prompter, Surface& plot)
    : ValueDialog("Cero", "Desplazamiento del cero:", rgb(192, 0, 0), "Text1", ws, prompter, plot) {
    caption = "Cambiar nivel de cero";
}

std::optional<int> Cero::apply(const std::string& text) {
    // The text is read with text_value, and shift_zero's result is passed through unchanged.
    return shift_zero(ws_, text_value(text));
}

}  // namespace lumo
