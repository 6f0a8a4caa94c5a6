// EscaEner: "Cambiar escala de energía", the energy limits of the energy window. Both boxes
// open empty; "Aceptar" sets Ene_Inf and Ene_Sup to the numbers read from them (0 for a box
// without one; neither order nor difference is checked) and closes; "Cancelar" only closes.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class EscaEner : public Form {
  public:
    EscaEner(Workspace& ws, Prompter& prompter);

    void Command2_Click();  // "Aceptar"
    void Command1_Click();  // "Cancelar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
