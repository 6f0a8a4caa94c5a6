// Lumo: the main window. It holds the spectrum plot Graf_Espectro, the
// read-out boxes, the toolbar, the hidden mouse-work buttons and the menu bar
// from which every operation starts. It lives for the whole run.
//
// The window's handlers are grouped by subject: this file and Lumo.cpp hold
// the window's declaration, start-up, exit and the plot commands; the scan,
// the files and the registers have their handler files beside it
// (Lumo_*.cpp), so that no file grows past reading size.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "acquisition/card_state.h"
#include "acquisition/instruments.h"
#include "acquisition/journal_file.h"
#include "acquisition/scan.h"
#include "calibration/neon_calibration.h"
#include "film/film_session.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "pressure/ruby_reading.h"
#include "ui/Calcpres.h"
#include "workspace/history.h"
#include "workspace/settings.h"
#include "workspace/workspace.h"

namespace lumo {

// What a command of the main window is to the spectrum on screen. The one list of the commands
// that change it, or what travels with it (Lumo.cpp, kSpectrumCommands), answers two questions
// for each, and nothing else decides either: whether a running scan refuses it, and under which
// name its change enters the history of changes ("Edición" > "Deshacer <name>").
enum class DuringScan { Refused, Allowed };
struct Undo {
    const char* name;  // nullptr: kNotUndone
};
// A command that changes only the view (the zoom) or a setting of the next scan.
inline constexpr Undo kNotUndone{nullptr};
struct SpectrumCommand {
    // Every entry says both: there is no default.
    constexpr SpectrumCommand(const char* item_name, DuringScan scan, Undo undo_as)
        : item(item_name), during_scan(scan), undo(undo_as) {}
    const char* item;  // the menu item's name
    DuringScan during_scan;
    Undo undo;
};
std::span<const SpectrumCommand> spectrum_commands();

class Lumo : public Form {
  public:
    Lumo(Workspace& ws, Platform& platform, Instruments instruments, Settings settings);

    Workspace& ws() { return ws_; }
    Surface& Graf_Espectro() { return *control("Graf_Espectro").canvas; }

    // Start-up.
    void Form_Load();
    // Exit, also for the window's close button.
    void Menu_Fichero_Salir_Click();

    // Plot.
    void Graf_Espectro_Paint();
    void Graf_Espectro_MouseDown(const MouseEvent& e);
    void Menu_Borrar_Click();
    void Menu_Dibujar_Click();
    void Menu_Intensificar_Click();
    // Prints the axis numbers for the current Lon1 and Lon2.
    void Dibujar_Ejes();
    // Clears the window's own surface (the printed axis numbers).
    void Cls();

    bool Comprobar_Salvado();
    // While a scan runs: the "AVISO" that a scan is running and must be stopped first, and
    // true (the command that asked goes no further). Otherwise false, nothing shown.
    bool refuse_while_scanning();
    Answer Mensaje(const std::string& title, const std::string& text,
                   Buttons buttons = Buttons::Ok);
    void Mensaje_Error_Fichero(const RunError& error);

    const Settings& settings() const { return settings_; }

    // --- Scan and scan settings (Lumo_Barrido.cpp) ---------------------------
    void Menu_Lanzar_Click();
    void Menu_Detener_Click();
    void Reloj_Timer();
    void Menu_Condiciones_Click();
    void Menu_NumeroPuntos_Click();
    void Tipo_Espectro_Click();
    void Ajuste_Parametros_Click();
    void Prueba_Barrido_Click();
    void Menu_Comprobacion_Click();
    void Signo_Senal_Click();
    void Factor_Escala_Click();
    void Tarjeta_HPIB_Click();
    void HPIB_LCK_Click();
    void Tarjeta_PCL_Click();
    void Prueba_Click();

