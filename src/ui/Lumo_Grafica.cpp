// The main window's plot operations: the "Gráfica" items after "Intensificar el trazo"
// (zoom, zero level, scale, register arithmetic, normalising, shift, reversal,
// interpolation, smoothing) and the limit buttons Izquierda and Derecha.
#include "ui/Lumo.h"

namespace lumo {

void Lumo::wire_plot_operations_menu() {}

}  // namespace lumo
