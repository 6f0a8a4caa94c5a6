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
#include <string>
#include <string_view>

#include "acquisition/card_state.h"
#include "acquisition/instruments.h"
#include "acquisition/scan.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "workspace/settings.h"
#include "workspace/workspace.h"

namespace lumo {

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
    // --- end of plot operations ----------------------------------------------

    // --- Clipboard, printing, export and the derivative (Lumo_Salida.cpp) -----
    // --- end of clipboard, printing, export and the derivative ---------------

    // --- Energy spectrum (Lumo_Energia.cpp) -----------------------------------
    // Opens the energy window Lumo_ene modally.
    void Espec_Energia_Click();
    // --- end of energy spectrum ----------------------------------------------

    // --- Sample analysis (Lumo_Muestra.cpp) -----------------------------------
    // --- end of sample analysis ----------------------------------------------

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
    // Keeps each toolbar button enabled exactly when the menu item it runs is.
    void link_toolbar();

    ScanContext scan_context(ScanWindow& window);

    Instruments instruments_;
    CardState card_;
    ScanState scan_;
    Workspace& ws_;
    Platform& pf_;
    Settings settings_;
};

}  // namespace lumo
