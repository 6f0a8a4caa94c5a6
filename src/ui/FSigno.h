// FSigno: the sign of the detector signal. The choice takes effect on the
// click of the option; the options are not preset from the current sign.
#pragma once

#include "platform/form.h"
#include "workspace/workspace.h"

namespace lumo {

class FSigno : public Form {
  public:
    explicit FSigno(Workspace& ws);

    void Option1_Click();   // "Positivo": Signo_Detector = +1
    void Option2_Click();   // "Negativo": Signo_Detector = -1
    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
};

}  // namespace lumo
