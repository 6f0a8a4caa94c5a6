// The user's steps of the absorption calculation through the main window: "Límites " and the
// two limit buttons, "Calcular" with its dialogs, and the absorption window's items.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/form.h"
#include "support/fakes.h"
#include "ui/Lumo.h"

namespace lumo::test {

inline const char* const kNormalizado = "¿Se ha normalizado el espectro de transmitancia?";
inline const char* const kSeleccionar =
    "Seleccionar los límites del rango espectral en el que se calcula el espectro usando los "
    "botones que aparecen en la pantalla";
inline const char* const kTransparente =
    "¿Se considera la muestra transparente en el límite inferior en energía?";
inline const char* const kSinLimites = "No se han fijado los límites del espectro";

// A mouse-down on the main plot where wavelength `lon` lies, then a press of `button`.
inline void mark_at(Lumo& lumo, const std::string& button, double lon) {
    const Workspace& ws = lumo.ws();
    const double x = 500 * (lon - ws.Lon1) / (ws.Lon2 - ws.Lon1);
    ASSERT_TRUE(lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, x, 100}));
    ASSERT_TRUE(lumo.click(button));
}

// "Límites ", answered OK, and both limits marked.
inline void mark_limits(Lumo& lumo, ScriptedPrompter& prompter, double izq, double der) {
    prompter.expect_message("AVISO", kNormalizado, Answer::Ok);
    prompter.expect_message("AVISO", kSeleccionar);
    ASSERT_TRUE(lumo.choose_menu("Absorcion_Limites"));
    mark_at(lumo, "Bot_Izquierda", izq);
    mark_at(lumo, "Bot_Derecha", der);
}

// "Calcular" up to the calculation: thickness and index typed in Gros_Ind, the transparency
// answered, Transmit's text typed after No.
inline void expect_calculation_dialogs(ScriptedPrompter& prompter, const std::string& grosor,
                                       const std::string& indice, bool transparent,
                                       const std::string& transmitancia = "") {
    prompter.expect_form("Gros_Ind", [=](Form& f) {
        f.type("Text_Gros", grosor);
        f.type("Text_Ind", indice);
        f.click("Command1");
    });
    prompter.expect_message("AVISO", kTransparente, transparent ? Answer::Yes : Answer::No);
    if (!transparent)
        prompter.expect_form("Transmit", [=](Form& f) {
            f.type("Text1", transmitancia);
            f.click("Command1");
        });
}

// AlphaMax accepted as it opens, then the absorption window, in which `act` plays the user's
// part before it closes.
inline void expect_alpha(ScriptedPrompter& prompter, std::function<void(Form&)> act) {
    prompter.expect_form("AlphaMax", [](Form& f) { f.click("Command1"); });
    prompter.expect_form("Alpha", [act](Form& f) {
        act(f);
        f.choose_menu("Alpha_Cerrar");
    });
}

}  // namespace lumo::test
