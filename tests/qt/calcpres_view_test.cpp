// The pressure window in the form view: it opens beside the main window, the pressure box
// tells its handler when the user moves into it (and not when its window comes back to the
// front), and the scale menu shows its check mark.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "qt/form_view.h"
#include "support/main_window.h"
#include "ui/Calcpres.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

TEST(CalcpresView, PressureBoxComputesWhenTheUserMovesIntoIt) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres* c = w.lumo.calcpres();
    ASSERT_NE(c, nullptr);
    FormView view(*c);
    view.show();
    QApplication::processEvents();
    EXPECT_FALSE(view.widget_for("Text_Neon")->isVisible());
    auto* rubi = qobject_cast<QLineEdit*>(view.widget_for("Text_Rubi"));
    auto* presion = qobject_cast<QLineEdit*>(view.widget_for("Text_Presion"));
    ASSERT_NE(rubi, nullptr);
    ASSERT_NE(presion, nullptr);
    QTest::keyClicks(rubi, "690");
    EXPECT_EQ(c->control("Text_Rubi").text, "690");

    // The window coming back to the front is not the user's move.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(presion, &back);
    EXPECT_EQ(c->control("Text_Presion").text, "");
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(presion, &tab);
    EXPECT_EQ(c->control("Text_Presion").text, "-117.6055");
    EXPECT_EQ(presion->text(), QStringLiteral("-117.6055"));
}

TEST(CalcpresView, ScaleMenuShowsTheScaleInForce) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres* c = w.lumo.calcpres();
    ASSERT_NE(c, nullptr);
    FormView view(*c);
    view.show();
    QApplication::processEvents();
    QAction* lab = view.action_for("Escala_Laboratorio");
    QAction* mao = view.action_for("Escala_Mao");
    ASSERT_NE(lab, nullptr);
    ASSERT_NE(mao, nullptr);
    EXPECT_TRUE(lab->isCheckable());
    EXPECT_TRUE(lab->isChecked());
    EXPECT_FALSE(mao->isChecked());
    mao->trigger();
    EXPECT_TRUE(mao->isChecked());
    EXPECT_FALSE(lab->isChecked());
    EXPECT_EQ(c->control("Lab_Escala").caption,
              "Mao et al. 1986; λ0 = 694.38 nm; sin corrección de temperatura");
}

// The pressure window opens beside the main window's plot: its top where the plot begins,
// under the main window's menus and toolbar, whole on the screen.
TEST(CalcpresView, OpensBesideThePlotUnderTheMenus) {
    MainWindow w;
    FormView main(w.lumo);
    main.move(0, 0);
    main.resize(1000, 700);
    main.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres* c = w.lumo.calcpres();
    ASSERT_NE(c, nullptr);
    FormView view(*c);
    view.show();
    QApplication::processEvents();
    QWidget* plot = main.widget_for("Graf_Espectro");
    const QRect p(plot->mapToGlobal(QPoint(0, 0)), plot->size());
    const QRect bar(main.menu_bar()->mapToGlobal(QPoint(0, 0)), main.menu_bar()->size());
    EXPECT_GE(view.frameGeometry().top(), bar.bottom()) << "under the menus";
    EXPECT_EQ(view.frameGeometry().top(), p.top());
    EXPECT_GT(view.frameGeometry().left(), p.left()) << "clear of the left column";
    EXPECT_TRUE(view.screen()->availableGeometry().contains(view.frameGeometry()));
}

}  // namespace
}  // namespace lumo::qt