    Instruments& instruments() { return instruments_; }
    // The card's globals, filled by frmDevSel and read by the scan.
    CardState& card_state() { return card_; }
    // The window's variables of the scan (Manejador_HPIB, Direccion_HPIB,
    // Estado_HPIB ...), kept between ticks.
    ScanState& scan_state() { return scan_; }
    // The scan journal: each stored point on disk until the spectrum is saved, in
    // Settings::journal_dir (none when it is empty).
    ScanJournal& scan_journal() { return journal_; }
    // Start-up: offers back the scan of a journal that a previous run left.
    void recover_unsaved_scan();
    // The spectrum on screen was saved: the journal of the scan goes when that spectrum is
    // the scan's (and the scan has ended).
    void discard_scan_journal();
    // Another spectrum replaced the scan's on screen (a file loaded, a register copied in):
    // the status line, which described the scan, is cleared, and the journal of a finished
    // scan goes (the unsaved-spectrum guard let its points go); a stopped scan's stays.
    void scan_spectrum_replaced();
    // The program ends: the journal of a finished scan goes when the spectrum was saved or
    // the user let it go ("Continuar sin salvar"); that of a scan that never ended stays.
    void end_scan_journal();
    // A tick stored point i (with its traces when `traces`), or found no reading for it
    // (`failed`): journal and status line.
    void scan_point_stored(int i, bool traces, bool failed = false);
    // The scan ended or stopped (scan.h, ScanWindow::scan_ended): journal and status line.
    void scan_finished(bool completed, const std::string& why);
    // Before the spectrum on screen is saved: when it has points without a reading, the
    // question whether to save it all the same; true to go on.
    bool confirm_failed_points();
    // Draws the mark of a point without a reading on the plot.
    void mark_failed_point(int i);
    // Draws the spectrum's dots over the plot, in its present colour and width; the
    // points of the scan on screen that have no reading get their mark instead.
    void draw_spectrum();
    // A text the status line keeps for the whole run, after whatever the scan shows
    // there: that an instrument back end is simulated although a real one was asked for.
    void set_instrument_notice(const std::string& text);
    // --- end of scan and scan settings ---------------------------------------

    // --- Files and registers (Lumo_Fichero.cpp, Lumo_Registros.cpp) ----------
    void Menu_Fichero_Salvar_Click();
    void Menu_Fichero_Cargar_Click();
    void Informa_Click();
    void Escribir_Espectro();
    void Leer_Espectro();
    // Register operations; `r` is 'X', 'Y' or 'Z'.
    void Copiar_En_Click(char r);
    void Copiar_Desde_Click(char r);
    void Mostrar_Click(char r);
    void Salvar_Registro_Click(char r);
    // --- end of files and registers ------------------------------------------

    // --- Plot operations (Lumo_Grafica.cpp) ----------------------------------
    // The limit buttons, by Modo_Seleccion (see operations/selection.h).
    void Bot_Izquierda_Click();
    void Bot_Derecha_Click();
    // Zoom of the x axis.
    void Ampliar_Escala_Click();
    void Restablecer_Escala_Click();
    // Ends a zoom in force as "Restablecer  escala eje X" does: the spectrum's own range back
    // and the window redrawn for it. Whatever sets the range or starts a scan calls it first;
    // without a zoom in force it does nothing.
    void end_zoom();
    // Zero level, scale, register arithmetic, normalising, shift, reversal, interpolation,
    // smoothing.
    void Cero_Manual_Click();
    void Cero_Automatico_Derecha_Click();
    void Cero_Automatico_Izquierda_Click();
    void Desplaza_izquierda_Click();
    void Desplaza_Derecha_Click();
    void Multiplica_Todo_Click();
    void Multiplica_Izquierda_Click();
    void Multiplica_Derecha_Click();
    void Suma_Click(char r);
    void Resta_Click(char r);
    void Normal_Reg_Click(char r);
    void Normal_Disco_Click();
    void DesplazaIzquierda_Click();
    void DesplazaDerecha_Click();
    void Menu_InvertirX_Click();
    void Grafica_Interpolar_Click();
    void Menu_Suavizar_Click();
    // Procedures of the buttons and the menus.
    void Dibujar_Marca(double L);
    void Ampliar_Rango();
    void Cero_Parte_Derecha();
    void Cero_Parte_Izquierda();
    void Factor_Parte_Derecha();
    void Factor_Parte_Izquierda();
    void Normalizar_Con_Fichero();
    // --- end of plot operations ----------------------------------------------

