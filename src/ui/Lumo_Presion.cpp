// The main window's part in the cell pressure: the two ways into the pressure window, the
// buttons that mark the ruby and the neon lines on the plot, and the pressure plot.
#include "files/number_text.h"
#include "ui/Lumo.h"
#include "ui/Pres.h"
#include "ui/messages.h"
#include "ui/pressure_preferences.h"

namespace lumo {

namespace {
// Pres_Neon_Click shows this together with the Bot_Rubi and Bot_Neon buttons.
const char* const kMarcarLineas =
    "Marcar, usando los botones que aparecen en la pantalla, las longitudes de onda del neon y "
    "del pico del rubí";
}  // namespace

void Lumo::wire_pressure_menu() {
    on_menu("Pres_Neon", [this] { Pres_Neon_Click(); });
    on_menu("Pres_Ocean", [this] { Pres_Ocean_Click(); });
    on_menu("Ver_presion", [this] { Ver_presion_Click(); });
    control("Bot_Rubi").on_click = [this] { Bot_Rubi_Click(); };
    control("Bot_Neon").on_click = [this] { Bot_Neon_Click(); };
}

void Lumo::Pres_Neon_Click() {
    // The mode is stored in the preferences file before the message is shown.
    ws_.Modo_Presion = 1;
    store_pressure_preferences(settings_.ini_path, ws_, ruby_settings_);
    Mensaje(kTituloAviso, kMarcarLineas);
    // Both marks are reset, so both buttons must be pressed again before the pressure window
    // opens.
    ws_.Rubi_Marcado = 0;
    ws_.Neon_Marcado = 0;
    control("Bot_Rubi").visible = true;
    control("Bot_Neon").visible = true;
}

void Lumo::Pres_Ocean_Click() {
    ws_.Modo_Presion = 2;
    store_pressure_preferences(settings_.ini_path, ws_, ruby_settings_);
    // With mode 2 the pressure window opens at once, without any marked lines.
    show_calcpres(false);
}

void Lumo::Ver_presion_Click() {
    Pres plot(ws_, pf_.prompter, pf_.printer);
    pf_.prompter.show_modal(plot);
}

void Lumo::Bot_Rubi_Click() {
    ws_.Lambda_Rubi = text_value(control("PuntX").text);
    Dibujar_Marca(ws_.Lambda_Rubi);
    ws_.Rubi_Marcado = -1;
    // Whichever button is pressed second hides both buttons and opens or notifies the pressure
    // window. A repeated press on the same button overwrites Lambda_Rubi and draws another mark.
    if (ws_.Neon_Marcado == -1) {
        control("Bot_Rubi").visible = false;
        control("Bot_Neon").visible = false;
        show_calcpres(true);
    }
}

void Lumo::Bot_Neon_Click() {
    ws_.Lambda_Neon = text_value(control("PuntX").text);
    Dibujar_Marca(ws_.Lambda_Neon);
    ws_.Neon_Marcado = -1;
    if (ws_.Rubi_Marcado == -1) {
        control("Bot_Rubi").visible = false;
        control("Bot_Neon").visible = false;
        show_calcpres(true);
    }
}

Calcpres* Lumo::calcpres() {
    // A closed window counts as no window, so show_calcpres builds a new one.
    return calcpres_ && !calcpres_->is_closed() ? calcpres_.get() : nullptr;
}

void Lumo::show_calcpres(bool lines_marked) {
    if (Calcpres* open = calcpres()) {
        // lines_marked is acted on only for a window already open, through Lineas_Marcadas.
        if (lines_marked) open->Lineas_Marcadas();
        return;
    }
    // The previous window is moved to retired_calcpres_ instead of being destroyed here. The new
    // window is shown without blocking, unlike the modal dialogs.
    retired_calcpres_ = std::move(calcpres_);
    calcpres_ = std::make_unique<Calcpres>(ws_, pf_, *this, ruby_settings_, settings_.ini_path);
    calcpres_->guardar_desplazamiento = [this](double nm) { return save_neon_offset(nm); };
    pf_.prompter.show(*calcpres_);
}

}  // namespace lumo
