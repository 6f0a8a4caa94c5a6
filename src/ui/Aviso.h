// Aviso: the warning shown when a register's range differs from the range on screen. Its
// answer goes to Respuesta_Aviso: 1 after "Aceptar", 0 after "Cancelar" or a close by the
// window frame (closing it is the safe answer, as with "Cancelar").
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class Aviso : public Form {
  public:
    explicit Aviso(Workspace& ws);

    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

  private:
    Workspace& ws_;
};

// Shows Aviso modally; true when the user accepted (Respuesta_Aviso = 1).
bool accept_aviso(Workspace& ws, Prompter& prompter);

}  // namespace lumo
