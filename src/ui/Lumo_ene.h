// Lumo_ene: "Espectro en energía", the spectrum on screen against photon energy. It opens
// modally from the main window's "Cálculo" > "Espectro en energía". The canvas Graf_Energia
// maps the energy range Ene_Inf..Ene_Sup across and intensities 0..10 up; a mouse-down reads
// energy and intensity into EnePuntX and EnePuntY. Spectrum files from disk can be laid over
// the spectrum for comparison, the window printed with a title, and Lorentzian or Gaussian
// peaks fitted by hand (energy/peak_fit.h) and refined by least squares (energy/refine.h).
//
// Every drawing step runs under the window's error report (Mensaje_Error_Fichero): an error
// shows its message and ends that step, with nothing of it drawn; the window stays open.
#pragma once

#include <functional>

#include "energy/background.h"
#include "energy/peak_window.h"
#include "files/run_error.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "workspace/workspace.h"

namespace lumo {

class Lumo_ene : public Form {
  public:
    Lumo_ene(Workspace& ws, Platform& platform);

    Surface& Graf_Energia() { return *control("Graf_Energia").canvas; }

    void Form_Load();
    void Graf_Energia_MouseDown(const MouseEvent& e);
    // Axis numbers around the canvas (also the window's paint step).
    void Dibujar_Ejes_Energia();
    // The canvas: tick marks on every edge, Energia(1..N) and the spectrum's dots.
    void Graf_Energia_Paint();

    // Fichero
    void Muestra_Espectro_Click();
    void Dibujar_Espectro_Disco();
    void Lumo_Ener_Imprimir_Click();
    void Lumo_Ener_Exportar_Click();
    void Lumo_Ener_Cerrar_Click();
    // Gráfica
    void Ener_Borrar_Click();
    void Ener_Dibujar_Click();
    void Cambiar_Escala_Click();
    void Ener_Sustraer_Click();
    // Ajuste
    void Ajuste_Forma_Click();
    void Ajuste_Parametros_Click();
    void Bot_Alto_Click();
    void Bot_Ancho_Click();
    void Ener_Dibujar_Pico_Click();
    void Acumula_Pico_Click();
    void Dibuja_Picos_Acumul_Click();
    void Ajuste_Refinar_Click();
    void Salvar_Param_Picos_Click();

    void Mensaje_Error_Fichero(const RunError& error);

  private:
    void declare_controls();
    void declare_menu();
    // Runs one drawing step under the window's error report; false when it failed.
    bool step(const std::function<void()>& action);
    // The peak fits as this window runs them: its range, mapping and Gaussian.
    PeakWindow peaks() const { return energy_peak_window(ws_); }
    void aviso(const std::string& text);

    Workspace& ws_;
    Platform& pf_;
};

}  // namespace lumo
