// The main window's command "Cálculo" > "Espectro en energía".
#include "ui/Lumo.h"

namespace lumo {

void Lumo::wire_energy_menu() {}

}  // namespace lumo
