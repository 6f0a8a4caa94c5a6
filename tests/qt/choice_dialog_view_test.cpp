// Dialogs of choices and boxes as a keyboard user meets them: a dialog of options opens with
// the keyboard on the option in force and the arrows choose; a box filled by the program shows
// the start of its text, even when it opens selected for typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "energy/background.h"
#include "qt/form_view.h"
#include "shown_view.h"
#include "support/main_window.h"
#include "ui/AlphaMax.h"
#include "ui/Fondopic.h"
#include "ui/Formapic.h"
#include "ui/TipoLumo.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

TEST(ChoiceDialogView, TheOptionInForceHasTheKeyboardAndTheArrowsChoose) {
    struct Case {
        const char* dialog;
        const char* focused;  // the option that opens with the keyboard
        std::function<std::unique_ptr<Form>(MainWindow&)> make;
    };
    const Case cases[] = {
        {"Fondopic (Fondo lineal chosen last)", "Option3",
         [](MainWindow&) { return std::make_unique<Fondopic>(Background::Linear); }},
        {"Formapic (no shape yet)", "Option1",
         [](MainWindow& w) { return std::make_unique<Formapic>(w.ws); }},
        {"TipoLumo", nullptr, [](MainWindow& w) { return std::make_unique<TipoLumo>(w.ws); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        MainWindow w;
        std::unique_ptr<Form> dialog = c.make(w);
        dialog->load();
        FormView view(*dialog);
        show_and_activate(view);
        auto* first = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        ASSERT_NE(first, nullptr) << "an option has the keyboard";
        if (c.focused) {
            EXPECT_EQ(first, view.widget_for(c.focused));
        }
        const std::string before = first->objectName().toStdString();
        // Down chooses the next option at once; Up comes back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        auto* next = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, first);
        EXPECT_TRUE(dialog->control(next->objectName().toStdString()).value);
        EXPECT_FALSE(dialog->control(before).value);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), first);
        EXPECT_TRUE(dialog->control(before).value);
    }
}

// AlphaMax opens with its first box selected for typing, and shows its number from the start.
TEST(ChoiceDialogView, AlphaMaxShowsTheStartOfItsNumbers) {
    MainWindow w;
    w.ws.Alfa_Max = 34835.8023272643;
    w.ws.Ener_Min = 1.77142857142857;
    w.ws.Ener_Max = 2.5;
    AlphaMax dialog(w.ws, w.prompter());
    dialog.load();
    FormView view(dialog);
    show_and_activate(view);
    auto* box = qobject_cast<QLineEdit*>(view.widget_for("Text_AlfaMax"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_EQ(box->cursorPosition(), 0) << "the start of the number is shown";
    QTest::keyClicks(box, "200");
    EXPECT_EQ(dialog.control("Text_AlfaMax").text, "200");
}

}  // namespace
}  // namespace lumo::qt
