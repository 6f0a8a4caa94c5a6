/*
 * Builds the derivative window and draws everything once in Form_Load. The window surface and the
 * canvas are cleared, the canvas gets a crosshair pointer, then the axis numbers go on the window
 * and the curve on the canvas. The form keeps references to the workspace, the prompter, the
 * printer and the derivative state, and uses them for drawing, read-outs, export and error
 * reports. A mouse press only fills the two read-out boxes, and the export item hands the whole
 * form to export_plot.
 */
#include "ui/Derivada.h"

#include "operations/derivative_plot.h"
#include "ui/messages.h"

namespace lumo {

Derivada::Derivada(Workspace& ws, Prompter& prompter, Printer& printer, DerivativeState& derivative)
    : Form("Derivada"), ws_(ws), prompter_(prompter), printer_(printer), d_(derivative) {
    caption = "Derivada numérica del espectro";
    size = {0, 0, 10560, 6840};
    state = WindowState::Maximized;
    border = BorderStyle::Sizable;
    back = kDerivadaWindowBack;
    fore = rgb(0, 0, 0);
    font = Font{"MS Sans Serif", 8.25, true};
    Control& plot = add(canvas("Graf_Derivada", {2040, 120, 8295, 5895}));
    plot.canvas->set_background(kDerivadaCanvasBack);
    plot.on_mouse_down = [this](const MouseEvent& e) { Graf_Derivada_MouseDown(e); };
    // The read-out boxes hold a whole 32-bit float ("-1.234567E-03"); the y numbers stand
    // between them and the canvas.
    add(text_box("DeriPuntY", {120, 5520, 1215, 285}));
    add(text_box("DeriPuntX", {120, 6000, 1215, 285}));
    add(label("Label3", "Longitud de onda (nm)", {5040, 6360, 0, 0}));
    // The y title: "d I / d" and the Greek lambda beside it.
    add(label("Label1", "d I / d", {120, 480, 0, 0}));
    add(label("Label2", "λ", {720, 480, 0, 0}));
    menu().push_back(
        submenu("Deri_Fichero", "Fichero",
                {item("Deri_Exportar", "Exportar gráfica...", [this] { Deri_Exportar_Click(); })}));
    menu().push_back(item("Deri_Cerrar", "Cerrar", [this] { Deri_Cerrar_Click(); }));
    on_load = [this] { Form_Load(); };
    // Any exception that escapes a handler of this form is passed to report_unhandled with the
    // workspace and prompter.
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Derivada::Form_Load() {
    surface().clear();
    // Both the window surface and the canvas are cleared, so drawing starts from nothing on each.
    Graf_Derivada().clear();
    control("Graf_Derivada").pointer = MousePointer::Crosshair;
    Dibujar_Ejes_Derivada();
    Dibujar_Derivada();
}

void Derivada::Dibujar_Ejes_Derivada() {
    // The canvas's place is passed so the numbers drawn on the window line up with the edges of
    // the canvas.
    lumo::Dibujar_Ejes_Derivada(surface(), control("Graf_Derivada").place, font, fore, ws_, d_);
}

void Derivada::Dibujar_Derivada() { lumo::Dibujar_Derivada(Graf_Derivada(), ws_, d_); }

void Derivada::Graf_Derivada_MouseDown(const MouseEvent& e) {
    // The x value comes from the workspace, the y value from the derivative state; each press
    // replaces both boxes whole.
    control("DeriPuntX").text = derivative_readout_x(ws_, e.x);
    control("DeriPuntY").text = derivative_readout_y(d_, e.y);
}

void Derivada::Deri_Exportar_Click() { export_plot(ws_, prompter_, printer_, *this); }

void Derivada::Deri_Cerrar_Click() { close(); }

}  // namespace lumo
