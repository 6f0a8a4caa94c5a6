// TipoLumo: "Tipo de Espectro", simple or double (modulation) spectrum. The
// choice takes effect on the click of the option; the dialog opens with the
// present mode's option checked.
#pragma once

#include "platform/form.h"
#include "workspace/workspace.h"

namespace lumo {

class TipoLumo : public Form {
  public:
    explicit TipoLumo(Workspace& ws);

    void Option1_Click();   // "Espectro simple": Modo_Espectro = 1
    void Option2_Click();   // double: Modo_Espectro = 2
    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
};

}  // namespace lumo
