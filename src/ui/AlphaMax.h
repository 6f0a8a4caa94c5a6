// AlphaMax ("AVISO"): the display limits of the absorption window, asked after the
// calculation. The boxes open with Alfa_Max, Ener_Min and Ener_Max; "Aceptar" takes the
// leading number of each. A top outside what the plots can scale (absorption/band_edge.h:
// not positive, too small or too large for α² and log α, or no number), an energy box
// without a number (named) and two equal energy limits are refused with an AVISO that says
// why, and the dialog stays open. Closing it
// by its frame keeps the three values.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class AlphaMax : public Form {
  public:
    AlphaMax(Workspace& ws, Prompter& prompter);
    void Form_Load();
    void Command1_Click();  // "Aceptar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
