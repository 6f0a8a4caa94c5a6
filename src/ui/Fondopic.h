// Fondopic: "Fondo del ajuste", the background that "Refinar picos (mínimos cuadrados)" fits
// together with the peaks: Option1 "Sin fondo", Option2 "Fondo constante", Option3 "Fondo
// lineal" (in energy), Option4 "Fondo exponencial". It opens on the choice it is given (the
// window's last one); "Aceptar" (Command1) takes the option chosen, "Cancelar" (Command2)
// and closing the dialog refine nothing. Any window that refines peaks can show it.
#pragma once

#include <optional>

#include "energy/background.h"
#include "platform/form.h"

namespace lumo {

class Fondopic : public Form {
  public:
    explicit Fondopic(Background preselected);

    void Command1_Click();  // "Aceptar"
    void Command2_Click();  // "Cancelar"

    // The background chosen with "Aceptar"; nothing after "Cancelar" or a closed dialog.
    std::optional<Background> chosen() const { return chosen_; }

  private:
    std::optional<Background> chosen_;
};

}  // namespace lumo
