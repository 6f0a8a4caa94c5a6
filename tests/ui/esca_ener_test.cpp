// "Cambiar escala de energías": limits that leave no width are refused with an AVISO while
// the dialog stays open, and nothing changes; any other pair is taken as typed.
#include <gtest/gtest.h>

#include <string>

#include "support/main_window.h"
#include "ui/EscaEner.h"

namespace lumo {
namespace {

using test::MainWindow;

TEST(EscaEner, RefusesLimitsWithoutWidthAndStaysOpen) {
    struct Case {
        const char* inf;
        const char* sup;
        bool refused;
        double ene_inf, ene_sup;  // the limits afterwards
    };
    // Before: 1.5 to 3 eV.
    const Case cases[] = {
        {"", "", true, 1.5, 3},           // Return on the empty dialog
        {"2", "2", true, 1.5, 3},         // equal numbers
        {"2", "2.0E0", true, 1.5, 3},     // equal however written
        {"abc", "0", true, 1.5, 3},       // no number reads as 0
        {"1.2", "2.8", false, 1.2, 2.8},  // a sound pair
        {"3", "1", false, 3, 1},          // swapped: taken, the plot is mirrored
        {"", "2", false, 0, 2},           // one box empty: 0 is a limit like any other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inf) + " / " + c.sup);
        MainWindow w;
        w.ws.Ene_Inf = 1.5;
        w.ws.Ene_Sup = 3;
        EscaEner dialog(w.ws, w.prompter());
        dialog.load();
        ASSERT_TRUE(dialog.type("Text1", c.inf) || std::string(c.inf).empty());
        ASSERT_TRUE(dialog.type("Text2", c.sup));
        if (c.refused) w.prompter().expect_message("AVISO", kLimitesIguales);
        EXPECT_TRUE(dialog.press_return());  // Return presses Aceptar
        w.prompter().verify();
        EXPECT_EQ(dialog.is_closed(), !c.refused);
        EXPECT_DOUBLE_EQ(w.ws.Ene_Inf, c.ene_inf);
        EXPECT_DOUBLE_EQ(w.ws.Ene_Sup, c.ene_sup);
        if (c.refused) {
            // What was typed is still there to be mended.
            EXPECT_EQ(dialog.control("Text1").text, c.inf);
            EXPECT_EQ(dialog.control("Text2").text, c.sup);
        }
    }
}

}  // namespace
}  // namespace lumo
