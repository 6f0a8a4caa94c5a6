// The user's steps before a scan, through the main window's menus and dialogs,
// for the tests of the scan journal and the simulated samples.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/form.h"
#include "support/fakes.h"
#include "ui/Lumo.h"

namespace lumo::test {

inline void set_points(Lumo& lumo, ScriptedPrompter& prompter, int n) {
    prompter.expect_form("NPuntos", [n](Form& f) {
        f.type("Text1", std::to_string(n));
        f.click("Command1");
    });
    ASSERT_TRUE(lumo.choose_menu("Menu_NumeroPuntos"));
}

// "Condiciones": duration (s) and range (nm), which set the timer interval.
inline void set_conditions(Lumo& lumo, ScriptedPrompter& prompter, const std::string& dura,
                           const std::string& lon1, const std::string& lon2) {
    prompter.expect_form("Condicio", [=](Form& f) {
        f.type("Text_Dura", dura);
        f.type("Text_Lon1", lon1);
        f.type("Text_Lon2", lon2);
        f.click("Command1");
    });
    ASSERT_TRUE(lumo.choose_menu("Menu_Condiciones"));
}

inline void set_double_mode(Lumo& lumo, ScriptedPrompter& prompter) {
    prompter.expect_form("TipoLumo", [](Form& f) {
        f.click("Option2");
        f.click("Command1");
    });
    ASSERT_TRUE(lumo.choose_menu("Tipo_Espectro"));
}

// "Detección" > "Tarjeta" > "PCL": the 16-channel card, channel 0, first range.
inline void choose_card(Lumo& lumo, ScriptedPrompter& prompter) {
    prompter.expect_form("frmDevSel", [](Form& f) {
        ASSERT_TRUE(f.select("lstDevice", 1));
        ASSERT_TRUE(f.click("cmdRun"));
    });
    ASSERT_TRUE(lumo.choose_menu("Tarjeta_PCL"));
}

inline void launch(Lumo& lumo, ScriptedPrompter& prompter) {
    prompter.expect_message("  ", "Pulsar el botón para iniciar el barrido");
    ASSERT_TRUE(lumo.choose_menu("Menu_Lanzar"));
}

// Runs a launched scan of n points to its end.
inline void run_to_end(ManualTimer& timer, ScriptedPrompter& prompter, int n) {
    ASSERT_EQ(timer.ticks(n - 1), n - 1);
    prompter.expect_message("INFORMACION", "Barrido terminado");
    ASSERT_TRUE(timer.tick());
    ASSERT_FALSE(timer.enabled());
}

}  // namespace lumo::test
