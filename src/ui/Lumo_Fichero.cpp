// The main window's spectrum file commands and the information dialog.
#include <string>

#include "files/file_io.h"
#include "files/run_error.h"
#include "operations/asc_workspace.h"
#include "plot/canvas.h"
#include "ui/Info.h"
#include "ui/Lumo.h"
#include "ui/file_kinds.h"
#include "ui/messages.h"

namespace lumo {

namespace {
const char* const kCaptionSalvado = "Adquisición de espectros: espectro salvado en";
}  // namespace

void Lumo::wire_file_menu() {
    on_menu("Menu_Fichero_Salvar", [this] { Menu_Fichero_Salvar_Click(); });
    on_menu("Menu_Fichero_Cargar", [this] { Menu_Fichero_Cargar_Click(); });
    on_menu("Informa", [this] { Informa_Click(); });
}

void Lumo::Menu_Fichero_Salvar_Click() {
    if (!confirm_failed_points()) return;  // a scan's points without a reading
    const SaveKind kind = espectro_save();
    const auto path =
        pf_.prompter.choose_file(data_file_request(true, proposed_save_name(ws_, kind)));
    if (!path || !may_replace(ws_, pf_.prompter, *path, kind)) return;
    ws_.Fichero_Datos = *path;
    Escribir_Espectro();
}

void Lumo::Menu_Fichero_Cargar_Click() {
    if (!Comprobar_Salvado()) return;
    const auto path = pf_.prompter.choose_file(data_file_request(false, ws_.Fichero_Datos));
    if (!path) return;
    ws_.Fichero_Datos = *path;
    Leer_Espectro();
}

void Lumo::Informa_Click() {
    Info dialog(ws_, pf_.clock, pf_.prompter);
    pf_.prompter.show_modal(dialog);
}

void Lumo::Escribir_Espectro() {
    pointer = MousePointer::Hourglass;
    try {
        // The old file stays whole until the new one is complete.
        write_file_replacing(ws_.Fichero_Datos, spectrum_file_bytes(ws_));
        caption = kCaptionSalvado + ws_.Fichero_Datos;
        ws_.Fichero_Espectro = ws_.Fichero_Datos;
        ws_.Estado_Salvado = kSaved;
        discard_scan_journal();  // the spectrum is safe in its file
        spectrum_saved();        // coming back to it in the history makes it saved again
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(e);
    }
    pointer = MousePointer::Default;
}

void Lumo::Leer_Espectro() {
    pointer = MousePointer::Hourglass;
    try {
        const SpectrumFileRead read = parse_spectrum_file(read_file(ws_.Fichero_Datos));
        if (read.error) {
            // The file is checked whole first: one that fails changes nothing.
            report_read_error(ws_, pf_.prompter, *read.error, ws_.Fichero_Datos, read.error_line);
            pointer = MousePointer::Default;
            return;
        }
        end_zoom();
        if (const auto timing = store_spectrum_read(ws_, read))
            pf_.timer.set_interval(timing->intervalo);
        if (ws_.Lon1 != *read.lon1 || ws_.Lon2 != *read.lon2) {
            // Another range: clear the plot and renumber the axis. The same range draws the
            // loaded spectrum over the ones shown, to compare them.
            ws_.Lon1 = *read.lon1;
            ws_.Lon2 = *read.lon2;
            Cls();
            Graf_Espectro_Paint();
            Dibujar_Ejes();
        }
        draw_points(Graf_Espectro(), ws_, ws_.Espectro);
        // The read-outs spoke of the spectrum that was on screen.
        control("PuntX").text.clear();
        control("PuntY").text.clear();
        caption = kCaptionSalvado + ws_.Fichero_Datos;
        ws_.Fichero_Espectro = ws_.Fichero_Datos;
        scan_spectrum_replaced();  // the user loaded another spectrum over the scan
    } catch (const RunError& e) {
        report_read_error(ws_, pf_.prompter, e, ws_.Fichero_Datos, e.line);
    }
    pointer = MousePointer::Default;
}

}  // namespace lumo
