// Cero: "Cambiar nivel de cero", the amount to subtract from the spectrum on screen. "Aceptar"
// shifts the whole spectrum (Modo_Seleccion 1) or the marked part (mode 3, which then ends),
// plots the result over the main plot once for each part changed, and closes; in any other
// mode it only closes. A shift that would take a point beyond a float changes nothing and is
// reported; the dialog then stays open. "Cancelar" only closes, so a partial shift stays
// pending with its mark.
#pragma once

#include <optional>
#include <string>

#include "platform/color.h"
#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/surface.h"
#include "workspace/workspace.h"

namespace lumo {

// What Cero and Factor share: one label and one text box on a light yellow face, "Aceptar"
// (Command1) and "Cancelar" (Command2). "Aceptar" hands the typed text to apply(); a run-time
// error is reported and leaves the dialog open, with nothing changed.
class ValueDialog : public Form {
  public:
    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

  protected:
    ValueDialog(std::string name, std::string label_text, Color label_colour, std::string box,
                Workspace& ws, Prompter& prompter, Surface& plot);
    // Applies the typed text: how many times the spectrum is then plotted over before the
    // dialog closes, or nothing to leave the dialog open.
    virtual std::optional<int> apply(const std::string& text) = 0;

    Workspace& ws_;
    Prompter& prompter_;
    Surface& plot_;

  private:
    std::string box_;
};

class Cero : public ValueDialog {
  public:
    Cero(Workspace& ws, Prompter& prompter, Surface& plot);

  private:
    std::optional<int> apply(const std::string& text) override;
};

}  // namespace lumo
