// Read-out boxes keep a number's exponent: a text too wide for its box is shown with fewer
// mantissa digits and its exponent whole, the whole text as the tooltip; the form keeps it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <cmath>
#include <string>

#include "qt/form_view.h"
#include "support/main_window.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

TEST(ReadoutView, ATooWideNumberKeepsItsExponent) {
    struct Case {
        const char* text;
        const char* exponent;  // what the shown text must end with
    };
    const Case cases[] = {
        {" 2.567114E-07", "E-07"}, {" 2.456412E+38", "E+38"}, {"-1.234567E-15", "E-15"}};
    MainWindow w;
    FormView view(w.lumo);
    view.resize(view.sizeHint().expandedTo(QSize(648, 500)));
    view.show();
    QApplication::processEvents();
    auto* punty = qobject_cast<QLineEdit*>(view.widget_for("PuntY"));
    ASSERT_NE(punty, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        w.lumo.control("PuntY").text = c.text;
        view.sync();
        const QString shown = punty->text();
        // The box at its design size has room for about eight characters, not thirteen.
        ASSERT_NE(shown.toStdString(), c.text);
        EXPECT_TRUE(shown.endsWith(QString::fromLatin1(c.exponent))) << shown.toStdString();
        EXPECT_EQ(shown.left(1), QString::fromLatin1(c.text).left(1));  // blank or sign
        EXPECT_EQ(punty->toolTip(), QString::fromLatin1(c.text));
        EXPECT_EQ(w.lumo.control("PuntY").text, c.text);  // the form keeps the whole text
        // The shown number is the stored one rounded to the digits it keeps: within half a
        // unit of its last mantissa digit.
        const qsizetype e = shown.indexOf(QLatin1Char('E'));
        const qsizetype point = shown.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : static_cast<int>(e - point - 1);
        const int exponent = shown.mid(e + 1).toInt();
        const double stored = QString::fromLatin1(c.text).toDouble();
        EXPECT_LE(std::abs(shown.toDouble() - stored),
                  0.5 * std::pow(10.0, exponent - decimals) * (1 + 1e-9));
    }
    // A text that fits is shown as it is, with no tooltip.
    w.lumo.control("PuntY").text = " 5";
    view.sync();
    EXPECT_EQ(punty->text(), QStringLiteral(" 5"));
    EXPECT_TRUE(punty->toolTip().isEmpty());
    // Widened, the box shows more of the number, and the whole of it when there is room.
    w.lumo.control("PuntY").text = " 2.567114E-07";
    view.sync();
    const QString narrow = punty->text();
    punty->resize(punty->width() * 4, punty->height());
    EXPECT_EQ(punty->text(), QStringLiteral(" 2.567114E-07"));
    EXPECT_GT(punty->text().size(), narrow.size());
}

TEST(ReadoutView, TheBoxWithTheFocusShowsTheWholeText) {
    MainWindow w;
    FormView view(w.lumo);
    view.resize(648, 500);
    view.show();
    QApplication::setActiveWindow(&view);
    QApplication::processEvents();
    auto* punty = qobject_cast<QLineEdit*>(view.widget_for("PuntY"));
    w.lumo.control("PuntY").text = " 2.567114E-07";
    view.sync();
    ASSERT_NE(punty->text(), QStringLiteral(" 2.567114E-07"));
    punty->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(punty->text(), QStringLiteral(" 2.567114E-07"));
    view.setFocus();
    QApplication::processEvents();
    EXPECT_NE(punty->text(), QStringLiteral(" 2.567114E-07"));
}

// A read-out too narrow for a number without exponent rounds its decimals to the room there
// is: " 694.2578" never reads " 694.257"; an exponent form keeps four significant digits.
TEST(ReadoutView, ANumberIsRoundedToTheRoomNeverCut) {
    MainWindow w;
    FormView view(w.lumo);
    view.resize(648, 500);
    view.show();
    QApplication::processEvents();
    auto* puntx = qobject_cast<QLineEdit*>(view.widget_for("PuntX"));
    ASSERT_NE(puntx, nullptr);
    w.lumo.control("PuntX").text = " 694.2578";
    view.sync();
    const QFontMetrics m = puntx->fontMetrics();
    // Narrowed until the whole text no longer fits: each width shows a rounding of the number.
    for (int chars = 8; chars >= 6; --chars) {
        puntx->resize(m.horizontalAdvance(QString(chars, QLatin1Char('8'))) + 12, puntx->height());
        QApplication::processEvents();
        const QString shown = puntx->text();
        SCOPED_TRACE(shown.toStdString());
        const qsizetype point = shown.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : static_cast<int>(shown.size() - point - 1);
        EXPECT_LE(std::abs(shown.toDouble() - 694.2578), 0.5 * std::pow(10.0, -decimals) + 1e-9);
        EXPECT_NE(shown, QStringLiteral(" 694.257"));
    }
    // Four significant digits at least, whatever the box.
    w.lumo.control("PuntY").text = " 2.179876E-07";
    view.sync();
    auto* punty = qobject_cast<QLineEdit*>(view.widget_for("PuntY"));
    punty->resize(20, punty->height());
    QApplication::processEvents();
    EXPECT_EQ(punty->text(), QStringLiteral(" 2.180E-07"));
}

}  // namespace
}  // namespace lumo::qt
