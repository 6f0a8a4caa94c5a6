// The main window's spectrum file commands and the information dialog.
#include "ui/Lumo.h"

namespace lumo {

void Lumo::Menu_Fichero_Salvar_Click() {}
void Lumo::Menu_Fichero_Cargar_Click() {}
void Lumo::Informa_Click() {}
void Lumo::Escribir_Espectro() {}
void Lumo::Leer_Espectro() {}

}  // namespace lumo
