// EscaEner: "Cambiar escala de energía", the energy limits of the energy window. Both boxes
// open empty; "Aceptar" sets Ene_Inf and Ene_Sup to the numbers read from them (0 for a box
// without one; the order is not checked: swapped limits mirror the plot) and closes, except
// when the two are equal, which maps no energy anywhere: then an "AVISO" (kLimitesIguales)
// and the dialog stays open with nothing changed. "Cancelar" only closes.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr const char* kLimitesIguales =
    "Los límites inferior y superior de la escala de energías deben ser distintos.";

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
