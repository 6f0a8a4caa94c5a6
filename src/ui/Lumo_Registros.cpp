// The main window's register commands: "Registros" > "Copiar en...", "Copiar desde...",
// "Mostrar..." and "Salvar...", one entry per register X, Y, Z.
#include <optional>
#include <string>
#include <utility>

#include "files/asc_file.h"
#include "files/file_io.h"
#include "files/run_error.h"
#include "operations/registers.h"
#include "plot/canvas.h"
#include "ui/Aviso.h"
#include "ui/Lumo.h"
#include "ui/file_kinds.h"
#include "ui/messages.h"

namespace lumo {

namespace {

// A register that was never filled has no range to give the screen: say so and do nothing.
bool check_register_filled(Lumo& w, char r) {
    if (register_filled(w.ws(), r)) return true;
    w.Mensaje(kTituloAviso, std::string("El registro ") + r +
                                " está vacío: todavía no se ha copiado en él ningún espectro.");
    return false;
}

// The register's range differs from the screen's: after "Aceptar" in Aviso the screen takes
// the register's range, the plot is cleared and renumbered, and the register replaces the
// spectrum; after "Cancelar" nothing changes.
void replace_by_register(Lumo& w, Prompter& prompter, char r) {
    if (w.refuse_while_scanning()) return;  // the scan's range is not to be taken away
    Workspace& ws = w.ws();
    if (!accept_aviso(ws, prompter)) return;
    w.end_zoom();
    copy_from_register(ws, r);  // first: if it fails, the range and the plot stay as they are
    w.scan_spectrum_replaced();
    take_register_range(ws, r);
    w.Cls();
    w.Graf_Espectro_Paint();
    w.Dibujar_Ejes();
    draw_points(w.Graf_Espectro(), ws, ws.Espectro);
}

// Writes the register to Fichero_Datos (the procedures Escribir_RegistroX/Y/Z).
void Escribir_Registro(Lumo& w, char r) {
    w.pointer = MousePointer::Hourglass;
    try {
        write_file_replacing(w.ws().Fichero_Datos, register_file_bytes(w.ws(), r));
    } catch (const RunError& e) {
        w.Mensaje_Error_Fichero(e);
    }
    w.pointer = MousePointer::Default;
}

}  // namespace

void Lumo::wire_register_menu() {
    for (char r : {'X', 'Y', 'Z'}) {
        on_menu(std::string("CopiarEn") + r, [this, r] { Copiar_En_Click(r); });
        on_menu(std::string("CopiarDesde") + r, [this, r] { Copiar_Desde_Click(r); });
        on_menu(std::string("Mostrar") + r, [this, r] { Mostrar_Click(r); });
        on_menu(std::string("Salvar_Registro") + r, [this, r] { Salvar_Registro_Click(r); });
    }
}

void Lumo::Copiar_En_Click(char r) { copy_into_register(ws_, r); }

void Lumo::Copiar_Desde_Click(char r) {
    if (!check_register_filled(*this, r)) return;
    if (!Comprobar_Salvado()) return;
    if (range_matches(ws_, r)) {
        copy_from_register(ws_, r);
        scan_spectrum_replaced();
        draw_points(Graf_Espectro(), ws_, ws_.Espectro);
    } else {
        replace_by_register(*this, pf_.prompter, r);
    }
}

void Lumo::Mostrar_Click(char r) {
    if (!check_register_filled(*this, r)) return;
    if (range_matches(ws_, r)) {
        // Drawn over the spectrum on screen, which stays as it is.
        draw_points(Graf_Espectro(), ws_, register_of(std::as_const(ws_), r).values);
    } else {
        replace_by_register(*this, pf_.prompter, r);
    }
}

void Lumo::Salvar_Registro_Click(char r) {
    if (!check_register_filled(*this, r)) return;
    const SaveKind kind = registro_save(r);
    const std::optional<std::string> path =
        pf_.prompter.choose_file(data_file_request(true, proposed_save_name(ws_, kind)));
    if (!path || !may_replace(ws_, pf_.prompter, *path, kind)) return;
    ws_.Fichero_Datos = *path;
    Escribir_Registro(*this, r);
}

}  // namespace lumo
