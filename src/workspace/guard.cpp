/*
 * Decides whether an operation that replaces the spectrum may go ahead, asking first when it is
 * unsaved.
 */
#include "workspace/guard.h"

namespace lumo {

bool Comprobar_Salvado(Workspace& ws, const std::function<void()>& show_aviso1) {
    if (ws.Estado_Salvado == kUnsaved && show_aviso1) show_aviso1();
    return ws.Estado_Salvado == kSaved;
}

}  // namespace lumo
