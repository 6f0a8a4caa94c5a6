/*
 * Asks for the absorption window's display limits (the top of α and the two energy limits) and
 * writes them to the workspace only after all three pass. The boxes open with the current values,
 * and "Aceptar" takes the leading number of each box. The top is checked first, then whether each
 * energy box holds a number, then whether the two energies differ. Each refusal shows why and
 * leaves the dialog open.
 */
#include "ui/AlphaMax.h"

#include <optional>
#include <string>

#include "absorption/band_edge.h"
#include "files/number_text.h"
#include "files/run_error.h"
#include "ui/messages.h"

namespace lumo {

namespace {
const char* const kOtroValor = " Escribir otro valor.";
const char* const kLimitesIguales =
    "Los dos límites del eje X deben ser distintos: escribir otros valores.";
const char* const kInferior = "El límite inferior del eje X";
const char* const kSuperior = "El límite superior del eje X";

std::string energy_refusal(const char* box) {
    return std::string("\"") + box + "\" no es un número. Escribir la energía en eV.";
}

// The number a box begins with; nothing for a box without one or a number beyond a double.
std::optional<double> number_in(const std::string& text) {
    try {
        return leading_value(text);
    } catch (const RunError&) {
        return std::nullopt;
    }
}
}  // namespace

AlphaMax::AlphaMax(Workspace& ws, Prompter& prompter)
    : Form("AlphaMax"), ws_(ws), prompter_(prompter) {
    caption = "AVISO";
    size = {0, 0, 7560, 4200};
    font = Font{"MS Sans Serif", 9.75, true};
    add(label("Label2",
              "Elegir un valor máximo para el eje Y de la gráfica y para los límites del eje X   "
              "y escribirlos en el recuadro correspondiente. ",
              {240, 240, 7080, 735}));
    add(label("Label1", "El valor máximo de alfa (en cm^-1) es :", {240, 1200, 4815, 375}));
    add(text_box("Text_AlfaMax", {5280, 1140, 1935, 405}));
    add(label("Label3", "El límite inferior del eje X (en eV) es:", {240, 1800, 4815, 375}));
    add(text_box("Text_EnerMin", {5280, 1740, 1935, 405}));
    add(label("Label4", "El límite superior del eje X (en eV) es:", {240, 2400, 4815, 375}));
    add(text_box("Text_EnerMax", {5280, 2340, 1935, 405}));
    add(button("Command1", "Aceptar", {2940, 3180, 1575, 555})).on_click = [this] {
        Command1_Click();
    };
    default_button = "Command1";
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void AlphaMax::Form_Load() {
    control("Text_AlfaMax").text = number_text(ws_.Alfa_Max);
    control("Text_EnerMin").text = number_text(ws_.Ener_Min);
    control("Text_EnerMax").text = number_text(ws_.Ener_Max);
}

void AlphaMax::Command1_Click() {
    // A box without a number (or with one beyond a double) is refused, never read as 0.
    const std::optional<double> alfa_max = number_in(control("Text_AlfaMax").text);
    const std::optional<double> ener_min = number_in(control("Text_EnerMin").text);
    const std::optional<double> ener_max = number_in(control("Text_EnerMax").text);
    // A top box without a number goes in as 0, so the same top check decides it.
    if (const auto refusal = alpha_top_refusal(alfa_max.value_or(0))) {
        show_message(ws_, prompter_, kTituloAviso, *refusal + kOtroValor);
        return;
    }
    if (!ener_min || !ener_max) {
        // Names the lower box when that one has no number; otherwise it names the upper.
        show_message(ws_, prompter_, kTituloAviso,
                     energy_refusal(!ener_min ? kInferior : kSuperior));
        return;
    }
    if (*ener_min == *ener_max) {
        show_message(ws_, prompter_, kTituloAviso, kLimitesIguales);
        return;
    }
    // Reached only after every check passes, so a refusal leaves all three workspace values as
    // they were.
    ws_.Alfa_Max = *alfa_max;
    ws_.Ener_Min = *ener_min;
    ws_.Ener_Max = *ener_max;
    close();
}

}  // namespace lumo
