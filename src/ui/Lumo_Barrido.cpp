// The main window's scan and scan-settings commands: Lanzar, Detener and the
// tick of Reloj (the scan itself is in acquisition/scan.h), with the scan journal
// and the status line; the recovery of an unsaved scan at start-up; the settings
// dialogs of the "Barrido" menu and the detector choices of "Detección".
#include <cmath>
#include <optional>
#include <string>

#include "acquisition/scan.h"
#include "acquisition/scan_journal.h"
#include "acquisition/scan_progress.h"
#include "acquisition/timer_rule.h"
#include "files/number_text.h"
#include "files/run_error.h"
#include "plot/canvas.h"
#include "ui/Ajuste.h"
#include "ui/Condicio.h"
#include "ui/FSigno.h"
#include "ui/Factor_Ampli.h"
#include "ui/Lumo.h"
#include "ui/Motor.h"
#include "ui/NPuntos.h"
#include "ui/Param.h"
#include "ui/TipoLumo.h"
#include "ui/frmDevSel.h"
#include "ui/messages.h"

namespace lumo {

namespace {

// The main window as the scan sees it.
class MainWindowScan final : public ScanWindow {
  public:
    MainWindowScan(Lumo& window, Prompter& prompter) : window_(window), prompter_(prompter) {}

    void show_readout(const std::string& x, const std::string& y) override {
        window_.control("PuntX").text = x;
        window_.control("PuntY").text = y;
    }
    void paint_plot() override { window_.Graf_Espectro_Paint(); }
    void set_plot_colour(int palette_index) override {
        window_.Graf_Espectro().set_foreground(palette(palette_index));
    }
    void set_caption(const std::string& text) override { window_.caption = text; }
    void show_motor_warning() override {
        Motor warning;
        prompter_.show_modal(warning);
    }
    void point_stored(int i, bool traces) override { window_.scan_point_stored(i, traces); }

