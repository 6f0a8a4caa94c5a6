/*
 * Builds the print form in black on white and draws it in Form_Load by calling the two paint
 * routines directly. It draws the axis numbers on the form around the canvas's place first, then
 * the grid and the dots on Graf_Imprimir. The form holds the workspace read-only and wires no
 * mouse or menu handlers.
 */
#include "ui/Imprimir.h"

#include <utility>

#include "operations/print_layout.h"

namespace lumo {

namespace {
// The system window colours: window background and window text.
constexpr Color kWindowBack = rgb(255, 255, 255);
constexpr Color kWindowText = rgb(0, 0, 0);
}  // namespace

Imprimir::Imprimir(const Workspace& ws) : Form("Imprimir"), ws_(ws) {
    caption = "Imprimir";
    size = {0, 0, 9600, 7080};
    state = WindowState::Maximized;
    border = BorderStyle::Sizable;
    back = kWindowBack;
    fore = kWindowText;
    font = Font{"MS Sans Serif", 8.25, true};
    Control& plot = add(canvas("Graf_Imprimir", {1080, 480, 8295, 5775}));
    plot.canvas->set_background(kWindowBack);
    plot.canvas->set_foreground(kWindowText);
    // Takes each label by value, sets its colours and a 9.75-point font, then moves it into the
    // form.
    const auto black_on_white = [&](Control l) {
        l.fore = kWindowText;
        l.back = kWindowBack;
        l.font = Font{"MS Sans Serif", 9.75, true};
        add(std::move(l));
    };
    black_on_white(label("Label1", "Longitud de onda (nm)", {3840, 6600, 3135, 255}));
    black_on_white(label("Label2", "I(U.A.)", {120, 1080, 735, 375}));
    on_load = [this] { Form_Load(); };
}

void Imprimir::Form_Load() {
    Form_Paint();
    Graf_Imprimir_Paint();
}

void Imprimir::Form_Paint() {
    Dibujar_Ejes_Imprimir(surface(), control("Graf_Imprimir").place, font, fore, ws_);
}

void Imprimir::Graf_Imprimir_Paint() { draw_print_canvas(Graf_Imprimir(), ws_); }

}  // namespace lumo
