// NPuntos: the number of points of the spectrum. "Aceptar" takes the typed
// number; a number outside 1..5000 (what the spectrum arrays hold) is refused
// with a message, the old number kept and the dialog left open. The timer
// interval is not recomputed: that waits for the next "Aceptar" of Condicio or
// the next spectrum loaded.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class NPuntos : public Form {
  public:
    NPuntos(Workspace& ws, Prompter& prompter);

    void Form_Load();
    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
