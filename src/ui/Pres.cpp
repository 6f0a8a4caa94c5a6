/*
 * Shows the pressure plot window. The constructor lays out the canvas, the axis labels and two
 * buttons, with Cerrar as the default button. Form_Load clears the form surface, prints the axis
 * numbers around the canvas's place and paints the canvas. Graf_Pres_Paint draws the frame first,
 * then the workspace's dots.
 */
#include "ui/Pres.h"

#include "files/file_errors.h"
#include "pressure/pressure_plot.h"
#include "ui/messages.h"

namespace lumo {

Pres::Pres(Workspace& ws, Prompter& prompter, Printer& printer)
    : Form("Pres"), ws_(ws), prompter_(prompter), printer_(printer) {
    caption = "Presión en la celda (presión de membrana)";
    size = {0, 0, 7440, 6480};
    add(canvas("Graf_Pres", {2160, 120, 5055, 5295}));
    add(label("Label1", "P (KBar)", {240, 120, 0, 0}));
    add(label("Label2", "Pm (Bar)", {4080, 5760, 0, 0}));
    add(button("Command2", "Cerrar", {240, 5520, 1215, 375})).on_click = [this] {
        Command2_Click();
    };
    add(button("Command1", "Exportar gráfica...", {240, 5955, 1815, 375})).on_click = [this] {
        Command1_Click();
    };
    default_button = "Command2";
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) {
        // Both unhandled exceptions and dot-drawing errors are reported using the pressure plot's
        // own error table.
        report_unhandled(ws_, prompter_, e, pressure_plot_error_table());
    };
}

void Pres::Form_Load() {
    surface().clear();
    control("Graf_Pres").pointer = MousePointer::Crosshair;
    print_pressure_numbers(surface(), control("Graf_Pres").place, font, fore);
    Graf_Pres_Paint();
}

void Pres::Graf_Pres_Paint() {
    Surface& c = Graf_Pres();
    draw_pressure_frame(c);
    try {
        draw_pressure_dots(c, ws_);
    } catch (const RunError& e) {
        // A failure while drawing the dots is reported, and the frame already drawn stays on the
        // canvas.
        Mensaje_Error_Fichero(ws_, prompter_, e, pressure_plot_error_table());
    }
}

void Pres::Command1_Click() { export_plot(ws_, prompter_, printer_, *this); }

void Pres::Command2_Click() { close(); }

}  // namespace lumo
