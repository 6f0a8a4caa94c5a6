// Formapic: "Forma del pico", the shape of the peak fits. Clicking an option sets Tipo_Pico at
// once (1 Lorentzian, 2 Gaussian, 3 pseudo-Voigt, energy/peak_model.h); "Aceptar" closes the
// dialog. None is preselected, and closing without a choice leaves Tipo_Pico as it was.
#pragma once

#include "platform/form.h"
#include "workspace/workspace.h"

namespace lumo {

class Formapic : public Form {
  public:
    explicit Formapic(Workspace& ws);

    void Option1_Click();   // "Lorentziana"
    void Option2_Click();   // "Gaussiana"
    void Option3_Click();   // "Pseudo-Voigt"
    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
};

}  // namespace lumo
