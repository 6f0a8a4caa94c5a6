// Factor_Ampli: "Factor de escala", the amplifier's scale factor that every
// reading of a scan is multiplied by.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class Factor_Ampli : public Form {
  public:
    Factor_Ampli(Workspace& ws, Prompter& prompter);

    void Form_Load();
    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