  private:
    Lumo& window_;
    Prompter& prompter_;
};

// The period of the scan's ticks, to the millisecond, for the time left in the status line.
int tick_period(const Workspace& ws, const Timer& reloj) {
    return static_cast<int>(std::lround(
        scan_period_ms(ws.interval_from_duration, ws.Duracion, ws.Num_Puntos, reloj.interval())));
}

}  // namespace

void Lumo::wire_scan_menu() {
    on_menu("Signo_Senal", [this] { Signo_Senal_Click(); });
    on_menu("Factor_Escala", [this] { Factor_Escala_Click(); });
    on_menu("Tarjeta_HPIB", [this] { Tarjeta_HPIB_Click(); });
    on_menu("HPIB_LCK", [this] { HPIB_LCK_Click(); });
    on_menu("Tarjeta_PCL", [this] { Tarjeta_PCL_Click(); });
    on_menu("Prueba", [this] { Prueba_Click(); });
    on_menu("Ajuste_Parametros", [this] { Ajuste_Parametros_Click(); });
    on_menu("Prueba_Barrido", [this] { Prueba_Barrido_Click(); });
    on_menu("Menu_Comprobacion", [this] { Menu_Comprobacion_Click(); });
    on_menu("Menu_NumeroPuntos", [this] { Menu_NumeroPuntos_Click(); });
    on_menu("Tipo_Espectro", [this] { Tipo_Espectro_Click(); });
    on_menu("Menu_Condiciones", [this] { Menu_Condiciones_Click(); });
    on_menu("Menu_Lanzar", [this] { Menu_Lanzar_Click(); });
    on_menu("Menu_Detener", [this] { Menu_Detener_Click(); });
}

ScanContext Lumo::scan_context(ScanWindow& window) {
    return ScanContext{ws_,       instruments_.hpib, instruments_.card, card_, scan_,
                       pf_.timer, pf_.clock,         pf_.prompter,      window};
}

void Lumo::Menu_Lanzar_Click() {
    MainWindowScan window(*this, pf_.prompter);
    ScanContext c = scan_context(window);
    if (!scan_can_start(c)) return;
    if (!Comprobar_Salvado()) return;
    end_zoom();
    calibrate_scan();
    if (!start_scan(c)) return;
    // From the start of the sweep every stored point is kept on disk; the journal of
    // the scan before is replaced, as the user chose a new scan.
    journal_.begin(journal_header_of(ws_, pf_.clock));
    scan_on_screen_ = true;
    show_scan_status(
        progress_text(0, static_cast<int>(ws_.Num_Puntos), tick_period(ws_, pf_.timer)));
}

void Lumo::Menu_Detener_Click() {
    const bool running = ws_.Estado_Barrido == 1;
    MainWindowScan window(*this, pf_.prompter);
    ScanContext c = scan_context(window);
    stop_scan(c);
    if (!running) return;
    journal_.finish(false);
    show_scan_status(
        stopped_text(static_cast<int>(ws_.Punto_Actual) - 1, static_cast<int>(ws_.Num_Puntos)));
}

void Lumo::Reloj_Timer() {
    const bool running = ws_.Estado_Barrido == 1;
    MainWindowScan window(*this, pf_.prompter);
    ScanContext c = scan_context(window);
    try {
        scan_tick(c);
    } catch (const RunError& e) {
        // A value that cannot be stored (beyond a 32-bit float) ends the scan as Detener does
        // instead of repeating at every tick; the caption and the status line say that it
        // stopped, where and why, before the error's message.
        const int at = static_cast<int>(ws_.Punto_Actual);
        stop_scan(c);
        journal_.finish(false);
        caption = kCaptionStopped;
        show_scan_status(stopped_text(at, static_cast<int>(ws_.Num_Puntos)) + ": " + e.description);
        Mensaje_Error_Fichero(e);
        return;
    }
    if (running && ws_.Estado_Barrido == 0) {  // the tick after point N ended the scan
        journal_.finish(true);
        show_scan_status(finished_text(static_cast<int>(ws_.Num_Puntos)));
    }
}

void Lumo::scan_point_stored(int i, bool traces) {
    JournalPoint point;
    point.index = i;
    point.value = ws_.Espectro(i);
    if (traces) {
        point.traza1 = ws_.Traza1(i);
        point.traza2 = ws_.Traza2(i);
    }
    journal_.append(point, pf_.clock.seconds());
    const int total = static_cast<int>(ws_.Num_Puntos);
    // The last point: on the disk before "Barrido terminado" waits for the user.
    if (i >= total) journal_.finish(true);
    show_scan_status(progress_text(i, total, tick_period(ws_, pf_.timer)));
}

void Lumo::show_scan_status(const std::string& text) {
    Control& line = control("Barra_Estado");
    line.caption = text;
    if (!journal_.failure().empty()) line.caption += " · " + no_backup_text(journal_.failure());
    if (!instrument_notice_.empty())
        line.caption += (line.caption.empty() ? "" : " · ") + instrument_notice_;
    if (calibracion_) line.caption += (line.caption.empty() ? "" : " · ") + calibration_notice();
}

void Lumo::set_instrument_notice(const std::string& text) {
    instrument_notice_ = text;
    show_scan_status("");
}

void Lumo::discard_scan_journal() {
    // While a scan runs its journal goes on: the points still to come are not saved yet. Once
    // another spectrum is on screen, saving that one says nothing about the scan's points.
    if (ws_.Estado_Barrido == 1 || !scan_on_screen_) return;
    journal_.discard();
}

void Lumo::scan_spectrum_replaced() {
    if (!scan_on_screen_) return;
    scan_on_screen_ = false;
    show_scan_status("");  // it described the scan, no longer on screen
    // A finished scan was let go at the unsaved-spectrum guard (or saved before): its journal
    // goes. That of a stopped scan stays, as the points of a scan never saved.
    if (journal_.completed()) journal_.discard();
}

void Lumo::end_scan_journal() {
    if (journal_.completed() && ws_.Estado_Salvado == kSaved)
        journal_.discard();
    else
        journal_.finish(journal_.completed());
}

void Lumo::recover_unsaved_scan() {
    std::optional<std::string> bytes;
    try {
        bytes = journal_.existing();
    } catch (const RunError& e) {
        // Something that cannot be read stands where the journal goes (a folder, a pipe, a
        // file far too large): set aside once, so the next start-up does not ask again.
        const std::string unreadable = "No se ha podido leer la copia de seguridad del barrido " +
                                       journal_.path() + ": " + e.description + ". ";
        try {
            const std::string aside = journal_.set_aside(
                "no valido " + file_name_stamp(pf_.clock.short_date(), pf_.clock.time_of_day()));
            Mensaje(kTituloAviso, unreadable + "Se ha apartado como " + aside + ".");
        } catch (const RunError& moved) {
            Mensaje(kTituloAviso, unreadable + "Tampoco se ha podido apartar (" +
                                      moved.description + "): bórrelo a mano (rm -r \"" +
                                      journal_.path() + "\") para que no se avise más.");
        }
        return;
    }
    if (!bytes) return;
    JournalContents journal;
    std::string refusal;
    try {
        journal = read_scan_journal(*bytes);
    } catch (const RunError& e) {
        refusal = e.description;
    }
    const bool empty = refusal.empty() && journal.points.empty();
    if (refusal.empty() && !empty &&
        Mensaje(kTituloAviso, recovery_question(journal), Buttons::YesNo) == Answer::Yes) {
        restore_journal(ws_, journal);
        Cls();
        Graf_Espectro_Paint();
        Dibujar_Ejes();
        for (const JournalPoint& p : journal.points) draw_point(Graf_Espectro(), ws_, p.index);
        caption = kCaptionUnsaved;
        journal_.adopt();
        scan_on_screen_ = true;
        return;
    }
    // Declined, holding no point, or not a journal at all: moved aside, never removed and
    // never read as a spectrum.
    const std::string label =
        refusal.empty()
            ? file_name_stamp(journal.header.fecha, journal.header.hora)
            : "no valido " + file_name_stamp(pf_.clock.short_date(), pf_.clock.time_of_day());
    try {
        const std::string aside = journal_.set_aside(label);
        if (!refusal.empty())
            Mensaje(kTituloAviso, "No se ha podido recuperar la copia de seguridad del barrido. " +
                                      refusal + ". Se ha apartado como " + aside + ".");
    } catch (const RunError& e) {
        Mensaje(kTituloAviso, "No se ha podido apartar la copia de seguridad del barrido " +
                                  journal_.path() + ": " + e.description);
    }
}

void Lumo::Menu_Condiciones_Click() {
    end_zoom();
    Condicio dialog(ws_, pf_.prompter, pf_.timer);
    pf_.prompter.show_modal(dialog);
    // The axis numbers for the range now in force; the canvas stays as it is.
    Cls();
    Dibujar_Ejes();
}

void Lumo::Menu_NumeroPuntos_Click() {
    NPuntos dialog(ws_, pf_.prompter, pf_.timer);
    pf_.prompter.show_modal(dialog);
}

void Lumo::Tipo_Espectro_Click() {
    TipoLumo dialog(ws_);
    pf_.prompter.show_modal(dialog);
}

void Lumo::Ajuste_Parametros_Click() {
    Param dialog(ws_, pf_.prompter, settings_);
    pf_.prompter.show_modal(dialog);
}

void Lumo::Prueba_Barrido_Click() {
    Ajuste dialog(ws_, pf_.prompter, pf_.timer);
    pf_.prompter.show_modal(dialog);
}

void Lumo::Menu_Comprobacion_Click() {
    Mensaje(kTituloInformacion, "Intervalo de reloj (ms): " + number_text(pf_.timer.interval()));
}

void Lumo::Signo_Senal_Click() {
    FSigno dialog(ws_);
    pf_.prompter.show_modal(dialog);
}

void Lumo::Factor_Escala_Click() {
    Factor_Ampli dialog(ws_, pf_.prompter);
    pf_.prompter.show_modal(dialog);
}

void Lumo::Tarjeta_HPIB_Click() { ws_.Tipo_Detector = kDetectorHpibBC; }

void Lumo::HPIB_LCK_Click() { ws_.Tipo_Detector = kDetectorHpibLCK; }

void Lumo::Tarjeta_PCL_Click() {
    frmDevSel dialog(ws_, card_, instruments_.card, pf_.prompter);
    pf_.prompter.show_modal(dialog);
    // Whichever button closed the dialog.
    ws_.Tipo_Detector = kDetectorCard;
    ws_.Factor_Amplificador = 2;
}

void Lumo::Prueba_Click() { ws_.Tipo_Detector = kDetectorPrueba; }

}  // namespace lumo
