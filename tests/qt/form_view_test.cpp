// The generic form view: it renders a form's declaration, forwards the
// user's events to the form, and replays the canvas at the widget's size.
#include "qt/form_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "qt/qt_platform.h"
#include "support/display.h"
#include "support/main_window.h"

namespace lumo::qt {
namespace {

using test::dots;
using test::MainWindow;

QStringList menu_titles(QMenuBar* bar) {
    QStringList titles;
    // As the user reads them: without the mark of the underlined letter.
    for (QAction* a : bar->actions()) titles << a->text().remove(QLatin1Char('&'));
    return titles;
}

TEST(FormView, RendersTheMainWindowDeclaration) {
    MainWindow w;
    FormView view(w.lumo);
    view.resize(1280, 800);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Adquisición de espectros"));
    ASSERT_NE(view.menu_bar(), nullptr);
    EXPECT_EQ(menu_titles(view.menu_bar()),
              (QStringList{"Fichero", "Edición", "Detección", "Barrido", "Gráfica", "Registros",
                           "Muestra", "Cálculo", "Calibración"}));
    ASSERT_NE(view.action_for("Menu_Intensificar"), nullptr);
    EXPECT_EQ(view.action_for("Menu_Intensificar")->text().remove(QLatin1Char('&')),
              QStringLiteral("Intensificar el trazo"));
    EXPECT_EQ(view.action_for("Restablecer_Escala")->text().remove(QLatin1Char('&')),
              QStringLiteral("Restablecer  escala eje X"));
    for (const char* hidden :
         {"Bot_Acumula", "Bot_Izquierda", "Bot_Derecha", "Bot_Rubi", "Bot_Neon"}) {
        QWidget* b = view.widget_for(hidden);
        ASSERT_NE(b, nullptr) << hidden;
        EXPECT_FALSE(b->isVisible()) << hidden;
        EXPECT_EQ(qobject_cast<QPushButton*>(b)->text(),
                  QString::fromStdString(w.lumo.control(hidden).caption));
    }
    EXPECT_TRUE(view.widget_for("PuntX")->isVisible());
    EXPECT_NE(qobject_cast<QToolButton*>(view.widget_for("SSCommand4")), nullptr);
}

TEST(FormView, ForwardsMenuChoicesAndMouseDowns) {
    MainWindow w;
    for (int i = 1; i <= 500; ++i) w.ws.Espectro(i) = 5;
    FormView view(w.lumo);
    view.resize(1280, 800);
    view.show();
    QApplication::processEvents();

    view.action_for("Menu_Dibujar")->trigger();
    EXPECT_EQ(dots(w.canvas()).size(), 500u);

    QWidget* canvas = view.widget_for("Graf_Espectro");
    ASSERT_NE(canvas, nullptr);
    // A click in the middle of the canvas reads half the range and half the height.
    QTest::mouseClick(canvas, Qt::LeftButton, {},
                      QPoint(canvas->width() / 2, canvas->height() / 2));
    auto* puntx = qobject_cast<QLineEdit*>(view.widget_for("PuntX"));
    auto* punty = qobject_cast<QLineEdit*>(view.widget_for("PuntY"));
    ASSERT_NE(puntx, nullptr);
    EXPECT_EQ(w.lumo.control("PuntX").text, puntx->text().toStdString());
    EXPECT_NEAR(puntx->text().toDouble(), 250, 1);
    EXPECT_NEAR(punty->text().toDouble(), 5, 0.05);
}

TEST(FormView, TypingReachesTheFormAndDisabledItemsStayDisabled) {
    MainWindow w;
    FormView view(w.lumo);
    view.show();
    auto* puntx = qobject_cast<QLineEdit*>(view.widget_for("PuntX"));
    QTest::keyClicks(puntx, "632.8");
    EXPECT_EQ(w.lumo.control("PuntX").text, "632.8");
    w.lumo.menu_item("Menu_Dibujar").enabled = false;
    view.sync();
    EXPECT_FALSE(view.action_for("Menu_Dibujar")->isEnabled());
}

TEST(CanvasWidget, ShowsTheLightBlueCanvasWithWhiteTicks) {
    MainWindow w;
    FormView view(w.lumo);
    view.resize(1280, 800);
    view.show();
    QApplication::processEvents();
    QWidget* canvas = view.widget_for("Graf_Espectro");
    const QImage image = canvas->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(0, 0, 255));
    // The first bottom tick: x = 100 of 500, from the bottom edge up.
    const int x = static_cast<int>(image.width() * 100.0 / 500.0);
    const int y = image.height() - 2;
    bool white = false;
    for (int dx = -1; dx <= 1; ++dx)
        white = white || QColor(image.pixel(x + dx, y)) == QColor(255, 255, 255);
    EXPECT_TRUE(white) << "no white tick near column " << x;
}

TEST(FormView, ClosingTheMainWindowGoesThroughTheGuard) {
    MainWindow w;
    w.ws.Estado_Salvado = 1;
    w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command1"); });
    FormView view(w.lumo);
    view.show();
    EXPECT_FALSE(view.close());
    EXPECT_FALSE(w.lumo.is_closed());
    EXPECT_FALSE(w.fake.app.quitted);
}

}  // namespace
}  // namespace lumo::qt

namespace lumo::qt {
namespace {

// A scan tick comes from the timer, not from a user event: what it changes
// must still reach the screen at once.
TEST(QtTimerTicks, BringTheOpenViewsInStep) {
    test::MainWindow w;
    FormView view(w.lumo);
    view.show();
    QApplication::processEvents();
    auto* puntx = qobject_cast<QLineEdit*>(view.widget_for("PuntX"));
    ASSERT_NE(puntx, nullptr);
    QtTimer timer;
    int ticks = 0;
    timer.set_handler([&] {
        ++ticks;
        w.lumo.control("PuntX").text = " 632.8";
        timer.set_enabled(false);
    });
    timer.set_interval(1);
    timer.set_enabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 10000);
    EXPECT_EQ(puntx->text(), QStringLiteral(" 632.8"));
}

// A widget that notes its paints in a shared log.
class LoggingWidget : public QWidget {
  public:
    explicit LoggingWidget(std::vector<std::string>& log) : log_(log) {}

  protected:
    void paintEvent(QPaintEvent*) override { log_.push_back("paint"); }

  private:
    std::vector<std::string>& log_;
};

// Point 1 of a scan is due the moment its schedule starts: its tick runs before a repaint
// that was already waiting (the window's, after the start message closed), not behind it. A
// schedule stopped, or started again, before its tick 0 ran gives no stray tick.
TEST(QtTimerTicks, TickZeroRunsBeforeAWaitingRepaint) {
    std::vector<std::string> log;
    LoggingWidget widget(log);
    widget.resize(400, 300);
    widget.show();
    QApplication::processEvents();
    QtTimer timer;
    timer.set_handler([&] { log.push_back("tick"); });

    log.clear();
    widget.update();
    timer.start_schedule(60000);
    QApplication::processEvents();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "tick");
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 1);

    log.clear();
    timer.start_schedule(60000);
    timer.set_enabled(false);
    QApplication::processEvents();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 0);

    log.clear();
    timer.start_schedule(60000);
    timer.start_schedule(60000);
    QApplication::processEvents();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 1);
    timer.set_enabled(false);
}

}  // namespace
}  // namespace lumo::qt
