// Gros_Ind: the sample's thickness and refractive index, asked by the absorption
// calculation. Both boxes open empty; "Aceptar" takes Grosor (micrometres, 32-bit) and
// Indice_Refraccion from them, each read up to the first character that is not part of a
// number ("12.5 um" gives 12.5). Both are read before either is stored, so a thickness too
// large for Grosor is reported and changes neither. Closing the dialog by its frame changes
// neither.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class Gros_Ind : public Form {
  public:
    Gros_Ind(Workspace& ws, Prompter& prompter);

    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
