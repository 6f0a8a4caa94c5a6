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

}  // namespace lumo
