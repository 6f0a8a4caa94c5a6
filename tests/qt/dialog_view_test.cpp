// Dialogs as a keyboard user meets them: the keyboard is in the first box with its text
// selected, so typing replaces it, and Return accepts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qt/form_view.h"
#include "qt/qt_platform.h"
#include "shown_view.h"
#include "support/display.h"
#include "support/main_window.h"
#include "ui/Condicio.h"
#include "ui/EscaEner.h"
#include "ui/Gros_Ind.h"
#include "ui/Lumo_ene.h"
#include "ui/NPuntos.h"
#include "ui/Num_Max.h"
#include "ui/Rotulo.h"
#include "ui/Tempe_Form.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

// Every case goes through the same steps, and each gets a fresh MainWindow so no workspace state
// carries from one dialog to the next.
TEST(DialogView, OpensWithTheFirstBoxSelectedSoTypingReplacesIt) {
    struct Case {
        const char* dialog;
        const char* first_box;
        std::function<std::unique_ptr<Form>(MainWindow&)> make;
    };
    const Case cases[] = {
        {"Condicio", "Text_Dura",
         [](MainWindow& w) {
             // Condicio is given a duration before it is built, so its first box has a value to
             // show and to be replaced.
             w.ws.Duracion = 100;
             return std::make_unique<Condicio>(w.ws, w.prompter(), w.timer());
         }},
        {"NPuntos", "Text1",
         [](MainWindow& w) { return std::make_unique<NPuntos>(w.ws, w.prompter(), w.timer()); }},
        {"EscaEner", "Text1",
         [](MainWindow& w) { return std::make_unique<EscaEner>(w.ws, w.prompter()); }},
        {"Rotulo", "Text1", [](MainWindow&) { return std::make_unique<Rotulo>(); }},
        {"Num_Max", "Text_Num_Max",
         [](MainWindow& w) { return std::make_unique<Num_Max>(w.ws, w.prompter()); }},
        {"Gros_Ind", "Text_Gros",
         [](MainWindow& w) { return std::make_unique<Gros_Ind>(w.ws, w.prompter()); }},
        {"Tempe_Form", "Text_Tempe",
         [](MainWindow& w) { return std::make_unique<Tempe_Form>(w.ws, w.prompter()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        MainWindow w;
        std::unique_ptr<Form> dialog = c.make(w);
        dialog->load();
        FormView view(*dialog);
        show_and_activate(view);
        auto* box = qobject_cast<QLineEdit*>(view.widget_for(c.first_box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), box);
        // The selected text equals the whole text only when all of the box is selected; an empty
        // box passes trivially.
        EXPECT_EQ(box->selectedText(), box->text());
        QTest::keyClicks(QApplication::focusWidget(), "7");
        // A text of just "7" shows that the key replaced the selection; without the selection the
        // old text would keep its characters beside the 7.
        EXPECT_EQ(dialog->control(c.first_box).text, "7");
    }
}

// "Imprimir" in the energy window asks for the plot's title: typed at once and confirmed with
// Return, it is printed with the page.
TEST(DialogView, ATitleTypedAndConfirmedWithReturnIsPrinted) {
    MainWindow w;
    w.ws.Lon1 = 690;
    w.ws.Lon2 = 700;
    w.ws.Num_Puntos = 100;
    for (int i = 1; i <= 100; ++i) w.ws.Espectro(i) = 1;
    // A real QtPrompter makes the title request a real modal dialog, while the printer and the
    // rest come from the fakes so the print can be checked.
    QtPrompter prompter;
    Platform platform{prompter,         w.fake.timer,   w.fake.clock,
                      w.fake.clipboard, w.fake.printer, w.fake.app};
    Lumo_ene ene(w.ws, platform);
    ene.load();
    bool typed = false;
    // choose_menu blocks inside the modal dialog, so the typing is queued on a zero timer and runs
    // in the modal's event loop, polling up to 100 times 10 ms for the dialog to appear.
    QTimer::singleShot(0, [&] {
        for (int i = 0; !QApplication::activeModalWidget() && i < 100; ++i) QTest::qWait(10);
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* focus = modal ? modal->focusWidget() : nullptr;
        // Closing the modal before FAIL lets choose_menu return instead of hanging; FAIL only
        // leaves the lambda.
        if (!qobject_cast<QLineEdit*>(focus)) {
            if (modal) modal->close();
            FAIL() << "the dialog opened without the keyboard in its box";
        }
        QTest::keyClicks(focus, QStringLiteral("Rubi a 5 GPa"));
        QTest::keyClick(focus, Qt::Key_Return);
        // typed stays false if the lambda failed or never ran, which the check after choose_menu
        // catches.
        typed = true;
    });
    ASSERT_TRUE(ene.choose_menu("Lumo_Ener_Imprimir"));
    EXPECT_TRUE(typed);
    EXPECT_EQ(w.fake.printer.printed, std::vector<std::string>{"Lumo_ene"});
    // The confirmed title must be among the texts drawn on the energy canvas.
    const auto titles = test::text_strings(ene.Graf_Energia());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Rubi a 5 GPa"), titles.end());
}

TEST(DialogView, EscaEnerRefusesEqualLimitsAndStaysOpen) {
    MainWindow w;
    w.ws.Ene_Inf = 1.5;
    w.ws.Ene_Sup = 3;
    EscaEner dialog(w.ws, w.prompter());
    dialog.load();
    FormView view(dialog);
    show_and_activate(view);
    // The expected warning is registered before Return is pressed, so verify can tell if it was
    // never shown.
    w.prompter().expect_message("AVISO", kLimitesIguales);
    // With both boxes empty the limits count as equal, so the dialog refuses Return.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // both boxes empty
    w.prompter().verify();
    EXPECT_FALSE(dialog.is_closed());
    EXPECT_TRUE(view.isVisible());
    // The refused limits leave the workspace's energy range as it was.
    EXPECT_EQ(w.ws.Ene_Inf, 1.5);
    EXPECT_EQ(w.ws.Ene_Sup, 3);
}

}  // namespace
}  // namespace lumo::qt
