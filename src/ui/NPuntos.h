// NPuntos: the number of points of the spectrum. "Aceptar" takes the typed
// number; a number outside 1..5000 (what the spectrum arrays hold) is refused
// with a message, the old number kept and the dialog left open. When the timer
// interval came from the duration (Condicio, a loaded file), the new count must
// still span that duration: the interval is computed again by the timer rule
// (information slot 9 keeps its text), and a count the rule refuses for that
// duration is refused with the rule's message, the old count kept. Left on the
// old interval, the points past the old count would be measured beyond Lon2 and
// labelled inside the range. An interval set by hand (Ajuste) stays as it is.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/timer.h"
#include "workspace/workspace.h"

namespace lumo {

class NPuntos : public Form {
  public:
    NPuntos(Workspace& ws, Prompter& prompter, Timer& reloj);

    void Form_Load();
    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
    Timer& reloj_;
};

}  // namespace lumo
