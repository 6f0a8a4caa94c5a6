// Ind_frm: "Indice de refracción", asked at the end of a "Calcular grosor" run. "Aceptar"
// closes the dialog; its caller then runs Calcular_Grosor_Maximos, which takes the typed
// index into Indice_Refraccion and computes the sample's thickness from the maxima of the
// run: the result goes into Grosor and a "RESULTADO" box, which from 3 maxima on also gives
// the thickness from the fringe orders (sample/thickness.h) on a line of its own, with the film's
// dispersion B when one is typed in Text_B (empty: none). (The calculation
// waits until the dialog is off the screen, so that the result box does not stand over a dialog
// that is already done with.) A calculation that cannot be made (fewer than two maxima, maxima
// without spacing, an index of 0 or below) is reported by the dialog's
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
    // Whether the dialog was closed by "Aceptar".
    bool accepted() const { return accepted_; }
    void Calcular_Grosor_Maximos();

  private:
    bool accepted_ = false;
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
