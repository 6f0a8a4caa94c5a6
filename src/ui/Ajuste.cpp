/*
 * Runs the dialog that sets the test-scan timer interval by hand. Form_Load shows the current
 * Intervalo_Reloj. "Aceptar" converts the typed text, refuses an unusable interval with a message
 * and keeps the dialog open. Otherwise it writes the interval both to the workspace and to the
 * running timer, clears interval_from_duration and closes.
 */
#include "ui/Ajuste.h"

#include "acquisition/scan_settings.h"
#include "acquisition/timer_rule.h"
#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

Ajuste::Ajuste(Workspace& ws, Prompter& prompter, Timer& reloj)
    : Form("Ajuste"), ws_(ws), prompter_(prompter), reloj_(reloj) {
    caption = "Ajuste del tiempo de barrido";
    size = {0, 0, 6600, 1680};
    default_button = "Command1";
    add(label("Label1",
              "Intervalo del reloj en el barrido de prueba (ms):", {240, 300, 4815, 285}));
    add(text_box("Text_Dura", {5160, 240, 1215, 375}));
    add(button("Command1", "Aceptar", {2520, 900, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Ajuste::Form_Load() { control("Text_Dura").text = number_text(ws_.Intervalo_Reloj); }

void Ajuste::Command1_Click() {
    // text_value and to_int32 do the rounding to whole milliseconds.
    const std::int32_t interval = to_int32(text_value(control("Text_Dura").text));
    if (!usable_interval(interval)) {
        show_message(ws_, prompter_, kTituloAviso, interval_ms_refusal(interval));
        return;
    }
    // Both the workspace copy and the live timer are updated, so that the next scan and the one
    // running agree.
    ws_.Intervalo_Reloj = interval;
    reloj_.set_interval(interval);
    ws_.interval_from_duration = false;  // a test scan's own period: interval + 20 ms
    close();
}

}  // namespace lumo
