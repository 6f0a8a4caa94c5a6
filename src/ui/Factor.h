// Factor: the factor to multiply the spectrum on screen by ("Factor de escala:"; the dialog has
// no caption). A factor that is 0 as a 32-bit float (an empty box, "0", 1e-50) is refused with
// a warning and the dialog stays open; a factor beyond a float, or a product beyond one, is
// reported and changes nothing. Otherwise "Aceptar" multiplies the whole spectrum
// (Modo_Seleccion 1) or the marked part (mode 4, which then ends), plots the result over the
// main plot once for each part changed, and closes; in any other mode it only closes.
// "Cancelar" only closes, so a partial multiplication stays pending with its mark.
#pragma once

#include "ui/Cero.h"

namespace lumo {

inline constexpr const char* kFactorCero =
    "El factor de escala es cero. Al multiplicar, se perderá el espectro";

class Factor : public ValueDialog {
  public:
    Factor(Workspace& ws, Prompter& prompter, Surface& plot);

  private:
    std::optional<int> apply(const std::string& text) override;
};

}  // namespace lumo
