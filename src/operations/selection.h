// Range selection on the main plot: the point index of a wavelength (Indice_Punto), the limit
// buttons Izquierda and Derecha in each Modo_Seleccion, and the zoom of the x axis.
//
// A limit is given in two steps: a mouse-down on the plot writes its wavelength into PuntX,
// and a press of Izquierda or Derecha takes it. What the press does depends on Modo_Seleccion:
//   1  idle: the limits of the absorption calculation (Lon_Izq, Lon_Der; marks -1);
//   2  a zoom: Lon_Sel_Izq, Lon_Sel_Der (marks -1); the second limit draws the zoom;
//   3  a partial zero shift, 4 a partial multiplication: both the limit and the selection
//      limit, the point index of the part (mark 1); then the Cero or Factor dialog opens.
//
// A zoom changes only the view. While one is in force (zoom_in_force: from the zoom being
// drawn until "Restablecer  escala eje X", or until whatever sets the range ends it), Lon1 and
// Lon2 hold the zoomed window for the axis numbers, the read-out and the marker lines; point
// indices always come from the spectrum's own range (operations/own_range.h), so a limit
// marked on a zoomed axis names the point that lies there.
#pragma once

#include <optional>

#include "operations/own_range.h"
#include "platform/surface.h"
#include "workspace/workspace.h"

namespace lumo {

// The number of points on screen as a loop bound: Num_Puntos (whole part), 0 when it is below
// 1. RunError 9 when it exceeds the tables, before anything is touched.
int point_count(const Workspace& ws);

// Indice_Punto: the index of wavelength L on the spectrum's own range lon1..lon2 of N points,
// Int((L - lon1) x N / (lon2 - lon1)), rounded down towards minus infinity, in double precision.
// Point i lies at lon1 + (i - 1) (lon2 - lon1) / N, so the index is one less than the number of
// the point lying exactly at L (the wavelength of point 11 gives 10); it is 0 or less left of
// the first step and may exceed N. Nothing when the range is empty (lon1 = lon2); RunError 6
// when the quotient is beyond a double.
std::optional<double> Indice_Punto(const Workspace& ws, double L);

// Dibujar_Marca's x for wavelength L on the axis in force: (L - Lon1) x 500 / (Lon2 - Lon1).
// Nothing when Lon1 = Lon2 or when the line would fall outside the canvas (0..500).
std::optional<double> mark_x(const Workspace& ws, double L);

enum class Side { Left, Right };

// What the window does after a press of a limit button.
enum class AfterPress {
    Nothing,
    Zoom,          // Ampliar_Rango: draw the zoomed window
    ZeroDialog,    // a partial zero shift: the Cero dialog
    FactorDialog,  // a partial multiplication: the Factor dialog
    EmptyRange,    // modes 3 and 4 with Lon1 = Lon2: say so; nothing was changed
};

struct Press {
    bool draw_mark = false;  // Dibujar_Marca(L)
    bool hide_left = false, hide_right = false;
    AfterPress then = AfterPress::Nothing;
};

// A press of Izquierda (Side::Left) or Derecha (Side::Right) taking wavelength L. Stores the
// limit and its mark by Modo_Seleccion and, in modes 3 and 4, the point index of the partial
// operation: a left limit gives Punto_Izq (the right part starts there), a right limit
// Punto_Der (the left part ends there). Everything is computed before anything is stored: a run
// time error (Lon_Der beyond a float, an index beyond a double) changes nothing.
Press press_limit(Workspace& ws, Side side, double L);

// "Ampliar escala eje X": Lon1_Guardada, Lon2_Guardada take the range in force, except while a
// zoom is in force (they keep the spectrum's own range, so "Restablecer" always returns to
// it); Modo_Seleccion 2; both marks 0.
void start_zoom_selection(Workspace& ws);

// Ampliar_Rango, once both zoom limits are marked: Punto_Izq, Punto_Der from Lon_Sel_Izq and
// Lon_Sel_Der on the spectrum's own range, Puntos_Ampliados = Punto_Der - Punto_Izq,
// Lon1_Aux = the spectrum's start, Lon1 = Lon_Sel_Izq, Lon2 = Lon_Sel_Der, the zoom in force.
// Modo_Seleccion stays 2. False, with nothing changed, when the spectrum's range is empty.
bool zoom_in(Workspace& ws);

// Draws the zoomed window: points i from Punto_Izq to Punto_Der - 1 at
// x = (i - Punto_Izq - 1) x 500 / Puntos_Ampliados, y = 50 x Espectro(i), only those that exist
// (1..Num_Puntos). Point Punto_Izq + 1 lands on x = 0; a reversed or empty selection draws no
// point.
void draw_zoom(Surface& canvas, const Workspace& ws);

// "Restablecer  escala eje X": Modo_Seleccion 1 and the zoom ended (the spectrum's own range
// back in Lon1, Lon2). Without a zoom in force the range stays as it is. Buttons and marks are
// not touched.
void reset_zoom(Workspace& ws);

// A partial operation's menu asks for one limit: `needed` is the button shown (Side::Right for
// the left part, Side::Left for the right part); its mark becomes 0 and Modo_Seleccion `mode`
// (3 zero shift, 4 multiplication). The other mark keeps its value.
void request_partial_limit(Workspace& ws, Side needed, double mode);

// "Manual" and "Multiplicar" > "Todo el espectro" act on the whole spectrum: a partial
// operation left pending by "Cancelar" (mode 3 or 4) is dropped: its marks of 1 become 0 and
// Modo_Seleccion 1. Other modes are left as they are.
void drop_pending_partial(Workspace& ws);

}  // namespace lumo
