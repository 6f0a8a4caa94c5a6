// The sample analysis dialogs on their own: their texts, Return and Escape, and what
// "Aceptar" and a close by the frame store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/fakes.h"
#include "ui/Gros_Ind.h"
#include "ui/Ind_frm.h"
#include "ui/Num_Max.h"
#include "ui/Tempe_Form.h"
#include "workspace/workspace.h"

namespace lumo {
namespace {

using test::ScriptedPrompter;

TEST(SampleDialogs, ShowTheirTextsAndOpenEmpty) {
    // Each field the dialogs feed gets a nonzero value, so an empty box after load shows that a
    // dialog does not copy the workspace into its boxes.
    Workspace ws;
    ws.Grosor = 3;
    ws.Indice_Refraccion = 2;
    ws.Valor_Magnitud = 300;
    ws.Num_Max_Pedidos = 4;
    ScriptedPrompter prompter;
    // There is one row per dialog: the form caption expected (empty for three of them), each label
    // with its caption, and the text boxes that must open empty.
    struct Case {
        std::unique_ptr<Form> form;
        std::string caption;
        std::vector<std::pair<std::string, std::string>> labels;  // label, caption
        std::vector<std::string> boxes;
    };
    Case cases[] = {
        {std::make_unique<Num_Max>(ws, prompter),
         "",
         {{"Label1", "Número de máximos a acumular:"}},
         {"Text_Num_Max"}},
        {std::make_unique<Ind_frm>(ws, prompter),
         "Indice de refracción",
         {{"Label1", "Indice de refracción:"}},
         {"Text_Indice"}},
        {std::make_unique<Gros_Ind>(ws, prompter),
         "",
         {{"Label1", "Grosor de la muestra (en micras):"},
          {"Label2", "Indice de refracción del material:"}},
         {"Text_Gros", "Text_Ind"}},
        {std::make_unique<Tempe_Form>(ws, prompter),
         "",
         {{"Label1", "Valor de la magnitud que varía (Temperatura, Intensidad, etc) :"}},
         {"Text_Tempe"}},
    };
    // Each form is loaded before its controls are read. Every dialog must have a single button:
    // Command1, captioned Aceptar, taken by Return, and no Command2.
    for (auto& c : cases) {
        Form& f = *c.form;
        f.load();
        EXPECT_EQ(f.caption, c.caption) << f.name();
        for (const auto& [name, text] : c.labels) EXPECT_EQ(f.control(name).caption, text);
        for (const auto& box : c.boxes) EXPECT_EQ(f.control(box).text, "") << box;
        EXPECT_EQ(f.control("Command1").caption, "Aceptar") << f.name();
        EXPECT_EQ(f.default_button, "Command1") << f.name();
        EXPECT_EQ(f.find("Command2"), nullptr) << f.name();
    }
    // cases[2] is Gros_Ind, the only dialog whose font is checked: MS Sans Serif, size 12, with
    // the third field true.
    EXPECT_EQ(cases[2].form->font, (Font{"MS Sans Serif", 12, true}));
}

TEST(NumMax, ReturnAcceptsAndEscapeClosesWithoutStoring) {
    Workspace ws;
    // These preset values must survive Escape and be replaced by Return.
    ws.Num_Max_Pedidos = 5;
    ws.Indice_Acumula = 3;
    ScriptedPrompter prompter;
    {
        // The first dialog lives in its own block, so it is destroyed before the second is made on
        // the same workspace.
        Num_Max f(ws, prompter);
        f.load();
        f.type("Text_Num_Max", "7");
        f.press_escape();
        EXPECT_TRUE(f.is_closed());
        EXPECT_EQ(ws.Num_Max_Pedidos, 5);
        EXPECT_EQ(ws.Indice_Acumula, 3);
    }
    Num_Max f(ws, prompter);
    f.load();
    // The typed 3.5 is stored as the whole number 4. Accepting also sets Indice_Acumula back from
    // 3 to 1.
    f.type("Text_Num_Max", "3.5");
    f.press_return();
    EXPECT_TRUE(f.is_closed());
    EXPECT_EQ(ws.Num_Max_Pedidos, 4);
    EXPECT_EQ(ws.Indice_Acumula, 1);
}

TEST(GrosInd, AcceptStoresBothValuesFromTheStartOfTheText) {
    Workspace ws;
    ScriptedPrompter prompter;
    Gros_Ind f(ws, prompter);
    f.load();
    // The value is read from the start of the text, so "12.5 um" gives 12.5 and the unit is
    // ignored. Grosor is compared as a float, Indice_Refraccion as a double.
    f.type("Text_Gros", "12.5 um");
    f.type("Text_Ind", "3.4");
    f.press_return();
    EXPECT_TRUE(f.is_closed());
    EXPECT_EQ(ws.Grosor, 12.5f);
    EXPECT_EQ(ws.Indice_Refraccion, 3.4);
}

TEST(GrosInd, FrameCloseOrAnOverflowChangesNeither) {
    // Runs twice on fresh workspaces. Once the dialog is closed by the frame after valid texts.
    // Once a thickness of 1e39 is accepted, which lies beyond the float range of Grosor.
    for (const bool frame : {true, false}) {
        Workspace ws;
        ws.Grosor = 2.835f;
        ws.Indice_Refraccion = 3.5;
        ScriptedPrompter prompter;
        Gros_Ind f(ws, prompter);
        f.load();
        f.type("Text_Gros", frame ? "12.5" : "1e39");
        f.type("Text_Ind", "3.4");
        if (frame) {
            f.request_close();
            EXPECT_TRUE(f.is_closed());
        } else {
            // The overflow brings up error 6 and keeps the dialog open. Indice_Refraccion is not
            // stored either, although 3.4 is valid, so the two values are stored together or not
            // at all.
            prompter.expect_message("MENSAJE DE ERROR", "Error  6: Desbordamiento");
            f.click("Command1");
            prompter.verify();
            EXPECT_FALSE(f.is_closed());  // the user can correct the box
        }
        EXPECT_EQ(ws.Grosor, 2.835f) << frame;
        EXPECT_EQ(ws.Indice_Refraccion, 3.5) << frame;
    }
}

TEST(TempeForm, AcceptStoresTheValueAndTheFrameKeepsThePreviousOne) {
    Workspace ws;
    ws.Valor_Magnitud = 300;
    ScriptedPrompter prompter;
    {
        Tempe_Form f(ws, prompter);
        f.load();
        f.type("Text_Tempe", "250");
        // Closing by the frame after typing 250 must leave the earlier 300.
        f.request_close();
        EXPECT_EQ(ws.Valor_Magnitud, 300);
    }
    {
        Tempe_Form f(ws, prompter);
        f.load();
        // "77.3 K" is read up to the unit and stored as the float 77.3.
        f.type("Text_Tempe", "77.3 K");
        f.press_return();
        EXPECT_TRUE(f.is_closed());
        EXPECT_EQ(ws.Valor_Magnitud, 77.3f);
    }
    Tempe_Form f(ws, prompter);
    f.load();
    f.type("Text_Tempe", "");
    f.click("Command1");
    EXPECT_EQ(ws.Valor_Magnitud, 0);  // nothing typed: 0
}

}  // namespace
}  // namespace lumo
