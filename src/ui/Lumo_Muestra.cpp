// The main window's "Muestra" commands: interference maxima, the thickness, and peak
// tracking, with the button "Acumular" (Bot_Acumula) that both kinds of run share.
#include <cstdint>
#include <optional>
#include <string>

#include "files/file_io.h"
#include "files/run_error.h"
#include "platform/prompter.h"
#include "sample/accumulation.h"
#include "sample/sample_files.h"
#include "ui/Ind_frm.h"
#include "ui/Lumo.h"
#include "ui/Num_Max.h"
#include "ui/Tempe_Form.h"
#include "ui/file_kinds.h"
#include "ui/messages.h"

namespace lumo {

namespace {

// Starts a run: the count asked in Num_Max, the button shown as "Acumular", the instruction.
void start_accumulation(Lumo& w, Prompter& prompter, std::int16_t modo, bool grosor) {
    Workspace& ws = w.ws();
    ws.Modo_Acumula = modo;
    Num_Max dialog(ws, prompter);
    prompter.show_modal(dialog);
    Control& boton = w.control("Bot_Acumula");
    boton.caption = kCaptionAcumular;
    boton.visible = true;
    start_run(ws, modo, grosor);
    w.Mensaje(kTituloInformacion, modo == kModoPicos ? kInfoPicos : kInfoMaximos);
}

// Writes a sample file to Fichero_Datos, the old file staying whole until the new one is
// complete; a failure is reported and the pointer comes back either way.
void write_sample_file(Lumo& w, std::string (*bytes)(const Workspace&)) {
    w.pointer = MousePointer::Hourglass;
    try {
        write_file_replacing(w.ws().Fichero_Datos, bytes(w.ws()));
    } catch (const RunError& e) {
        w.Mensaje_Error_Fichero(e);
    }
    w.pointer = MousePointer::Default;
}

}  // namespace

void Lumo::wire_sample_menu() {
    on_menu("Muestra_Acum_Max", [this] { Muestra_Acum_Max_Click(); });
    on_menu("Muestra_Salvar_Max", [this] { Muestra_Salvar_Max_Click(); });
    on_menu("Muestra_Calc_Grosor", [this] { Muestra_Calc_Grosor_Click(); });
    on_menu("Muestra_Pelicula", [this] { Muestra_Pelicula_Click(); });
    on_menu("Acumula_Picos", [this] { Acumula_Picos_Click(); });
    on_menu("Salvar_Picos", [this] { Salvar_Picos_Click(); });
    control("Bot_Acumula").on_click = [this] { Bot_Acumula_Click(); };
}

void Lumo::Muestra_Acum_Max_Click() {
    start_accumulation(*this, pf_.prompter, kModoMaximos, false);
}

void Lumo::Muestra_Calc_Grosor_Click() {
    start_accumulation(*this, pf_.prompter, kModoMaximos, true);
}

void Lumo::Acumula_Picos_Click() { start_accumulation(*this, pf_.prompter, kModoPicos, false); }

void Lumo::Bot_Acumula_Click() {
    // Everything is read and checked before anything is stored: a value the tables cannot
    // keep is reported (by the window's error report) and the press changes nothing.
    const MarkedPoint p = read_marked_point(control("PuntX").text, control("PuntY").text);
    float magnitud = 0;
    if (ws_.Modo_Acumula == kModoPicos) {
        Tempe_Form dialog(ws_, pf_.prompter);
        pf_.prompter.show_modal(dialog);
        magnitud = ws_.Valor_Magnitud;  // the previous value when closed without "Aceptar"
    }
    store_entry(ws_, p, magnitud);
    Control& boton = control("Bot_Acumula");
    boton.caption = press_caption(ws_.Indice_Acumula);
    if (const auto tick = mark_tick(ws_, p))
        Graf_Espectro().line(tick->x, tick->y1, tick->x, tick->y2);
    if (!advance_run(ws_)) return;
    if (ws_.Grosor_Pedido == 1) {
        Ind_frm dialog(ws_, pf_.prompter);
        pf_.prompter.show_modal(dialog);
        if (dialog.accepted()) dialog.Calcular_Grosor_Maximos();
    } else {
        Mensaje(kTituloAviso, kFinAcumulacion);
    }
    boton.visible = false;
}

void Lumo::Muestra_Salvar_Max_Click() {
    const SaveKind kind = maximos_save();
    const auto path = pf_.prompter.choose_file(
        file_request(true, kSampleFileFilter, proposed_save_name(ws_, kind)));
    if (!path || !may_replace(ws_, pf_.prompter, *path, kind)) return;
    ws_.Fichero_Datos = *path;
    Escribir_Maximos();
}

void Lumo::Salvar_Picos_Click() {
    const SaveKind kind = picos_seguidos_save();
    const auto path = pf_.prompter.choose_file(
        file_request(true, kSampleFileFilter, proposed_save_name(ws_, kind)));
    if (!path || !may_replace(ws_, pf_.prompter, *path, kind)) return;
    ws_.Fichero_Datos = *path;
    Escribir_Picos_Seguidos();
}

void Lumo::Escribir_Maximos() { write_sample_file(*this, maxima_file_bytes); }

void Lumo::Escribir_Picos_Seguidos() { write_sample_file(*this, tracking_file_bytes); }

}  // namespace lumo
