// "Ajuste" > "Refinar picos (mínimos cuadrados)", as the energy window and the absorption
// window both run it: refuse what no background can mend, ask the background (Fondopic),
// refine the accumulated peaks over the window's range, draw the refined sum with its
// background in light green, show the RESULTADO and, on "Sí", put the refined peaks in the
// table.
#pragma once

#include <functional>
#include <string>

#include "energy/background.h"
#include "energy/peak_window.h"
#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/surface.h"
#include "workspace/workspace.h"

namespace lumo {

// The AVISO of "Parámetros": the two marks and the button to press after each, named as the
// buttons read for peak `indice_pico` ("Energía( 1)", "Anchura( 1)").
std::string marking_instruction(double indice_pico);

// The background dialog opens on the last choice of the session, in either window
// (Fondo_Refinamiento), and a new choice is kept there. `pointer`: the window's mouse pointer
// (the hourglass while the fit runs). `step`: the window's error boundary (false after a
// run-time error, whose message it has shown).
void Refinar_Picos(Workspace& ws, Prompter& prompter, const PeakWindow& pw, Surface& canvas,
                   MousePointer& pointer,
                   const std::function<bool(const std::function<void()>&)>& step);

}  // namespace lumo
