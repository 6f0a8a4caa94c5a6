/*
 * Dialog that edits Num_Puntos: Form_Load shows the present count, and Aceptar checks the typed
 * count and, when the timer interval follows the duration, recomputes and applies the interval
 * before storing the count.
 */
#include "ui/NPuntos.h"

#include "acquisition/scan_settings.h"
#include "acquisition/timer_rule.h"
#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

NPuntos::NPuntos(Workspace& ws, Prompter& prompter, Timer& reloj)
    : Form("NPuntos"), ws_(ws), prompter_(prompter), reloj_(reloj) {
    caption = "";
    size = {0, 0, 6240, 2760};
    default_button = "Command1";
    cancel_button = "Command2";
    add(label("Label1",
              "Número de puntos del espectro (múltiplos de 500):", {240, 300, 4335, 285}));
    add(text_box("Text1", {4680, 240, 1215, 375}));
    Control& note =
        add(label("Label2",
                  "Aviso: si se van a adquirir más de 500 puntos, el tiempo mínimo debe "
                  "ser de 110*(N puntos)/500 , variable en intervalos que sean "
                  "múltiplos de  27.5*(N puntos)/500",
                  {240, 840, 5655, 855}));
    note.fore = rgb(255, 0, 0);
    add(button("Command1", "Aceptar", {1080, 1920, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    add(button("Command2", "Cancelar", {3480, 1920, 1575, 495})).on_click = [this] {
        Command2_Click();
    };
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void NPuntos::Form_Load() { control("Text1").text = number_text(ws_.Num_Puntos); }

void NPuntos::Command1_Click() {
    const double n = text_value(control("Text1").text);
    // The count is checked first, so a refused count changes neither the interval nor the timer.
    if (!valid_num_puntos(n)) {
        show_message(ws_, prompter_, kTituloAviso, kNumPuntosRefusal);
        return;
    }
    if (ws_.interval_from_duration) {
        // The N points must still span the duration in force: the interval follows the new
        // count by the same rule, or the count is refused as Condiciones refuses the duration.
        const std::int32_t interval = timer_interval(ws_.Duracion, n);
        if (!usable_interval(interval)) {
            show_message(ws_, prompter_, kTituloAviso, interval_refusal(interval, n));
            return;
        }
        // Both the stored interval and the running timer take the new value, and only after the
        // rule accepts it.
        ws_.Intervalo_Reloj = interval;
        reloj_.set_interval(interval);
    }
    // The count is stored last, after any interval change has gone through; Cancelar and closing
    // by the frame store nothing.
    ws_.Num_Puntos = n;
    close();
}

void NPuntos::Command2_Click() { close(); }

}  // namespace lumo
