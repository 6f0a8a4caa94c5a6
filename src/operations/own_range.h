// The range of the spectrum's own points. While a zoom is in force ("Ampliar escala eje X"
// until "Restablecer  escala eje X"), Lon1 and Lon2 hold the zoomed window for the axis
// numbers, the read-out and the marks; whatever works on the points themselves (point
// indices, saving, registers, the clipboard, the derivative, printing) takes the range the
// zoom saved, through this one helper.
#pragma once

#include "workspace/workspace.h"

namespace lumo {

struct SpectrumRange {
    double lon1 = 0;  // nm, point 1
    double lon2 = 0;  // nm, one step beyond point N
};

inline SpectrumRange spectrum_range(const Workspace& ws) {
    if (ws.zoom_in_force && ws.Lon1_Guardada && ws.Lon2_Guardada)
        return {*ws.Lon1_Guardada, *ws.Lon2_Guardada};
    return {ws.Lon1, ws.Lon2};
}

// Ends a zoom in force: Lon1 and Lon2 take back the spectrum's own range, and a zoom
// selection mode (Modo_Seleccion 2) gives way to the idle mode 1, as "Restablecer  escala
// eje X" does. Whatever sets the range or starts a scan calls it first. Returns whether a zoom
// was in force (the caller then redraws the window for the restored range); without one it
// changes nothing.
inline bool end_zoom(Workspace& ws) {
    if (!ws.zoom_in_force) return false;
    const SpectrumRange own = spectrum_range(ws);
    ws.Lon1 = own.lon1;
    ws.Lon2 = own.lon2;
    ws.zoom_in_force = false;
    if (ws.Modo_Seleccion == 2) ws.Modo_Seleccion = 1;
    return true;
}

}  // namespace lumo
