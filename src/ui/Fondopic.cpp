/*
 * Builds one option for each entry of kBackgrounds, from top 240 down in steps of 480 twips, and
 * checks the option whose background equals the preselected one. Aceptar looks through the options
 * and records the checked one in chosen_. Cancelar closes with chosen_ left empty.
 */
#include "ui/Fondopic.h"

#include <cstddef>
#include <string>

namespace lumo {

namespace {
// k counts from zero and the names from one, so k 0 gives Option1.
std::string option_name(std::size_t k) { return "Option" + std::to_string(k + 1); }
}  // namespace

Fondopic::Fondopic(Background preselected) : Form("Fondopic") {
    caption = "Fondo del ajuste";
    size = {0, 0, 4200, 3360};
    int top = 240;
    for (std::size_t k = 0; k < std::size(kBackgrounds); ++k) {
        Control& o =
            add(option(option_name(k), background_name(kBackgrounds[k]), {480, top, 3135, 375}));
        o.value = kBackgrounds[k] == preselected;
        top += 480;
    }
    add(button("Command1", "Aceptar", {240, 2340, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
    add(button("Command2", "Cancelar", {2280, 2340, 1575, 495})).on_click = [this] {
        Command2_Click();
    };
    default_button = "Command1";
    cancel_button = "Command2";
}

void Fondopic::Command1_Click() {
    for (std::size_t k = 0; k < std::size(kBackgrounds); ++k)
        if (control(option_name(k)).value) chosen_ = kBackgrounds[k];
    close();
}

void Fondopic::Command2_Click() { close(); }

}  // namespace lumo
