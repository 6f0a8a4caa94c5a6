/*
 * Loads the form and runs it, modal or modeless, unless loading already closed it.
 */
#include "platform/prompter.h"

#include "platform/form.h"

namespace lumo {

void Prompter::show_modal(Form& form) {
    form.load();
    if (!form.is_closed()) run_modal(form);
}

void Prompter::show(Form& form) {
    form.load();
    if (!form.is_closed()) run_modeless(form);
}

}  // namespace lumo
