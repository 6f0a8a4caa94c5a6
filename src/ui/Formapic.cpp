/*
 * Builds the peak-shape dialog. Each option click writes its constant from peak_model.h straight
 * into Tipo_Pico, so the shape is stored before Aceptar, which only closes.
 */
#include "ui/Formapic.h"

#include "energy/peak_model.h"

namespace lumo {

Formapic::Formapic(Workspace& ws) : Form("Formapic"), ws_(ws) {
    caption = "Forma del pico";
    size = {0, 0, 3720, 2640};
    add(option("Option1", "Lorentziana", {480, 240, 2655, 375})).on_click = [this] {
        Option1_Click();
    };
    add(option("Option2", "Gaussiana", {480, 720, 2655, 375})).on_click = [this] {
        Option2_Click();
    };
    add(option("Option3", "Pseudo-Voigt", {480, 1200, 2655, 375})).on_click = [this] {
        Option3_Click();
    };
    add(button("Command1", "Aceptar", {1080, 1860, 1575, 495})).on_click = [this] {
        Command1_Click();
    };
}

// A later click overwrites an earlier one, so only the last shape clicked stays.
void Formapic::Option1_Click() { ws_.Tipo_Pico = kLorentziana; }
void Formapic::Option2_Click() { ws_.Tipo_Pico = kGaussiana; }
void Formapic::Option3_Click() { ws_.Tipo_Pico = kPseudoVoigt; }
void Formapic::Command1_Click() { close(); }

}  // namespace lumo
