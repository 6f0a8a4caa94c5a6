// Imprimir: the print window, caption "Imprimir". It lives only inside "Imprimir" >
// "Impresora": loaded, which draws the whole page (the axis numbers on the window, then the
// canvas Graf_Imprimir with its grid and dots), handed to the printer, and discarded. It is
// not shown on the screen: the printer draws the form itself, at its own resolution.
#pragma once

#include "platform/form.h"
#include "workspace/workspace.h"

namespace lumo {

class Imprimir : public Form {
  public:
    explicit Imprimir(const Workspace& ws);

    Surface& Graf_Imprimir() { return *control("Graf_Imprimir").canvas; }

    // Runs the window's Paint handler, then the canvas's.
    void Form_Load();
    // Dibujar_Ejes_Imprimir.
    void Form_Paint();
    // The grid and the dots (see operations/print_layout.h).
    void Graf_Imprimir_Paint();

  private:
    const Workspace& ws_;
};

}  // namespace lumo
