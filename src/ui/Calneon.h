// Calneon: "Calibración con lámpara de neón", the result of "Calibración" > "Calibrar con
// lámpara de neón" on the spectrum on screen. It shows the calibration found (the formula with
// its σ and the coefficients' σ), the table of the lines used (line, read, tabulated,
// residual) and the residual plot Graf_Residuos. When the residuals curve it offers the
// quadratic term ("Con término cuadrático"), which then applies to the start and end of the
// scans only. "Aplicar a los barridos siguientes" puts the calibration in force (kept in the
// configuration), "Aplicar al espectro en pantalla" corrects the range of the spectrum on
// screen, "Cerrar" closes. Shown modally.
#pragma once

#include <functional>

#include "calibration/neon_calibration.h"
#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class Calneon : public Form {
  public:
    // `aplicar_barridos` and `aplicar_espectro`: the main window's handlers for the
    // calibration chosen (linear, or quadratic when asked for); each returns whether it was
    // applied.
    Calneon(Workspace& ws, Prompter& prompter, NeonCalibration result,
            std::function<bool(const WavelengthCalibration&)> aplicar_barridos,
            std::function<bool(const WavelengthCalibration&)> aplicar_espectro);

    void Form_Load();
    void Check_Cuadratico_Click();
    void Bot_Aplicar_Click();
    void Bot_Aplicar_Espectro_Click();
    void Command1_Click();  // "Cerrar"

    // The calibration the window shows and would apply.
    const WavelengthCalibration& chosen() const;

    Surface& Graf_Residuos() { return *control("Graf_Residuos").canvas; }

  private:
    void show_calibration();

    Workspace& ws_;
    Prompter& prompter_;
    NeonCalibration result_;
    std::function<bool(const WavelengthCalibration&)> aplicar_barridos_, aplicar_espectro_;
};

// The lines of the table: a header, then one per line used, in fixed columns.
std::vector<std::string> calibration_table(const WavelengthCalibration& c);

// The result's text: the formula, the coefficients with their σ.
std::string calibration_summary(const WavelengthCalibration& c);

}  // namespace lumo
