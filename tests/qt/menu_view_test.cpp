// Menus in the view: the entry's letter underlined (the caption's text unchanged), the
// shortcuts on their actions, F10 opening the first menu, and check marks that follow the
// choice.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <string>

#include "qt/form_view.h"
#include "support/main_window.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

// What the user reads: the text without the marks of the underlined letter.
QString read(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

TEST(MenuView, CaptionsReadAsDeclaredWithTheirLetterUnderlined) {
    struct Case {
        MenuItem item;
        const char* text;  // as Qt gets it
    };
    auto with = [](const char* caption, char letter) {
        MenuItem m = item("M", caption);
        m.mnemonic = letter;
        return m;
    };
    const Case cases[] = {
        {with("Fichero", 'F'), "&Fichero"},
        {with("Salir", 'a'), "S&alir"},
        {with("Gráfica", 'r'), "G&ráfica"},
        {with("Cálculo", 'l'), "Cá&lculo"},  // after an accented letter
        {with("R & D", 'D'), "R && &D"},     // a caption's own "&" stays one
        {with("Sin letra", 0), "Sin letra"},
        {with("Otra", 'z'), "Otra"},  // a letter not in the caption: none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu_text(c.item), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(read(menu_text(c.item)), QString::fromStdString(c.item.caption));
    }
}

TEST(MenuView, TheMainWindowsMenusAnswerTheKeyboard) {
    MainWindow w;
    FormView view(w.lumo);
    view.resize(1280, 800);
    view.show();
    QApplication::setActiveWindow(&view);
    QApplication::processEvents();
    QStringList bar;
    for (QAction* a : view.menu_bar()->actions()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&Fichero", "&Edición", "&Detección", "&Barrido", "&Gráfica",
                                "&Registros", "&Muestra", "&Cálculo", "C&alibración"}));
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"Menu_Fichero_Cargar", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Menu_Fichero_Salvar", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Imprimir_Impresora", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Menu_Fichero_Salir", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"Menu_Lanzar", QKeySequence(Qt::Key_F5)},
        {"Menu_Deshacer", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"Menu_Rehacer", QKeySequence(Qt::CTRL | Qt::Key_Y)},
    };
    for (const auto& [name, keys] : shortcuts)
        EXPECT_EQ(view.action_for(name)->shortcut(), keys) << name;
    // A second key for an item, not shown beside its caption.
    EXPECT_EQ(view.action_for("Menu_Rehacer")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));

    // F10 opens the first menu.
    QTest::keyClick(&view, Qt::Key_F10);
    QApplication::processEvents();
    ASSERT_NE(view.menu_bar()->activeAction(), nullptr);
    EXPECT_EQ(view.menu_bar()->activeAction()->text(), QStringLiteral("&Fichero"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(view.menu_bar(), Qt::Key_Escape);
    QApplication::processEvents();

    // F5 runs Lanzar, as the menu does: here it says that no detector was chosen.
    w.prompter().expect_message(
        "AVISO", "No se ha elegido ningún detector. Elija uno en Detección > Tarjeta.");
    QTest::keyClick(&view, Qt::Key_F5);
    QApplication::processEvents();
    w.prompter().verify();
}

TEST(MenuView, TheDetectorInUseShowsACheckMark) {
    MainWindow w;
    FormView view(w.lumo);
    const char* const items[] = {"Tarjeta_HPIB", "HPIB_LCK", "Tarjeta_PCL", "Prueba"};
    for (const char* name : items) {
        EXPECT_TRUE(view.action_for(name)->isCheckable()) << name;
        EXPECT_FALSE(view.action_for(name)->isChecked()) << name;
    }
    view.action_for("HPIB_LCK")->trigger();
    for (const char* name : items)
        EXPECT_EQ(view.action_for(name)->isChecked(), std::string(name) == "HPIB_LCK") << name;
    view.action_for("Prueba")->trigger();
    for (const char* name : items)
        EXPECT_EQ(view.action_for(name)->isChecked(), std::string(name) == "Prueba") << name;
    // Items that stand for no choice have none.
    EXPECT_FALSE(view.action_for("Menu_Lanzar")->isCheckable());
}

}  // namespace
}  // namespace lumo::qt
