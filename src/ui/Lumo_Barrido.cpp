// The main window's scan and scan-settings commands: Lanzar, Detener and the
// tick of Reloj (the scan itself is in acquisition/scan.h), with the scan journal
// and the status line; the recovery of an unsaved scan at start-up; the settings
// dialogs of the "Barrido" menu and the detector choices of "Detección".
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "acquisition/reading.h"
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
    void point_stored(int i, bool traces, bool failed) override {
        window_.scan_point_stored(i, traces, failed);
    }
    void mark_failed(int i) override { window_.mark_failed_point(i); }
    void scan_ended(bool completed, const std::string& why) override {
        window_.scan_finished(completed, why);
    }

  private:
    Lumo& window_;
    Prompter& prompter_;
};

// The period of the scan's ticks, ms, for the time left in the status line.
double tick_period(const Workspace& ws, const Timer& reloj) {
    return scan_period_ms(ws.interval_from_duration, ws.Duracion, ws.Num_Puntos, reloj.interval());
}

// The mark of a point without a reading: a small cross in the colour of an alarm, on the
// wavelength axis at the point's wavelength, where its dot would stand at 0.
constexpr int kFailedMarkColour = 12;  // light red
constexpr double kFailedMarkArm = 4;   // canvas units, about 4 pixels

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
    ScanContext c{ws_,       instruments_.hpib, instruments_.card, card_, scan_,
                  pf_.timer, pf_.clock,         pf_.prompter,      window};
    c.worker = instruments_.worker;
    // Each answer is a handler of its own on the window's thread, once the window still lives.
    c.deliver =
        [this, alive = std::weak_ptr<bool>(alive_)](const std::function<void(ScanContext&)>& step) {
            if (alive.expired()) return;
            dispatch([this, &step] { scan_step(step); });
        };
    return c;
}

void Lumo::scan_step(const std::function<void(ScanContext&)>& step) {
    MainWindowScan window(*this, pf_.prompter);
    ScanContext c = scan_context(window);
    try {
        step(c);
    } catch (const RunError& e) {
        // A value that cannot be stored (beyond a 32-bit float) ends the scan as Detener does
        // instead of repeating at every tick; the caption and the status line say that it
        // stopped, where and why, before the error's message.
        const int at = static_cast<int>(ws_.Punto_Actual);
        stop_scan(c);
        journal_.finish(false);
        caption = kCaptionStopped;
        show_scan_status(stopped_text(at, static_cast<int>(ws_.Num_Puntos), scan_.failed) + ": " +
                         e.description);
        Mensaje_Error_Fichero(e);
    }
}

void Lumo::Menu_Lanzar_Click() {
    MainWindowScan window(*this, pf_.prompter);
    ScanContext c = scan_context(window);
    if (!scan_can_start(c)) return;
    if (ws_.Estado_Barrido == 1) {
        // F5 or Lanzar pressed again by mistake must not throw the running scan away.
        const std::string question =
            "Hay un barrido en curso (punto " +
            bare_text(static_cast<std::int64_t>(ws_.Punto_Actual) - 1) + " de " +
            bare_text(ws_.Num_Puntos) +
            "). ¿Detenerlo y empezar de nuevo desde el punto 1? Los puntos medidos se perderán.";
        if (Mensaje(kTituloAviso, question, Buttons::YesNo) != Answer::Yes) return;
        Menu_Detener_Click();
    }
    if (!Comprobar_Salvado()) return;
    end_zoom();
    calibrate_scan();
    if (!start_scan(c)) return;
    // "Fecha" is when this spectrum was measured: the start of its sweep.
    ws_.Datos_Info(12) = date_stamp(pf_.clock.short_date(), pf_.clock.time_of_day());
    // From the start of the sweep every stored point is kept on disk; the journal of
    // the scan before is replaced, as the user chose a new scan.
    journal_.begin(journal_header_of(ws_, pf_.clock));
    scan_on_screen_ = true;
    ScanProgress progress;
    progress.total = static_cast<int>(ws_.Num_Puntos);
    progress.period_ms = tick_period(ws_, pf_.timer);
    show_scan_status(progress_text(progress));
}

void Lumo::Menu_Detener_Click() {
    const bool running = ws_.Estado_Barrido == 1;
    MainWindowScan window(*this, pf_.prompter);
    ScanContext c = scan_context(window);
    stop_scan(c);
    if (!running) return;
    scan_finished(false, "");
}

void Lumo::Reloj_Timer() {
    scan_step([](ScanContext& c) { scan_tick(c); });
}

void Lumo::scan_point_stored(int i, bool traces, bool failed) {
    JournalPoint point;
    point.index = i;
    point.value = ws_.Espectro(i);
    point.failed = failed;
    if (traces) {
        point.traza1 = ws_.Traza1(i);
        point.traza2 = ws_.Traza2(i);
    }
    journal_.append(point, pf_.clock.seconds());
    ScanProgress progress;
    progress.stored = i;
    progress.total = static_cast<int>(ws_.Num_Puntos);
    progress.failed = scan_.failed.size();
    progress.period_ms = tick_period(ws_, pf_.timer);
    progress.slower = scan_.slower_than_sweep;
    progress.seconds_per_point = scan_.seconds_per_point;
    show_scan_status(progress_text(progress));
}

