// The main window's "Muestra" commands: interference maxima, the thickness, and peak
// tracking.
#include "ui/Lumo.h"

namespace lumo {

void Lumo::wire_sample_menu() {}

}  // namespace lumo
