/*
 * Password-guarded dialog for the scan-time configuration: keys typed into Text1 are collected in
 * Clave_Tecleada, and Aceptar checks them before writing first the configuration file and then the
 * workspace.
 */
#include "ui/Param.h"

#include <sodium.h>

#include "files/number_text.h"
#include "files/run_error.h"
#include "ui/messages.h"
#include "workspace/configuration.h"
#include "workspace/password.h"

namespace lumo {

Param::Param(Workspace& ws, Prompter& prompter, const Settings& settings)
    : Form("Param"), ws_(ws), prompter_(prompter), settings_(settings) {
    caption = "Parámetros del tiempo de barrido";
    size = {0, 0, 5160, 3480};
    default_button = "Command1";
    cancel_button = "Command2";
    // Each row puts its label 60 twips below its box's top, beside a box 375 twips high; rows are
    // 540 twips apart.
    const auto row = [&](const char* label_name, const char* text, const char* box, int top) {
        add(label(label_name, text, {240, top + 60, 2055, 285}));
        add(text_box(box, {2400, top, 1455, 375}));
    };
    row("Label1", "Tiempo fijo:", "Text_TiempoFijo", 240);
    row("Label2", "Factor:", "Text_FactorBarrido", 780);
    row("Label3", "Intervalo fijo:", "Text_Intervalo0", 1320);
    row("Label4", "Contraseña:", "Text1", 1860);
    control("Text1").on_change = [this] { Text1_Change(); };
    add(button("Command1", "Aceptar", {600, 2640, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    add(button("Command2", "Cancelar", {2880, 2640, 1575, 495})).on_click = [this] {
        Command2_Click();
    };
    // Room for a long paste, so the collected keys are not copied as they grow.
    Clave_Tecleada.reserve(256);
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

Param::~Param() {
    // sodium_memzero overwrites the collected keys before the string frees them; an empty string
    // has nothing to overwrite.
    if (!Clave_Tecleada.empty()) sodium_memzero(Clave_Tecleada.data(), Clave_Tecleada.size());
}

void Param::Form_Load() {
    // Each opening starts with no collected keys.
    Clave_Tecleada.clear();
    control("Text_TiempoFijo").text = number_text(ws_.Tiempo_Fijo);
    control("Text_FactorBarrido").text = number_text(ws_.Factor_Barrido);
    // Intervalo fijo always opens empty, unlike the other two values.
    control("Text_Intervalo0").text.clear();
}

void Param::Text1_Change() {
    Control& box = control("Text1");
    Clave_Tecleada += box.text;
    // The box's own copy of the text is overwritten before the box is emptied.
    if (!box.text.empty()) sodium_memzero(box.text.data(), box.text.size());
    box.text.clear();
}

void Param::Command1_Click() {
    pointer = MousePointer::Hourglass;
    // password_matches checks the collected keys against the hash file at password_path; the
    // hourglass covers the check.
    const bool accepted = password_matches(settings_.password_path, Clave_Tecleada);
    pointer = MousePointer::Default;
    if (!accepted) {
        show_message(ws_, prompter_, kTituloAviso, "Contraseña incorrecta");
        return;
    }
    // The three values are read only after the password matched.
    const double tiempo_fijo = text_value(control("Text_TiempoFijo").text);
    const double factor_barrido = text_value(control("Text_FactorBarrido").text);
    const float intervalo_fijo = to_float(text_value(control("Text_Intervalo0").text));
    try {
        // The file is written before the workspace changes, so a failed write leaves all three
        // values as they were.
        Escribir_Configuracion(settings_.ini_path, tiempo_fijo, factor_barrido, intervalo_fijo);
    } catch (const RunError& e) {
        // The message joins the file's path with the text that main_window_error_table gives for
        // the error.
        show_message(ws_, prompter_, kTituloError,
                     "No se ha podido escribir el fichero de configuración " + settings_.ini_path +
                         ". " + file_error_message(e, main_window_error_table()));
        return;
    }
    ws_.Tiempo_Fijo = tiempo_fijo;
    ws_.Factor_Barrido = factor_barrido;
    ws_.Intervalo_Fijo = intervalo_fijo;
    close();
}

void Param::Command2_Click() { close(); }

}  // namespace lumo
