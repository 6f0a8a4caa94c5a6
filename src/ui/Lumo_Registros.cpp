// The main window's register commands.
#include "ui/Lumo.h"

namespace lumo {

void Lumo::Copiar_En_Click(char) {}
void Lumo::Copiar_Desde_Click(char) {}
void Lumo::Mostrar_Click(char) {}
void Lumo::Salvar_Registro_Click(char) {}

}  // namespace lumo
