// ParamElliot: the parameters of the excitonic edge model (absorption/edge_model.h). The
// options set Tipo_Pico at once (1 "Lorentziana", 2 "Gaussiana") and open with the present
// shape selected; Text_EEx opens with Pico_Energia and Text_GEx with Pico_Anchura, the peak
// marked last. "Aceptar" stores Ener_Ionizacion, Ener_Gap = Eex + Ry, Anchura_Exciton,
// Anchura_Continuo, Indice_Refraccion and Constante_Elliot; "Cancelar" stores nothing.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

class ParamElliot : public Form {
  public:
    ParamElliot(Workspace& ws, Prompter& prompter);
    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
};

}  // namespace lumo
