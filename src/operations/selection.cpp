#include "operations/selection.h"

#include <algorithm>
#include <cmath>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

int point_count(const Workspace& ws) {
    if (!(ws.Num_Puntos >= 1)) return 0;
    if (ws.Num_Puntos > kMaxPuntos) throw RunError(9);
    return static_cast<int>(ws.Num_Puntos);
}

std::optional<double> Indice_Punto(const Workspace& ws, double L) {
    const SpectrumRange own = spectrum_range(ws);
    if (own.lon2 == own.lon1) return std::nullopt;
    const double index = std::floor((L - own.lon1) * ws.Num_Puntos / (own.lon2 - own.lon1));
    if (!std::isfinite(index)) throw RunError(6);
    return index;
}

std::optional<double> mark_x(const Workspace& ws, double L) {
    if (ws.Lon2 == ws.Lon1) return std::nullopt;
    const double x = (L - ws.Lon1) * 500 / (ws.Lon2 - ws.Lon1);
    if (!(x >= 0 && x <= 500)) return std::nullopt;  // off the canvas (or not a number)
    return x;
}

namespace {

// Modes 3 and 4: the limit belongs to a partial operation, whose part is fixed by the point
// index at once.
Press press_partial(Workspace& ws, Side side, double L) {
    Press p;
    const std::optional<double> index = Indice_Punto(ws, L);
    if (!index) {
        p.then = AfterPress::EmptyRange;
        return p;
    }
    if (side == Side::Left) {
        ws.Lon_Izq = L;
        ws.Lon_Sel_Izq = L;
        ws.Izquierda_Marcada = 1;
        ws.Punto_Izq = *index;
        p.hide_left = true;
    } else {
        ws.Lon_Der = to_float(L);  // first: beyond a float nothing is stored
        ws.Lon_Sel_Der = L;
        ws.Derecha_Marcada = 1;
        ws.Punto_Der = *index;
        p.hide_right = true;
    }
    p.draw_mark = true;
    p.then = ws.Modo_Seleccion == 3 ? AfterPress::ZeroDialog : AfterPress::FactorDialog;
    return p;
}

}  // namespace

Press press_limit(Workspace& ws, Side side, double L) {
    const double mode = ws.Modo_Seleccion;
    // Only a limit marked in the idle mode is a limit of the absorption calculation.
    (side == Side::Left ? ws.Izquierda_Absorcion : ws.Derecha_Absorcion) = mode == 1;
    if (mode == 3 || mode == 4) return press_partial(ws, side, L);
    Press p;
    if (mode != 1 && mode != 2) return p;
    const bool left = side == Side::Left;
    if (left) {
        if (mode == 1)
            ws.Lon_Izq = L;
        else
            ws.Lon_Sel_Izq = L;
        ws.Izquierda_Marcada = -1;
    } else {
        if (mode == 1)
            ws.Lon_Der = to_float(L);
        else
            ws.Lon_Sel_Der = L;
        ws.Derecha_Marcada = -1;
    }
    p.draw_mark = true;
    // The buttons stay until both limits are marked, so a limit can be marked again.
    const bool other_marked = left ? ws.Derecha_Marcada == -1 : ws.Izquierda_Marcada == -1;
    if (other_marked) {
        p.hide_left = p.hide_right = true;
        if (mode == 2) p.then = AfterPress::Zoom;
    }
    return p;
}

void start_zoom_selection(Workspace& ws) {
    if (!ws.zoom_in_force) {
        ws.Lon1_Guardada = ws.Lon1;
        ws.Lon2_Guardada = ws.Lon2;
    }
    ws.Modo_Seleccion = 2;
    ws.Izquierda_Marcada = 0;
    ws.Derecha_Marcada = 0;
}

bool zoom_in(Workspace& ws) {
    const std::optional<double> left = Indice_Punto(ws, ws.Lon_Sel_Izq);
    const std::optional<double> right = Indice_Punto(ws, ws.Lon_Sel_Der);
    if (!left || !right) return false;
    const SpectrumRange own = spectrum_range(ws);
    // The range saved is the spectrum's own, even when it changed since the menu was chosen.
    ws.Lon1_Guardada = own.lon1;
    ws.Lon2_Guardada = own.lon2;
    ws.Punto_Izq = *left;
    ws.Punto_Der = *right;
    ws.Puntos_Ampliados = *right - *left;
    ws.Lon1_Aux = own.lon1;
    ws.Lon1 = ws.Lon_Sel_Izq;
    ws.Lon2 = ws.Lon_Sel_Der;
    ws.zoom_in_force = true;
    return true;
}

void draw_zoom(Surface& canvas, const Workspace& ws) {
    const int n = point_count(ws);
    // Indices far outside the spectrum are clamped before they become loop bounds.
    const double first = std::max(ws.Punto_Izq, 1.0);
    const double last = std::min(ws.Punto_Der - 1, static_cast<double>(n));
    if (first > last) return;
    for (int i = static_cast<int>(first); i <= last; ++i) {
        const double x = (i - ws.Punto_Izq - 1) * 500 / ws.Puntos_Ampliados;
        if (std::isfinite(x)) canvas.dot(x, static_cast<double>(ws.Espectro(i)) * 50);
    }
}

void reset_zoom(Workspace& ws) {
    ws.Modo_Seleccion = 1;
    end_zoom(ws);
}

void request_partial_limit(Workspace& ws, Side needed, double mode) {
    if (needed == Side::Right)
        ws.Derecha_Marcada = 0;
    else
        ws.Izquierda_Marcada = 0;
    ws.Modo_Seleccion = mode;
}

void drop_pending_partial(Workspace& ws) {
    if (ws.Modo_Seleccion != 3 && ws.Modo_Seleccion != 4) return;
    if (ws.Izquierda_Marcada == 1) ws.Izquierda_Marcada = 0;
    if (ws.Derecha_Marcada == 1) ws.Derecha_Marcada = 0;
    ws.Modo_Seleccion = 1;
}

}  // namespace lumo
