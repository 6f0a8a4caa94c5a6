// The main window's "Muestra" > "Película sobre sustrato": the envelope method on the spectrum
// on screen, in the window Pelicula.
#include "ui/Lumo.h"
#include "ui/Pelicula.h"

namespace lumo {

void Lumo::Muestra_Pelicula_Click() {
    // The analysis reads the whole spectrum: a scan still filling it would give a half-empty one.
    if (refuse_while_scanning()) return;
    Pelicula window(ws_, pf_, film_session_);
    pf_.prompter.show_modal(window);
}

}  // namespace lumo
