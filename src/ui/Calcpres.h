// Calcpres: the pressure window, "Cálculo de la presión", the one window that stays open
// beside the main window. It shows the measurement number, the ruby (and in the neon mode the
// neon) wavelength and the pressure in kbar, converts the membrane gauge reading from mV to
// bar with the membrane factor, and "Acumular" stores the pair (membrane pressure, pressure)
// in the table of 100 measurements. "Fichero": "Salvar", "Cargar" (.PRE files) and "Cerrar";
// "Gráfica" > "Mostrar gráfica" opens the plot Pres.
//
// Modo_Presion 1 (neon reference): the pressure comes from the lines marked on the main plot
// when the window loads, and again when both lines are marked anew while it is open. Mode 2
// (HR200/Ocean): the user types the ruby wavelength, and the pressure is computed when the
// pressure box gets the focus; without a positive wavelength the box is left empty and
// Presion kept.
//
// "Escala" chooses the ruby scale (ruby_scales.h); the boxes "λ0 (nm)" (with "Tomar λ0",
// which copies the ruby wavelength into it) and "Temperatura (K)" move the zero. Each change
// recomputes the pressure at once; Lab_Escala says what is in force. The scale, λ0, the
// temperature and the mode are kept in the configuration file (pressure_preferences.h), so
// the window opens again with them, in this session and the next.
//
// "Ajustar R1 y R2" fits the ruby's doublet of the spectrum on screen by itself
// (pressure/ruby_fit.h) and, with the neon reference, the neon line: the ruby box takes R1,
// the pressure follows, Lab_Ajuste gives R1 ± σ and the pressure ± σ on the scale in force,
// and the fit is drawn over the spectrum on the main plot. "Tomar desplazamiento del neón"
// (neon reference, an ambient ruby with the neon line in the same scan) takes the ruby's
// distance below the neon line as the offset of the neon reference, which the configuration
// keeps; the laboratory's 8.84 nm until then.
//
// Decisions where the old program had none: "Acumular" refuses with an AVISO once the table
// is full (Num_Medida 101) and when the factor box holds 0 or no number; Salvar writes and
// Pres draws at most the 100 slots; Cargar changes nothing unless the whole file is good.
#pragma once

#include <functional>
#include <string>

#include "platform/form.h"
#include "platform/platform.h"
#include "pressure/ruby_reading.h"
#include "workspace/workspace.h"

namespace lumo {

class Calcpres : public Form {
  public:
    // `main` is the main window, whose pointer shows the hourglass while a file is written or
    // read and beside whose plot the window opens; `settings` the scale, λ0 and temperature,
    // kept by the main window and in the configuration file at `ini_path`.
    Calcpres(Workspace& ws, Platform& platform, Form& main, RubySettings& settings,
             std::string ini_path);

    void Form_Load();
    void Text_Presion_GotFocus();
    void Command1_Click();  // "Acumular"
    void Pres_Salvar_Click();
    void Pres_Cargar_Click();
    void Pres_Cerrar_Click();
    void Pres_Mostar_Click();
    void Salvar_Presiones();
    void Cargar_Presiones();
    // The scale menu, "Tomar λ0" and the zero and temperature boxes.
    void Escala_Click(RubyScale scale);
    void Bot_Lambda0_Click();
    void Text_Lambda0_LostFocus();
    void Text_Temperatura_LostFocus();

    // Both lines were marked again on the main plot while the window is open: the wavelength
    // boxes and the pressure are filled as at load, and the neon row shown.
    void Lineas_Marcadas();

    // "Ajustar R1 y R2" and "Tomar desplazamiento del neón".
    void Bot_Ajustar_Click();
    void Bot_Desplazamiento_Click();
    // Keeps a new neon offset (the main window writes it beside the configuration); false when
    // it could not be kept. Unset: the offset lasts for the session only.
    std::function<bool(double)> guardar_desplazamiento;

  private:
    // Computes the pressure by the mode in force: from the marked lines in mode 1, from the
    // ruby box in mode 2; and names the scale in Lab_Escala.
    void Calcular_Presion();
    void show_scale();
    void Mensaje(const std::string& text);
    // R1 ± σ and the pressure ± σ of the last fit, in Lab_Ajuste.
    void show_fit();

    // The last "Ajustar R1 y R2": R1's and the neon line's σ (nm), for the pressure's σ.
    double sigma_rubi_ = 0, sigma_neon_ = 0;
    bool fitted_ = false;

    Workspace& ws_;
    Platform& pf_;
    Form& main_;
    RubySettings& settings_;
    std::string ini_path_;
};

}  // namespace lumo
