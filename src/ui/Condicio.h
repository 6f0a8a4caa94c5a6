// Condicio: the conditions of the spectrum, "Condiciones del espectro". The
// duration of the sweep and its start and end wavelength; "Aceptar" computes
// the timer interval from the duration and the number of points, sets the
// timer Reloj to it and writes the range and the duration into information
// slots 8 and 9. A duration too short for the number of points (an interval of
// 0 ms or less) is refused with a message that gives the least duration, and
// nothing changes.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/timer.h"
#include "workspace/workspace.h"

namespace lumo {

class Condicio : public Form {
  public:
    Condicio(Workspace& ws, Prompter& prompter, Timer& reloj);

    void Form_Load();
    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
    Timer& reloj_;
};

}  // namespace lumo
