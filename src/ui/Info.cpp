/*
 * Builds the information dialog: a blue header, then one red label and one box for each of the
 * kInfoTexts slots. All the labels share the name Label2 and all the boxes the name Text1, told
 * apart by index. Form_Load copies every slot into its box. Aceptar joins the boxes to look for
 * characters the file encoding cannot hold and asks once about them. Then it copies every box back
 * and may overwrite the date slot.
 */
#include "ui/Info.h"

#include <utility>

#include "files/asc_file.h"
#include "files/encoding.h"

namespace lumo {

namespace {

// The caption beside each box, and whether it is indented under the one above it.
struct SlotLabel {
    const char* caption;
    bool indented;
};
// One entry per slot, in slot order; sizing the array by kInfoTexts lets the loop index it with k.
const SlotLabel kLabels[kInfoTexts] = {
    {"Muestra:", false},
    {"Monocromador:", false},
    {"Rendijas:", true},
    {"Velocidad:", true},
    {"Detector:", false},
    {"Amplificador:", false},
    {"Escala:", true},
    {"Constante de tiempo:", true},
    {"Intervalo de barrido:", false},
    {"Tiempo de barrido", false},
    {"Presión:", false},
    {"Temperatura:", false},
    {"Fecha:", false},
    {"Otros datos de interés:", false},
};

// The slot of "Fecha:" in kLabels, the one that gets the date stamp.
constexpr int kFechaSlot = 12;

}  // namespace

Info::Info(Workspace& ws, Clock& clock, Prompter& prompter)
    : Form("Info"), ws_(ws), clock_(clock), prompter_(prompter) {
    caption = "Información";
    size = {0, 0, 6855, 6480};
    default_button = "Command1";
    cancel_button = "Command2";
    border = BorderStyle::FixedDialog;
    const Font font{"MS Sans Serif", 9.75, true};
    Control& header = add(label("Label1",
                                "Información adicional sobre el espectro, que se salvará en los "
                                "últimos registros del fichero de datos",
                                {240, 120, 6375, 495}));
    header.fore = rgb(0, 0, 255);
    header.font = font;
    for (int k = 0; k < kInfoTexts; ++k) {
        // Slot 0 sits at 720 and slot 13 at 720 + 360·13 = 5400, above the buttons at 5880.
        const int top = 720 + 360 * k;
        const int left = kLabels[k].indented ? 600 : 240;
        // An indented label starts at 600 instead of 240 and is narrowed by the same amount, so
        // every label ends at 3600, left of the boxes at 3720.
        Control slot_label = label("Label2", kLabels[k].caption, {left, top, 3600 - left, 285});
        slot_label.index = k;
        slot_label.fore = rgb(192, 0, 0);
        slot_label.back = rgb(255, 255, 255);
        slot_label.font = font;
        add(std::move(slot_label));
        Control box = text_box("Text1", {3720, top, 2895, 285});
        box.index = k;
        add(std::move(box));
    }
    add(button("Command1", "Aceptar", {1920, 5880, 1215, 375})).on_click = [this] {
        Command1_Click();
    };
    add(button("Command2", "Cancelar", {3720, 5880, 1215, 375})).on_click = [this] {
        Command2_Click();
    };
    on_load = [this] { Form_Load(); };
}

void Info::Form_Load() {
    for (int k = 0; k < kInfoTexts; ++k) control("Text1", k).text = ws_.Datos_Info(k);
}

void Info::Command1_Click() {
    std::string typed;
    // Only which characters fail matters here, so the boxes are joined and checked in a single
    // call.
    for (int k = 0; k < kInfoTexts; ++k) typed += control("Text1", k).text;
    if (const std::string lost = unencodable_characters(typed); !lost.empty()) {
        ws_.Titulo_Mensaje = "AVISO";
        const std::string text =
            "Estos caracteres no caben en los ficheros de datos y se "
            "salvarán como \"?\": " +
            lost + "\nAceptar los guarda así; Cancelar vuelve a la información.";
        // Any answer but OK returns with no slot changed and the dialog still open.
        if (prompter_.message(ws_.Titulo_Mensaje, text, Buttons::OkCancel) != Answer::Ok) return;
    }
    for (int k = 0; k < kInfoTexts; ++k) ws_.Datos_Info(k) = control("Text1", k).text;
    if (ws_.Estado_Salvado == kUnsaved)
        ws_.Datos_Info(kFechaSlot) = date_stamp(clock_.short_date(), clock_.time_of_day());
    close();
}

void Info::Command2_Click() { close(); }

}  // namespace lumo
