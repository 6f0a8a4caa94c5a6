// The status line of a form, rendered as a status bar along the bottom of its
// window, under everything the form places in twips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStatusBar>

#include "qt/form_view.h"
#include "support/main_window.h"

namespace lumo::qt {
namespace {

TEST(FormViewStatusBar, ShowsTheStatusLineAlongTheBottom) {
    test::MainWindow w;
    FormView view(w.lumo);
    view.resize(1280, 800);
    view.show();
    QApplication::processEvents();
    auto* bar = qobject_cast<QStatusBar*>(view.widget_for("Barra_Estado"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->currentMessage(), QString());
    // Docked at the bottom, the full width, short: the plot keeps the rest.
    EXPECT_EQ(bar->geometry().bottom(), view.height() - 1);
    EXPECT_EQ(bar->width(), view.width());
    EXPECT_LT(bar->height(), 60);
    EXPECT_LE(view.widget_for("Graf_Espectro")->mapTo(&view, QPoint(0, 0)).y() +
                  view.widget_for("Graf_Espectro")->height(),
              bar->geometry().top());

    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    w.prompter().expect_message("  ", "Pulsar el botón para iniciar el barrido");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    EXPECT_EQ(w.timer().ticks(123), 123);
    FormView::sync_all();
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Punto 123 de 500 · 24 % · quedan 27 s"));
}

}  // namespace
}  // namespace lumo::qt
