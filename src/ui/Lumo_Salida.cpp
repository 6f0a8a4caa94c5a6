// The main window's commands that take the spectrum out of the program: the clipboard,
// printing, the plotter page, plot export, and the derivative window.
#include <memory>

#include "operations/clipboard_text.h"
#include "operations/derivative.h"
#include "operations/print_layout.h"
#include "ui/Derivada.h"
#include "ui/Imprimir.h"
#include "ui/Lumo.h"
#include "ui/messages.h"

namespace lumo {

void Lumo::wire_output_menu() {
    on_menu("Fichero_Copiar", [this] { Fichero_Copiar_Click(); });
    on_menu("Imprimir_Impresora", [this] { Imprimir_Impresora_Click(); });
    on_menu("Imprimir_Plotter", [this] { Imprimir_Plotter_Click(); });
    on_menu("Fichero_Exportar", [this] { Fichero_Exportar_Click(); });
    on_menu("Calc_deriv", [this] { Calc_deriv_Click(); });
}

void Lumo::Fichero_Copiar_Click() {
    pointer = MousePointer::Hourglass;
    ws_.Portapapeles_Texto = spectrum_clipboard_text(ws_);
    pf_.clipboard.set_text(ws_.Portapapeles_Texto);
    pointer = MousePointer::Default;
}

void Lumo::Imprimir_Impresora_Click() {
    pointer = MousePointer::Hourglass;
    // The window exists only for this print; a failure while drawing it reaches the
    // window's error report and nothing is printed.
    auto page = std::make_unique<Imprimir>(ws_);
    page->load();
    const PrintResult printed = pf_.printer.print_form(*page);
    pointer = MousePointer::Default;
    report_print(ws_, pf_.prompter, printed);
}

void Lumo::Imprimir_Plotter_Click() {
    pointer = MousePointer::Hourglass;
    const PrintResult printed = pf_.printer.print_lines(plotter_page());
    pointer = MousePointer::Default;
    report_print(ws_, pf_.prompter, printed);
}

void Lumo::Fichero_Exportar_Click() { export_plot(ws_, pf_.prompter, pf_.printer, *this); }

void Lumo::Calc_deriv_Click() {
    if (const auto refusal = derivative_refusal(ws_)) {
        Mensaje(kTituloAviso, *refusal);
        return;
    }
    auto derivative = std::make_unique<DerivativeState>();
    pointer = MousePointer::Hourglass;
    // A failure (a slope beyond a 32-bit float) goes to the window's error report, and the
    // derivative window does not open.
    Calcular_Derivada(ws_, *derivative);
    pointer = MousePointer::Default;
    auto window = std::make_unique<Derivada>(ws_, pf_.prompter, pf_.printer, *derivative);
    pf_.prompter.show_modal(*window);
}

}  // namespace lumo
