// The main window's command "Cálculo" > "Espectro en energía".
#include "ui/Lumo.h"
#include "ui/Lumo_ene.h"

namespace lumo {

void Lumo::wire_energy_menu() {
    on_menu("Espec_Energia", [this] { Espec_Energia_Click(); });
}

void Lumo::Espec_Energia_Click() {
    Lumo_ene window(ws_, pf_);
    pf_.prompter.show_modal(window);
}

}  // namespace lumo
