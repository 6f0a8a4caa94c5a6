// Tempe_Form: the value of the quantity that changes along a peak-tracking series
// (temperature, excitation intensity ...), asked after each press of "Acumular". The box
// opens empty; "Aceptar" stores the typed value into Valor_Magnitud (32-bit). Closing the
// dialog by its frame keeps the previous value, which the entry then takes.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class Tempe_Form : public Form {
  public:
    Tempe_Form(Workspace& ws, Prompter& prompter);

    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
