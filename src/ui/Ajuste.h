// Ajuste: "Ajuste del tiempo de barrido", the timer interval set by hand for
// a test scan, bypassing the rule of Condicio. The typed number is rounded to
// a whole number of milliseconds (a half to the even neighbour); 0 or less is
// refused with a message, the timer keeping its interval and the dialog
// staying open.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/timer.h"
#include "workspace/workspace.h"

namespace lumo {

class Ajuste : public Form {
  public:
    Ajuste(Workspace& ws, Prompter& prompter, Timer& reloj);

    void Form_Load();
    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
    Timer& reloj_;
};

}  // namespace lumo
