// Alpha: "COEFICIENTE DE ABSORCION", the absorption spectrum α(E) of the calculation or of an
// .ABS file. The canvas Graf_Alpha maps Ener_Min..Ener_Max across and 0..Alfa_Max up; a
// mouse-down reads energy and α into AlphaPuntX and AlphaPuntY. From here the spectrum is
// saved, loaded, copied and printed; the band-edge plots open (Alfa_Cuad.h); peaks are fitted
// with the energy window's code (energy/peak_fit.h, refine.h) and the excitonic edge model
// is drawn over the curve (absorption/edge_model.h).
//
// A drawing that has no scale (equal energy limits, a top of 0) draws no dot and says
// nothing: the axis numbers show why. Every file step runs under the window's error report.
#pragma once

#include <functional>
#include <string>

#include "energy/background.h"
#include "energy/peak_window.h"
#include "files/run_error.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "workspace/workspace.h"

namespace lumo {

class Alpha : public Form {
  public:
    Alpha(Workspace& ws, Platform& platform);

    Surface& Graf_Alpha() { return *control("Graf_Alpha").canvas; }

    void Form_Load();
    void Dibujar_Ejes_Alfa();
    void Graf_Alpha_Paint();
    void Graf_Alpha_MouseDown(const MouseEvent& e);
    void Text_Titulo_LostFocus();

    // Fichero
    void Alpha_Salvar_Click();
    void Alpha_cargar_Click();
    void Copiar_alfa_Click();
    void Alpha_Imprimir_Click();
    void Alpha_Cerrar_Click();
    // Gráfica
    void Alpha_Borrar_Click();
    void Alpha_Dibujar_Click();
    void Alpha_Intensificar_Click();
    void Alpha_Leyenda_Click();
    // Cálculo: the band-edge plots.
    void Calculo_AlfaCuadrado_Click();
    void Calculo_AlfaRaiz_Click();
    void Calculo_Log_Alfa_Click();
    // Ajuste > Picos
    void Forma_Pico_Click();
    void Parametros_Click();
    void Bot_Alto_Click();
    void Bot_Ancho_Click();
    void Dibujar_Pico_Click();
    void Acumula_Pico_Click();
    void Sustraer_Pico_Click();
    void Dibujar_Picos_Click();
    void Refinar_Picos_Click();
    void Salva_parametros_Click();
    // Ajuste > Frente de absorcion
    void Elliot_Click();
    void DibujaElliot_Click();
    void Calculo_Elliot();

    void Salvar_Alfa();
    void Cargar_Alfa();
    void Mensaje_Error_Fichero(const RunError& error);

  private:
    void declare_controls();
    void declare_menu();
    bool step(const std::function<void()>& action);
    void aviso(const std::string& text);
    PeakWindow peaks() const { return absorption_peak_window(ws_); }
    // The dots of Alfa (or of the model) at the window's scale, in the canvas's colour and
    // width; nothing when the scale has no extent.
    void draw_alpha_dots();
    void draw_model_dots();
    void open_band_edge(int kind);

    Workspace& ws_;
    Platform& pf_;
};

}  // namespace lumo
