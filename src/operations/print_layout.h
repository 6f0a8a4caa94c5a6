// What the two print commands put on paper.
//
// "Impresora": the print window Imprimir shows the plot on the intensity scale of the main
// plot (y = 50 I on a 0..500 canvas, numbered 0..100), with the wavelengths of the
// spectrum's own range below it. While Espectro is still the quotient of Traza1 and Traza2
// (a double scan that nothing has changed since) the page shows those two input traces;
// otherwise it shows Espectro. Either way points 1..N stand at x = 500 (k - 1) / N, so any
// number of points fills the width and nothing stale beyond N is drawn.
//
// "Plotter": one page of lines in the coordinates 0..500 (y upwards): the frame of the square
// (50, 50)-(500, 500) and four tick marks on each side at 140, 230, 320 and 410.
#pragma once

#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/services.h"
#include "platform/surface.h"
#include "workspace/workspace.h"

namespace lumo {

// Whether every point 1..N of Espectro equals the double scan's ratio of Traza1 and Traza2,
// computed from the data: true after a double scan until anything changes the spectrum.
bool espectro_is_trace_ratio(const Workspace& ws);

// The six wavelength numbers of the print window for the spectrum's own range, each cut to
// 5 characters (decimals only).
std::vector<std::string> print_window_x_numbers(const Workspace& ws);

// Dibujar_Ejes_Imprimir: the wavelengths below the canvas at `canvas_place` and the
// intensity numbers 100, 80, ..., 0 left of it, on the window's surface.
void Dibujar_Ejes_Imprimir(Surface& window, const Place& canvas_place, const Font& font,
                           Color color, const Workspace& ws);

// The canvas of the print window: the 0..500 scale, the tick marks of the four edges at
// 100, 200, 300 and 400, then the dots of the traces (or of Espectro), in the canvas's
// drawing colour. The canvas is not erased first. RunError 9 when N exceeds the arrays.
void draw_print_canvas(Surface& canvas, const Workspace& ws);

// The plotter page: 20 lines, the frame's four sides first, then the tick marks.
LinePage plotter_page();

}  // namespace lumo
