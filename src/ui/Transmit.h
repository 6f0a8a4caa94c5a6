// Transmit: the transmittance at the lower energy limit, asked by the absorption calculation
// when the sample is not transparent there. Text1 opens empty; "Aceptar" stores its leading
// number (0 when it holds none) in Transmitancia_Limite as a 32-bit float.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class Transmit : public Form {
  public:
    Transmit(Workspace& ws, Prompter& prompter);
    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
