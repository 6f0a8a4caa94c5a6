// Derivada: the derivative window, "Derivada numérica del espectro", opened maximised and
// modal by "Cálculo" > "Derivada" once the derivative is computed. It shows the derivative
// on its canvas Graf_Derivada, with the axis numbers printed on the window, the titles
// "Longitud de onda (nm)" and "d I / dλ", and the cursor read-out DeriPuntY (derivative) and
// DeriPuntX (wavelength). Its menu: "Fichero" > "Exportar gráfica..." and "Cerrar".
//
// Everything is drawn once, at load: the axis numbers first (they make the scale
// symmetric), then the curve, into display lists that the view replays at any size, so a
// drawing error is reported once, not at every repaint.
#pragma once

#include "operations/derivative.h"
#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "workspace/workspace.h"

namespace lumo {

class Derivada : public Form {
  public:
    Derivada(Workspace& ws, Prompter& prompter, Printer& printer, DerivativeState& derivative);

    Surface& Graf_Derivada() { return *control("Graf_Derivada").canvas; }
    const DerivativeState& derivative() const { return d_; }

    void Form_Load();
    void Dibujar_Ejes_Derivada();
    void Dibujar_Derivada();
    void Graf_Derivada_MouseDown(const MouseEvent& e);
    void Deri_Exportar_Click();
    void Deri_Cerrar_Click();

  private:
    Workspace& ws_;
    Prompter& prompter_;
    Printer& printer_;
    DerivativeState& d_;
};

}  // namespace lumo
