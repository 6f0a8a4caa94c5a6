// Pres: the pressure plot, "Presión en la celda (presión de membrana)", shown modally from
// the main window ("Ver grafica presión") and from Calcpres ("Mostrar gráfica"). Its canvas
// Graf_Pres draws the table of measurements (pressure_plot.h); the axis numbers are printed
// on the window around it; "Exportar gráfica..." writes the plot to a PNG, SVG or PDF file;
// "Cerrar" closes it. The window holds no data: each opening draws the table as it is then,
// and the view replays the drawing at every repaint.
#pragma once

#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "workspace/workspace.h"

namespace lumo {

class Pres : public Form {
  public:
    Pres(Workspace& ws, Prompter& prompter, Printer& printer);

    Surface& Graf_Pres() { return *control("Graf_Pres").canvas; }

    void Form_Load();
    void Graf_Pres_Paint();
    void Command1_Click();  // "Exportar gráfica..."
    void Command2_Click();  // "Cerrar"

  private:
    Workspace& ws_;
    Prompter& prompter_;
    Printer& printer_;
};

}  // namespace lumo