    // --- Clipboard, printing, export and the derivative (Lumo_Salida.cpp) -----
    // "Copiar en portapapeles": the spectrum as two columns of text on the clipboard.
    void Fichero_Copiar_Click();
    // "Imprimir" > "Impresora": the print window Imprimir, drawn and printed as one page.
    void Imprimir_Impresora_Click();
    // "Imprimir" > "Plotter": the framed grid, one page of lines, one job.
    void Imprimir_Plotter_Click();
    // "Exportar gráfica...": the plot into a PNG, SVG or PDF file.
    void Fichero_Exportar_Click();
    // "Cálculo" > "Derivada": computes the derivative and shows it in Derivada.
    void Calc_deriv_Click();
    // --- end of clipboard, printing, export and the derivative ---------------

    // --- Energy spectrum (Lumo_Energia.cpp) -----------------------------------
    // Opens the energy window Lumo_ene modally.
    void Espec_Energia_Click();
    // --- end of energy spectrum ----------------------------------------------

    // --- Absorption coefficient (Lumo_Absorcion.cpp) --------------------------
    // "Límites ": arms the limit buttons for the range of the calculation.
    void Absorcion_Limites_Click();
    // "Calcular": thickness and index, the transparency question, α, the display limits and
    // the absorption window.
    void Absorcion_Calcular_Click();
    // "Ver espectros en disco": an .ABS file into the absorption window.
    void Ver_Espectros_Click();
    // --- end of absorption coefficient ---------------------------------------

    // --- Sample analysis (Lumo_Muestra.cpp) -----------------------------------
    // Runs of "Acumular": interference maxima, maxima ending in the thickness, tracked peaks.
    void Muestra_Acum_Max_Click();
    void Muestra_Calc_Grosor_Click();
    void Acumula_Picos_Click();
    // A press of "Acumular": stores one entry, marks it on the plot, ends the run at the last.
    void Bot_Acumula_Click();
    // The maxima file and the peak-tracking file, through the save dialog.
    void Muestra_Salvar_Max_Click();
    void Salvar_Picos_Click();
    void Escribir_Maximos();
    void Escribir_Picos_Seguidos();
    // "Película sobre sustrato": the envelope method in the window Pelicula (Lumo_Pelicula.cpp).
    void Muestra_Pelicula_Click();
    // --- end of sample analysis ----------------------------------------------

    // --- History of changes (Lumo_Edicion.cpp) --------------------------------
    // "Edición" > "Deshacer <orden>" (Ctrl+Z) and "Rehacer <orden>" (Ctrl+Y, Ctrl+Shift+Z).
    void Menu_Deshacer_Click();
    void Menu_Rehacer_Click();
    const History& history() const { return history_; }
    // The spectrum on screen was saved into its file.
    void spectrum_saved();
    // --- end of history of changes -------------------------------------------

    // --- Cell pressure (Lumo_Presion.cpp) --------------------------------------
    // "Calcular presión" > "Con referencia de neon" and "Con HR200/Ocean", "Ver grafica
    // presión", and the buttons LambdaRubi and LambdaNeon that mark the lines on the plot.
    void Pres_Neon_Click();
    void Pres_Ocean_Click();
    void Ver_presion_Click();
    void Bot_Rubi_Click();
    void Bot_Neon_Click();
    // The pressure window while it is open beside this one; null when it is not.
    Calcpres* calcpres();
    // --- end of cell pressure --------------------------------------------------

    // --- Wavelength calibration (Lumo_Calibracion.cpp) -------------------------
    // "Calibración": "Calibrar con lámpara de neón" (the window Calneon on the spectrum on
    // screen), "Aplicar al espectro en pantalla" and "Quitar la calibración".
    void Calib_Neon_Click();
    void Calib_Aplicar_Click();
    void Calib_Quitar_Click();
    // The calibration in force for the scans; null when none is.
    const WavelengthCalibration* calibracion() const;
    // Start-up: the calibration and the neon offset kept beside the configuration file.
    void load_calibration();
    // Lanzar, before the sweep starts: the scan's range from the calibration in force
    // (calibration/scan_range.h).
    void calibrate_scan();
    // What the status line says of the calibration: "Calibración neón 14/12/2025 en vigor";
    // empty when none is in force (the status line then says nothing of it).
    std::string calibration_notice() const;
    // "Tomar desplazamiento del neón" of Calcpres: keeps the offset with the calibration.
    // False (with its message shown) when it could not be written.
    bool save_neon_offset(double nm);
    // --- end of wavelength calibration -----------------------------------------

