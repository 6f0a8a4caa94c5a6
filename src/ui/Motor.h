// Motor: the warning at the end of a card scan to switch the monochromator's
// motor off. One button, "Aceptar", which closes it; closing it by the window
// frame does the same.
#pragma once

#include "platform/form.h"

namespace lumo {

class Motor : public Form {
  public:
    Motor();

    void Command1_Click();  // "Aceptar"
};

}  // namespace lumo
