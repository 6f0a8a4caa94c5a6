/*
 * Dialog for the excitonic edge model: a table of six label-and-box rows builds the form,
 * Form_Load fills the boxes and shape options from the workspace, each option writes Tipo_Pico
 * when clicked, and Aceptar reads every box before storing the values.
 */
#include "ui/ParamElliot.h"

#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

namespace {
// One row of the form: label name, label text, box name and the row's top in twips.
struct Box {
    const char* label;
    const char* label_text;
    const char* box;
    int top;
};
// Rows are 600 twips apart; Label4 sits above Label3, so the label numbers do not follow the
// screen order.
constexpr Box kBoxes[] = {
    {"Label1", "Energía del pico excitónico (Eex/eV):", "Text_EEx", 2160},
    {"Label2", "Energía de ionización (Ry/eV):", "Text_Ryd", 2760},
    {"Label4", "Anchura del pico excitónico (eV):", "Text_GEx", 3360},
    {"Label3", "Anchura del continuo (eV):", "Text_GCont", 3960},
    {"Label5", "Indice de refracción:", "Text_Indice", 4560},
    {"Label6", "Constante: ", "Text_CElliot", 5160},
};
}  // namespace

ParamElliot::ParamElliot(Workspace& ws, Prompter& prompter)
    : Form("ParamElliot"), ws_(ws), prompter_(prompter) {
    caption = "Parámetros del cálculo del frente de absorción tipo Elliot-Toyozawa";
    size = {0, 0, 8040, 6840};
    back = rgb(255, 255, 192);
    font = Font{"MS Sans Serif", 9.75, true};
    add(frame("Frame1", "Forma del excitón", {2640, 360, 2775, 1455}));
    Control& o1 = add(option("Option1", "Lorentziana", {840, 360, 1695, 375}));
    o1.container = "Frame1";
    o1.on_click = [this] { Option1_Click(); };
    Control& o2 = add(option("Option2", "Gaussiana", {840, 840, 1695, 375}));
    o2.container = "Frame1";
    o2.on_click = [this] { Option2_Click(); };
    // Each box sits 60 twips above its label's top and is 30 twips taller.
    for (const Box& b : kBoxes) {
        add(label(b.label, b.label_text, {1200, b.top, 4335, 375}));
        add(text_box(b.box, {5640, b.top - 60, 1575, 405}));
    }
    add(button("Command1", "Aceptar", {1680, 5880, 1575, 555})).on_click = [this] {
        Command1_Click();
    };
    add(button("Command2", "Cancelar", {4680, 5880, 1575, 555})).on_click = [this] {
        Command2_Click();
    };
    default_button = "Command1";
    cancel_button = "Command2";
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void ParamElliot::Form_Load() {
    // A Tipo_Pico other than 1 or 2 opens with neither option selected.
    control("Option1").value = ws_.Tipo_Pico == 1;
    control("Option2").value = ws_.Tipo_Pico == 2;
    control("Text_EEx").text = number_text(ws_.Pico_Energia);
    control("Text_Ryd").text = number_text(ws_.Ener_Ionizacion);
    control("Text_GEx").text = number_text(ws_.Pico_Anchura);
    control("Text_GCont").text = number_text(ws_.Anchura_Continuo);
    control("Text_Indice").text = number_text(ws_.Indice_Refraccion);
    control("Text_CElliot").text = number_text(ws_.Constante_Elliot);
}

void ParamElliot::Option1_Click() {
    // The shape is stored at once, so Cancelar does not undo it.
    ws_.Tipo_Pico = 1;
    control("Option1").value = true;
    control("Option2").value = false;
}

void ParamElliot::Option2_Click() {
    ws_.Tipo_Pico = 2;
    control("Option1").value = false;
    control("Option2").value = true;
}

void ParamElliot::Command1_Click() {
    // Every box is read, and fits its variable, before anything is stored.
    const double eex = text_value(control("Text_EEx").text);
    // Eex takes part only in the gap below.
    const float ry = to_float(text_value(control("Text_Ryd").text));
    // The sum is taken in double and then narrowed: Ry 0.02 and Eex 1.5 give a gap of about 1.52.
    const float gap = to_float(static_cast<double>(ry) + eex);
    // Text_GEx opened with Pico_Anchura; the value read here goes to Anchura_Exciton.
    const float gx = to_float(text_value(control("Text_GEx").text));
    const float gc = to_float(text_value(control("Text_GCont").text));
    // The refraction index stays a double; the other values narrow to float through to_float.
    const double indice = text_value(control("Text_Indice").text);
    const float c = to_float(text_value(control("Text_CElliot").text));
    ws_.Ener_Ionizacion = ry;
    ws_.Ener_Gap = gap;
    ws_.Anchura_Exciton = gx;
    ws_.Anchura_Continuo = gc;
    ws_.Indice_Refraccion = indice;
    ws_.Constante_Elliot = c;
    close();
}

void ParamElliot::Command2_Click() { close(); }

}  // namespace lumo
