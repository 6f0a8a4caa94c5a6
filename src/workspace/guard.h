// Comprobar_Salvado: the guard that protects a finished, unsaved spectrum.
// Lanzar, Cargar, Salir and the register operations that replace the
// spectrum call it before they do anything else.
#pragma once

#include <functional>

#include "workspace/workspace.h"

namespace lumo {

// With Estado_Salvado = 1, shows the dialog Aviso1 through `show_aviso1`
// (modally; its "Continuar sin salvar" sets Estado_Salvado to 2) and then
// allows the operation only if Estado_Salvado is now 2. Otherwise allows it
// only if Estado_Salvado is 2.
bool Comprobar_Salvado(Workspace& ws, const std::function<void()>& show_aviso1);

}  // namespace lumo
