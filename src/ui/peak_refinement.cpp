#include "ui/peak_refinement.h"

#include "energy/peak_fit.h"
#include "energy/refine.h"
#include "ui/Fondopic.h"
#include "ui/messages.h"

namespace lumo {

void Refinar_Picos(Workspace& ws, Prompter& prompter, const PeakWindow& pw, Surface& canvas,
                   Background& background, MousePointer& pointer,
                   const std::function<bool(const std::function<void()>&)>& step) {
    // What refuses every background is said before the background is asked for.
    const RefineSetup check = refinement_setup(ws, pw);
    if (!check.request) {
        show_message(ws, prompter, kTituloAviso, check.refusal);
        return;
    }
    Fondopic dialog(background);
    prompter.show_modal(dialog);
    if (!dialog.chosen()) return;
    background = *dialog.chosen();
    const RefineSetup setup = refinement_setup(ws, pw, background);
    if (!setup.request) {
        show_message(ws, prompter, kTituloAviso, setup.refusal);
        return;
    }
    pointer = MousePointer::Hourglass;
    const RefineResult result = refine_peaks(*setup.request);
    pointer = MousePointer::Default;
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
