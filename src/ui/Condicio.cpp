/*
 * Edits a scan's duration and wavelength range. Form_Load copies the workspace values into the
 * boxes. "Aceptar" checks in order the timer interval derived from the duration, then that both
 * wavelengths are numbers, then that they differ. Only when all checks pass does it write the
 * workspace, set the timer and close. Any refusal shows a message and leaves the dialog open with
 * nothing changed.
 */
#include "ui/Condicio.h"

#include <optional>
#include <string>

#include "acquisition/scan_settings.h"
#include "acquisition/timer_rule.h"
#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

namespace {
const char* const kInicial = "Longitud de onda inicial";
const char* const kFinal = "Longitud de onda final";
const char* const kIguales =
    "Las longitudes de onda inicial y final son iguales: el espectro no tendría rango. Escribir "
    "dos longitudes de onda distintas (nm).";

// Names the box in quotes, so the message points the user to the box to correct.
std::string wavelength_refusal(const char* box) {
    return std::string("\"") + box + "\" no es un número. Escribir la longitud de onda en nm.";
}
}  // namespace

Condicio::Condicio(Workspace& ws, Prompter& prompter, Timer& reloj)
    : Form("Condicio"), ws_(ws), prompter_(prompter), reloj_(reloj) {
    caption = "Condiciones del espectro";
    size = {0, 0, 6360, 3360};
    default_button = "Command1";
    cancel_button = "Command2";
    const Font label_font{"MS Sans Serif", 12, true};
    const auto blue_label = [&](const char* name, const char* text, int top) {
        Control& l = add(label(name, text, {240, top, 3735, 375}));
        l.fore = rgb(0, 0, 192);
        l.font = label_font;
    };
    blue_label("Label1", "Duración:", 300);
    add(text_box("Text_Dura", {4080, 240, 1455, 405}));
    Control& note = add(
        label("Label4", "(Múltiplos de 27.5 s)  (Tiempo mínimo: 110 s)", {240, 780, 5880, 255}));
    note.fore = rgb(255, 0, 0);
    note.font = Font{"Arial", 8.25, true};
    blue_label("Label2", "Longitud de onda inicial:", 1260);
    add(text_box("Text_Lon1", {4080, 1200, 1455, 405}));
    blue_label("Label3", "Longitud de onda final:", 1800);
    add(text_box("Text_Lon2", {4080, 1740, 1455, 405}));
    add(button("Command1", "Aceptar", {1200, 2520, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    add(button("Command2", "Cancelar", {3480, 2520, 1575, 495})).on_click = [this] {
        Command2_Click();
    };
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Condicio::Form_Load() {
    control("Text_Dura").text = number_text(ws_.Duracion);
    control("Text_Lon1").text = number_text(ws_.Lon1);
    control("Text_Lon2").text = number_text(ws_.Lon2);
}

void Condicio::Command1_Click() {
    const std::string& dura = control("Text_Dura").text;
    const std::string& lon1 = control("Text_Lon1").text;
    const std::string& lon2 = control("Text_Lon2").text;
    const double duracion = text_value(dura);
    // The interval depends on both the duration typed and ws_.Num_Puntos.
    const std::int32_t interval = timer_interval(duracion, ws_.Num_Puntos);
    if (!usable_interval(interval)) {
        show_message(ws_, prompter_, kTituloAviso, interval_refusal(interval, ws_.Num_Puntos));
        return;
    }
    // A wavelength box without a number would give the spectrum the range 0 nm: refused,
    // naming the box, as the duration is; so are two equal wavelengths (a range of no width).
    const std::optional<double> l1 = leading_value(lon1);
    const std::optional<double> l2 = leading_value(lon2);
    if (!l1 || !l2) {
        // When both boxes lack a number, only the initial wavelength's box is named.
        show_message(ws_, prompter_, kTituloAviso, wavelength_refusal(!l1 ? kInicial : kFinal));
        return;
    }
    if (*l1 == *l2) {
        show_message(ws_, prompter_, kTituloAviso, kIguales);
        return;
    }
    // Every store comes after every check, so a refused entry changes neither the workspace nor
    // the timer.
    ws_.Duracion = duracion;
    ws_.Lon1 = *l1;
    ws_.Lon2 = *l2;
    ws_.Intervalo_Reloj = interval;
    // The running timer is given the same interval as the workspace records.
    reloj_.set_interval(interval);
    ws_.interval_from_duration = true;
    // The slots take the texts as they stand in the boxes, leading blanks included.
    ws_.Datos_Info(8) = lon1 + " nm" + " - " + lon2 + " nm";
    ws_.Datos_Info(9) = dura + " s";
    close();
}

void Condicio::Command2_Click() { close(); }

}  // namespace lumo
