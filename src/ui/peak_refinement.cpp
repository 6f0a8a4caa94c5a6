/*
 * Leads the user through refining peaks. A check made before any background is chosen can refuse
 * early. The Fondopic dialog then picks the background, which is kept in the workspace, and the
 * refinement runs under the hourglass pointer. The refined curve is drawn, and it is adopted only
 * on a Yes answer; both steps go through the caller's step function.
 */
#include "ui/peak_refinement.h"

#include "energy/peak_fit.h"
#include "energy/refine.h"
#include "ui/Fondopic.h"
#include "ui/messages.h"

namespace lumo {

std::string marking_instruction(double indice_pico) {
    return "Marcar con el puntero en el máximo y pulsar el botón \"" +
           marking_caption("Energía", indice_pico) +
           "\"; marcar con el puntero en la altura mitad y pulsar el botón \"" +
           marking_caption("Anchura", indice_pico) + "\".";
}

// step runs an action and reports whether it went through. When the drawing does not go through,
// the result is neither shown nor adopted.
void Refinar_Picos(Workspace& ws, Prompter& prompter, const PeakWindow& pw, Surface& canvas,
                   MousePointer& pointer,
                   const std::function<bool(const std::function<void()>&)>& step) {
    // What refuses every background is said before the background is asked for.
    const RefineSetup check = refinement_setup(ws, pw);
    if (!check.request) {
        show_message(ws, prompter, kTituloAviso, check.refusal);
        return;
    }
    Fondopic dialog(static_cast<Background>(ws.Fondo_Refinamiento));
    prompter.show_modal(dialog);
    if (!dialog.chosen()) return;
    const Background background = *dialog.chosen();
    // The choice is stored before the second check, so the dialog starts from it next time even if
    // that check refuses.
    ws.Fondo_Refinamiento = static_cast<std::int16_t>(background);
    const RefineSetup setup = refinement_setup(ws, pw, background);
    if (!setup.request) {
        show_message(ws, prompter, kTituloAviso, setup.refusal);
        return;
    }
    pointer = MousePointer::Hourglass;
    const RefineResult result = refine_peaks(*setup.request);
    pointer = MousePointer::Default;
    // A refinement that did not converge ends with the warning, and nothing is drawn.
    if (!result.converged) {
        show_message(ws, prompter, kTituloAviso, no_convergence_text());
        return;
    }
    const bool drawn = step(
        [&] { draw_range_curve(ws, pw, canvas, refined_curve(ws, pw, result), kColourRefined); });
    if (!drawn) return;
    const Answer a = show_message(ws, prompter, kTituloResultado,
                                  refinement_report(result, pw.ev_nm), Buttons::YesNo);
    if (a == Answer::Yes) step([&] { adopt_refined(ws, pw, result); });
}

}  // namespace lumo
