// Aviso1: the unsaved-spectrum dialog of the guard Comprobar_Salvado.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class Aviso1 : public Form {
  public:
    explicit Aviso1(Workspace& ws);

    void Command2_Click();  // "Continuar sin salvar"
    void Command1_Click();  // "Detener la operación en curso"

  private:
    Workspace& ws_;
};

// The guard as the windows call it: shows Aviso1 modally through the
// prompter when a finished spectrum is unsaved.
bool Comprobar_Salvado(Workspace& ws, Prompter& prompter);

}  // namespace lumo
