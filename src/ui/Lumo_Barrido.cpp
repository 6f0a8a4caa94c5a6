// The main window's scan and scan-settings commands: Lanzar, Detener and the
// tick of Reloj (the scan itself is in acquisition/scan.h), the settings
// dialogs of the "Barrido" menu and the detector choices of "Detección".
#include "acquisition/scan.h"
#include "files/number_text.h"
#include "files/run_error.h"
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

  private:
    Lumo& window_;
    Prompter& prompter_;
};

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
    start_scan(c);
}

void Lumo::Menu_Detener_Click() {
    MainWindowScan window(*this, pf_.prompter);
    ScanContext c = scan_context(window);
    stop_scan(c);
}

void Lumo::Reloj_Timer() {
    MainWindowScan window(*this, pf_.prompter);
    ScanContext c = scan_context(window);
    try {
        scan_tick(c);
    } catch (const RunError& e) {
        // A value that cannot be stored (beyond a 32-bit float) ends the scan
        // as Detener does, with the error's message, instead of repeating at
        // every tick.
        stop_scan(c);
        Mensaje_Error_Fichero(e);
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
    NPuntos dialog(ws_, pf_.prompter);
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
