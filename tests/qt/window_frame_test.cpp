// Window frames: a message box is wide enough for its title, and the maximised main window
// restores to a normal framed window rather than one as large as the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "qt/form_view.h"
#include "qt/qt_platform.h"
#include "shown_view.h"
#include "support/main_window.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

TEST(WindowFrame, AMessageBoxIsWideEnoughForItsTitle) {
    for (const char* title : {"INFORMACION", "MENSAJE DE ERROR", "AVISO", "RESULTADO"}) {
        SCOPED_TRACE(title);
        int width = 0;
        on_next_message_box([&](QMessageBox& box) {
            width = box.width();
            box.button(QMessageBox::Ok)->click();
        });
        QtPrompter().message(title, "Ok", Buttons::Ok);
        EXPECT_GE(width, title_width(QString::fromLatin1(title)));
    }
}

TEST(WindowFrame, TheMaximisedMainWindowRestoresToANormalSize) {
    MainWindow w;
    FormView view(w.lumo);
    const QSize design = view.size();
    show_maximised(view, design);
    QApplication::processEvents();
    EXPECT_TRUE(view.isMaximized());
    const QRect screen = view.screen()->availableGeometry();
    view.showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(view.isMaximized());
    EXPECT_EQ(view.size(), normal_size(view, design));
    EXPECT_LT(view.width(), screen.width());
    EXPECT_LT(view.height(), screen.height());
    EXPECT_GE(view.width(), design.width());
    EXPECT_TRUE(screen.contains(view.geometry()));
}

}  // namespace
}  // namespace lumo::qt
