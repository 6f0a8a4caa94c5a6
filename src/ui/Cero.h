// Cero: "Cambiar nivel de cero", the amount to subtract from the spectrum on screen. "Aceptar"
// shifts the whole spectrum (Modo_Seleccion 1) or the marked part (mode 3, which then ends),
// plots the result over the main plot once for each part changed, and closes; in any other
// mode it only closes. A shift that would take a point beyond a float changes nothing and is
// reported; the dialog then stays open. "Cancelar" only closes, so a partial shift stays
// pending with its mark.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/surface.h"
#include "workspace/workspace.h"

namespace lumo {

class Cero : public Form {
  public:
    Cero(Workspace& ws, Prompter& prompter, Surface& plot);

    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
    Surface& plot_;
};

}  // namespace lumo
