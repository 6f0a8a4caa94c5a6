/*
 * Tests how Comprobar_Salvado acts on Estado_Salvado. A saved state allows the operation without
 * calling the dialog callback. An unsaved state calls it, and the operation is allowed only if the
 * answer leaves the state saved. Any other value refuses without asking.
 */
#include "workspace/guard.h"

#include <gtest/gtest.h>

#include <memory>

namespace lumo {
namespace {

TEST(ComprobarSalvado, TransitionsOfTheUnsavedState) {
    struct Case {
        const char* what;
        double before;
        double dialog_sets;  // what the user's answer in Aviso1 leaves; -1: not shown
        bool allowed;
        double after;
    };
    const Case cases[] = {
        {"saved: no question", kSaved, -1, true, kSaved},
        {"unsaved, Continuar sin salvar", kUnsaved, kSaved, true, kSaved},
        {"unsaved, Detener la operacion", kUnsaved, kUnsaved, false, kUnsaved},
        {"any other value refuses without asking", 0, -1, false, 0},
    };
    for (const auto& c : cases) {
        auto ws = std::make_unique<Workspace>();
        ws->Estado_Salvado = c.before;
        bool shown = false;
        // The lambda acts as the dialog: it records that it ran and writes the user's answer into
        // the workspace, and Comprobar_Salvado's result follows that answer.
        const bool allowed = Comprobar_Salvado(*ws, [&] {
            shown = true;
            ws->Estado_Salvado = c.dialog_sets;
        });
        EXPECT_EQ(shown, c.dialog_sets != -1) << c.what;
        EXPECT_EQ(allowed, c.allowed) << c.what;
        EXPECT_EQ(ws->Estado_Salvado, c.after) << c.what;
    }
}

}  // namespace
}  // namespace lumo
