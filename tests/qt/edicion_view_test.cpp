// "Edición" in the Qt view: the items' captions follow the history, and Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z pressed in the main window walk it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "qt/form_view.h"
#include "support/main_window.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

// Removes the & mnemonic markers so a caption compares as the user reads it.
QString shown(QAction* a) { return a->text().remove(QLatin1Char('&')); }

TEST(EdicionView, TheKeysWalkTheHistoryAndTheItemsNameTheChange) {
    MainWindow w;
    test::show_spectrum(w, 500, 400, 800, 1);
    // The odd points become 3 while the even ones keep 1, so smoothing moves point 2 and undo has
    // a visible change to restore.
    for (int i = 1; i <= 500; i += 2) w.ws.Espectro(i) = 3;
    FormView view(w.lumo);
    view.resize(1280, 800);
    view.show();
    // The window is made active so the key shortcuts reach its actions.
    QApplication::setActiveWindow(&view);
    QApplication::processEvents();
    QAction* undo = view.action_for("Menu_Deshacer");
    QAction* redo = view.action_for("Menu_Rehacer");
    EXPECT_EQ(shown(undo), QStringLiteral("Deshacer"));
    EXPECT_FALSE(undo->isEnabled());

    view.action_for("Menu_Suavizar")->trigger();
    QApplication::processEvents();
    const float smoothed = w.ws.Espectro(2);
    EXPECT_EQ(shown(undo), QStringLiteral("Deshacer Suavizar"));
    EXPECT_TRUE(undo->isEnabled());

    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w.ws.Espectro(2), 1);
    EXPECT_EQ(shown(redo), QStringLiteral("Rehacer Suavizar"));
    EXPECT_FALSE(undo->isEnabled());
    // Ctrl+Shift+Z redoes, bringing back the smoothed value.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(w.ws.Espectro(2), smoothed);
    // Ctrl+Y is a second redo key; after it the history has nothing left to redo, so Rehacer is
    // disabled.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w.ws.Espectro(2), smoothed);
    EXPECT_FALSE(redo->isEnabled());
}

}  // namespace
}  // namespace lumo::qt