void Lumo::scan_finished(bool completed, const std::string& why) {
    // On the disk before a message of the end waits for the user.
    journal_.finish(completed);
    const int total = static_cast<int>(ws_.Num_Puntos);
    if (completed) {
        show_scan_status(finished_text(total, scan_.failed));
    } else if (why.empty()) {
        show_scan_status(stopped_text(static_cast<int>(ws_.Punto_Actual) - 1, total, scan_.failed));
    } else {
        show_scan_status(stopped_text(static_cast<int>(ws_.Punto_Actual) - 1, total) + ": " + why +
                         " · " + failed_readings_text(scan_.failed.size()) + " (" +
                         point_list_text(scan_.failed) + ")");
    }
}

void Lumo::mark_failed_point(int i) {
    const std::optional<double> x = point_x(i, ws_.Num_Puntos);
    if (!x) return;
    Surface& canvas = Graf_Espectro();
    const Color before = canvas.foreground();
    canvas.set_foreground(palette(kFailedMarkColour));
    const double a = kFailedMarkArm;
    canvas.line(*x - a, 1, *x + a, 1 + 2 * a);
    canvas.line(*x - a, 1 + 2 * a, *x + a, 1);
    canvas.set_foreground(before);
}

void Lumo::draw_spectrum() {
    Surface& canvas = Graf_Espectro();
    if (!scan_on_screen_ || scan_.failed.empty()) return draw_points(canvas, ws_, ws_.Espectro);
    for (int i = 1; i <= ws_.Num_Puntos && i <= kMaxPuntos; ++i) {
        if (scan_.failed.count(i) != 0)
            mark_failed_point(i);
        else
            draw_point(canvas, ws_, i);
    }
}

bool Lumo::confirm_failed_points() {
    if (!scan_on_screen_ || scan_.failed.empty()) return true;
    const std::size_t n = scan_.failed.size();
    const std::string question = "El espectro tiene " + bare_text(static_cast<std::int64_t>(n)) +
                                 (n == 1 ? " punto" : " puntos") + " sin lectura (" +
                                 point_list_text(scan_.failed) + "). ¿Salvarlo de todos modos?";
    return Mensaje(kTituloAviso, question, Buttons::YesNo) == Answer::Yes;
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
    scan_.failed.clear();  // they were the scan's points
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
        scan_.failed.clear();
        for (const JournalPoint& p : journal.points) {
            if (p.failed) {
                scan_.failed.insert(p.index);
                mark_failed_point(p.index);
            } else {
                draw_point(Graf_Espectro(), ws_, p.index);
            }
        }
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
    const double lon1 = ws_.Lon1, lon2 = ws_.Lon2;
    Condicio dialog(ws_, pf_.prompter, pf_.timer);
    pf_.prompter.show_modal(dialog);
    // The dots on the canvas stand where the old range put them: under the axis of a new
    // range they would read as other wavelengths, so they go (the spectrum itself stays, and
    // "Volver a dibujar" draws it on the new axis). Dots of the same range stay, for the
    // comparison of successive scans.
    if (ws_.Lon1 != lon1 || ws_.Lon2 != lon2) Graf_Espectro_Paint();
    // The axis numbers for the range now in force.
    Cls();
    Dibujar_Ejes();
}

void Lumo::Menu_NumeroPuntos_Click() {
    const double n = ws_.Num_Puntos;
    NPuntos dialog(ws_, pf_.prompter, pf_.timer);
    pf_.prompter.show_modal(dialog);
    // Another count spreads the points otherwise over the axis: the old dots go.
    if (ws_.Num_Puntos != n) Graf_Espectro_Paint();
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

// The detector cannot change under a running scan: its points would come from two
// instruments, and the connection Lanzar opened would not be the one read.
void Lumo::Tarjeta_HPIB_Click() {
    if (!refuse_while_scanning()) ws_.Tipo_Detector = kDetectorHpibBC;
}

void Lumo::HPIB_LCK_Click() {
    if (!refuse_while_scanning()) ws_.Tipo_Detector = kDetectorHpibLCK;
}

void Lumo::Tarjeta_PCL_Click() {
    if (refuse_while_scanning()) return;
    if (scan_.in_flight > 0) {
        // A reading that Detener abandoned is still with the driver.
        Mensaje(kTituloAviso,
                "El instrumento aún no ha terminado la última lectura. Inténtelo de nuevo en un "
                "momento.");
        return;
    }
    frmDevSel dialog(ws_, card_, instruments_.card, pf_.prompter);
    pf_.prompter.show_modal(dialog);
    // Cancelar (or Escape, or the window's frame) changes nothing: the detector, its factor
    // and the card in use stay as they were.
    if (!dialog.accepted()) return;
    ws_.Tipo_Detector = kDetectorCard;
    ws_.Factor_Amplificador = 2;
}

void Lumo::Prueba_Click() {
    if (!refuse_while_scanning()) ws_.Tipo_Detector = kDetectorPrueba;
}

}  // namespace lumo
