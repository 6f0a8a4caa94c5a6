// Rotulo: "Escribir el rótulo de la gráfica", the title printed on the energy plot before the
// window is printed. "Aceptar" closes it with the typed title; closing it by its frame
// cancels the print.
#pragma once

#include <string>

#include "platform/form.h"

namespace lumo {

class Rotulo : public Form {
  public:
    Rotulo();

    void Command1_Click();  // "Aceptar"

    bool accepted() const { return accepted_; }
    const std::string& title() const { return control("Text1").text; }

  private:
    bool accepted_ = false;
};

}  // namespace lumo
