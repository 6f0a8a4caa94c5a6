/*
 * Builds the index dialog. Aceptar only sets accepted_ and closes. The computation waits for
 * Calcular_Grosor_Maximos. That routine stores the index, computes Grosor from the maxima, reads
 * the dispersion, computes the thickness from the fringe orders and shows the result. A RunError
 * thrown by any of these steps skips the steps after it and goes to Mensaje_Error_Fichero.
 */
#include "ui/Ind_frm.h"

#include "files/number_text.h"
#include "sample/thickness.h"
#include "ui/messages.h"

namespace lumo {

Ind_frm::Ind_frm(Workspace& ws, Prompter& prompter)
    : Form("Ind_frm"), ws_(ws), prompter_(prompter) {
    caption = "Indice de refracción";
    size = {0, 0, 4680, 2160};
    add(label("Label1", "Indice de refracción:", {240, 300, 2175, 285}));
    add(text_box("Text_Indice", {2520, 240, 1695, 375}));
    // The film's dispersion for the thickness from the fringe orders; empty: none.
    add(label("Label2", "Dispersión B (nm²):", {240, 840, 2175, 285}));
    add(text_box("Text_B", {2520, 780, 1695, 375}));
    add(button("Command1", "Aceptar", {1560, 1440, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    default_button = "Command1";
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Ind_frm::Command1_Click() {
    accepted_ = true;
    close();
}

void Ind_frm::Calcular_Grosor_Maximos() {
    try {
        // The index is stored before the calculation, so it stays stored even when the calculation
        // then fails.
        ws_.Indice_Refraccion = text_value(control("Text_Indice").text);
        const float grosor =
            thickness_from_maxima(ws_.Lon_Maximos, ws_.Num_Max_Pedidos, ws_.Indice_Refraccion);
        ws_.Grosor = grosor;
        const double dispersion = text_value(control("Text_B").text);
        const auto orders = thickness_from_orders(ws_.Lon_Maximos, ws_.Num_Max_Pedidos,
                                                  ws_.Indice_Refraccion, dispersion);
        show_message(ws_, prompter_, kTituloResultado,
                     thickness_message(grosor, orders, dispersion != 0));
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(ws_, prompter_, e);
    }
}

}  // namespace lumo
