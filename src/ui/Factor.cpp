#include "ui/Factor.h"

#include "files/number_text.h"
#include "operations/arithmetic.h"
#include "ui/messages.h"

namespace lumo {

Factor::Factor(Workspace& ws, Prompter& prompter, Surface& plot)
    : ValueDialog("Factor", "Factor de escala:", rgb(255, 0, 0), "Text_Factor", ws, prompter,
                  plot) {
    caption = "";
}

std::optional<int> Factor::apply(const std::string& text) {
    // The factor is used as the 32-bit float it is stored in.
    const float factor = to_float(text_value(text));
    if (factor == 0) {
        show_message(ws_, prompter_, kTituloAviso, kFactorCero);
        return std::nullopt;
    }
    return multiply(ws_, factor);
}

}  // namespace lumo
