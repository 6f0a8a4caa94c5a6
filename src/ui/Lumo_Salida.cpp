// The main window's commands that take the spectrum out of the program: the clipboard,
// printing, the plotter page, plot export, and the derivative window.
#include "ui/Lumo.h"

namespace lumo {

void Lumo::wire_output_menu() {}

}  // namespace lumo