  private:
    void declare_controls();
    void declare_menu();
    // Makes a menu item run `handler` and enables it.
    void on_menu(std::string_view name, std::function<void()> handler);
    // Each subject's handler file wires the menu items it runs.
    void wire_window_menu();           // Lumo.cpp
    void wire_scan_menu();             // Lumo_Barrido.cpp
    void wire_file_menu();             // Lumo_Fichero.cpp
    void wire_register_menu();         // Lumo_Registros.cpp
    void wire_plot_operations_menu();  // Lumo_Grafica.cpp
    void wire_output_menu();           // Lumo_Salida.cpp
    void wire_energy_menu();           // Lumo_Energia.cpp
    void wire_sample_menu();           // Lumo_Muestra.cpp
    void wire_absorption_menu();       // Lumo_Absorcion.cpp
    void wire_pressure_menu();         // Lumo_Presion.cpp
    void wire_calibration_menu();      // Lumo_Calibracion.cpp
    // Keeps each toolbar button enabled exactly when the menu item it runs is.
    void link_toolbar();

    // The history of changes (Lumo_Edicion.cpp). Every command of the window runs through
    // run_change: with an undo name (and no scan running) what it changed enters the history
    // under that name; a command that starts a scan leaves its change open until the scan ends.
    void run_change(const std::string& undo_name, const std::function<void()>& handler);
    void after_change(const std::string& undo_name, std::unique_ptr<SpectrumSnapshot> before);
    // A scan that ended since the last event: its change enters the history.
    void follow_scan();
    void show_history_items();
    void wire_edit_menu();
    // The limit buttons finish the partial operation whose menu armed them.
    void wire_limit_buttons_history();
    History history_;
    std::unique_ptr<SpectrumSnapshot> scan_before_;  // the spectrum before the scan that runs
    std::string partial_undo_name_;                  // the partial operation waiting for its limit
    // What the two items show: the history's revision and whether no scan ran.
    std::optional<std::pair<std::size_t, bool>> history_items_shown_;

    ScanContext scan_context(ScanWindow& window);
    // Runs a step of the scan on a fresh context, as a handler of the window: a value that
    // cannot be stored ends the scan with its message.
    void scan_step(const std::function<void(ScanContext&)>& step);

    Instruments instruments_;
    CardState card_;
    ScanState scan_;
    Workspace& ws_;
    Platform& pf_;
    Settings settings_;
    ScanJournal journal_{settings_.journal_dir};  // after settings_
    std::string instrument_notice_;
    // The scan's instrument work that comes back after the window is gone is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The spectrum on screen is the last scan's (or the recovered one's), so its journal goes
    // when it is saved.
    bool scan_on_screen_ = false;
    void show_scan_status(const std::string& text);

    // Makes Calcpres visible: loads a new one unless one is open; an open one, after both
    // lines were marked, takes the new lines.
    void show_calcpres(bool lines_marked);
    // The pressure window and the one closed before it (kept until the next opening, so
    // that a view that is still closing never outlives its form). The scale chosen in it
    // lasts for the session.
    std::unique_ptr<Calcpres> calcpres_, retired_calcpres_;
    RubySettings ruby_settings_;
    // The film window's extremes and choices, kept while the same spectrum is on screen.
    FilmSession film_session_;

    // The wavelength calibration in force for the scans, and its writing.
    std::optional<WavelengthCalibration> calibracion_;
    bool save_calibration(const std::optional<WavelengthCalibration>& c, double neon_offset);
    bool use_calibration(const WavelengthCalibration& c);
    bool calibrate_on_screen(const WavelengthCalibration& c);
};

}  // namespace lumo
