// Num_Max: how many entries an accumulation run (interference maxima or peak tracking)
// takes. The box opens empty; "Aceptar" stores the typed count, rounded half to even, into
// Num_Max_Pedidos and starts the count of presses at 1. A count above 100 (what the tables
// hold), or one that does not fit the 16-bit count, is refused with an "AVISO": the dialog
// stays open and the old count stays. Closing the dialog by its frame stores nothing.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class Num_Max : public Form {
  public:
    Num_Max(Workspace& ws, Prompter& prompter);

    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
