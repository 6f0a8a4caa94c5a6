// Ind_frm: "Indice de refracción", asked at the end of a "Calcular grosor" run. "Aceptar"
// takes the typed index into Indice_Refraccion, closes the dialog and computes the sample's
// thickness from the maxima of the run (Calcular_Grosor_Maximos): the result goes into
// Grosor and a "RESULTADO" box. A calculation that cannot be made (fewer than two maxima,
// maxima without spacing, an index of 0 or below) is reported by the dialog's
// Mensaje_Error_Fichero and Grosor keeps its value. Closing the dialog by its frame
// computes nothing.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class Ind_frm : public Form {
  public:
    Ind_frm(Workspace& ws, Prompter& prompter);

    void Command1_Click();  // "Aceptar"
    void Calcular_Grosor_Maximos();

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
