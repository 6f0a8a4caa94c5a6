// The view as a keyboard user meets it: no box holds the focus when a window
// opens, a text the program writes is shown from its start, Return and Escape
// press a dialog's buttons, and Qt's own dialogs speak Spanish.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "qt/form_view.h"
#include "qt/qt_platform.h"
#include "shown_view.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "ui/Condicio.h"

namespace lumo::qt {
namespace {

using test::MainWindow;

// Once the main window is shown and activated, neither point box holds the focus, and no line edit
// is the application's focus widget.
TEST(KeyboardView, NoBoxHasTheFocusAfterStartUp) {
    MainWindow w;
    FormView view(w.lumo);
    view.resize(1280, 800);
    show_and_activate(view);
    for (const char* box : {"PuntX", "PuntY"}) EXPECT_FALSE(view.widget_for(box)->hasFocus());
    // qobject_cast gives null both when nothing has the focus and when a widget that is not a line
    // edit has it, so either case passes.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST(KeyboardView, ATextTheProgramWritesIsShownFromItsStart) {
    MainWindow w;
    FormView view(w.lumo);
    view.resize(1280, 800);
    show_and_activate(view);
    auto* punty = qobject_cast<QLineEdit*>(view.widget_for("PuntY"));
    ASSERT_NE(punty, nullptr);
    // Even a box that holds the focus shows the beginning of a text too wide for it.
    punty->setFocus();
    w.lumo.control("PuntY").text = " 1.088877123456789";
    // The sync copies the form's text into the widget. A cursor at position 0 keeps the left end
    // of the text in view even though the box has the focus.
    view.sync();
    EXPECT_EQ(punty->text(), QStringLiteral(" 1.088877123456789"));
    EXPECT_EQ(punty->cursorPosition(), 0);
}

TEST(KeyboardView, ToolbarButtonsSayWhichCommandTheyRun) {
    MainWindow w;
    FormView view(w.lumo);
    const std::pair<const char*, const char*> tips[] = {{"SSCommand2", "Salvar"},
                                                        {"SSCommand1", "Cargar"},
                                                        {"SSCommand3", "Condiciones"},
                                                        {"SSCommand4", "Lanzar"},
                                                        {"SSCommand5", "Detener"}};
    // Each toolbar button's tooltip names the command it runs, compared as UTF-8 text.
    for (const auto& [button, tip] : tips)
        EXPECT_EQ(view.widget_for(button)->toolTip(), QString::fromUtf8(tip)) << button;
}

TEST(KeyboardView, ReturnAndEscapeInCondicioPressAceptarAndCancelar) {
    // Both keys run against a fresh window and dialog, so neither case sees what the other stored.
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "Return" : "Escape");
        MainWindow w;
        w.ws.Num_Puntos = 500;
        Condicio dialog(w.ws, w.prompter(), w.timer());
        dialog.load();
        FormView view(dialog);
        show_and_activate(view);
        auto* dura = qobject_cast<QLineEdit*>(view.widget_for("Text_Dura"));
        ASSERT_NE(dura, nullptr);
        dura->setFocus();
        // Selecting all first makes the typed "110" replace the box's old contents rather than add
        // to them.
        dura->selectAll();
        QTest::keyClicks(dura, "110");
        QTest::keyClick(dura, accept ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_TRUE(dialog.is_closed());
        // Return stores the typed 110 and sets the clock interval to 200. Escape leaves both at
        // their starting zero.
        EXPECT_EQ(w.ws.Duracion, accept ? 110 : 0);
        EXPECT_EQ(w.ws.Intervalo_Reloj, accept ? 200 : 0);
    }
}

TEST(KeyboardView, TheDefaultButtonIsShownAsSuch) {
    MainWindow w;
    Condicio dialog(w.ws, w.prompter(), w.timer());
    dialog.load();
    FormView view(dialog);
    // Command1 is the default button, which lets Return press it from any box; Command2 is not.
    EXPECT_TRUE(qobject_cast<QPushButton*>(view.widget_for("Command1"))->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(view.widget_for("Command2"))->isDefault());
}

TEST(KeyboardView, AnEmptyCaptionGivesAnEmptyTitle) {
    Form f("NPuntos");
    f.caption = "";
    FormView view(f);
    // Trimming means a title of only blanks also counts as empty.
    EXPECT_EQ(view.windowTitle().trimmed(), QString());
}

// Runs `act` on the modal dialog Qt shows next, once it is up.
void when_shown(std::function<void(QWidget*)> act) {
    // The zero-delay timer runs once the event loop turns, which happens inside the modal dialog
    // that the following call opens. It polls up to 100 times at 10 ms for that dialog, about one
    // second. An ASSERT here leaves only the lambda.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        for (int i = 0; !modal && i < 100; ++i) {
            QTest::qWait(10);
            modal = QApplication::activeModalWidget();
        }
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

class SaveDialog : public testing::Test {
  protected:
    // Each test gets its own temporary folder, kept in folder_ for the expected paths.
    void SetUp() override { folder_ = temp_.folder(); }

    // The save dialog of a spectrum, the given filter entry chosen, `name` typed.
    std::optional<std::string> save_as(const std::string& name, int filter_entry,
                                       QString* accept_text = nullptr) {
        when_shown([&, name, filter_entry](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            // filter_entry counts from 1 over the request's label|pattern pairs, so entry 2 is
            // "Ficheros de datos(*.ASC)".
            dialog->selectNameFilter(dialog->nameFilters().at(filter_entry - 1));
            // The signal is emitted by hand so that code reacting to the user's choice of filter
            // sees the programmatic choice too.
            emit dialog->filterSelected(dialog->nameFilters().at(filter_entry - 1));
            if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
                // The accept text is read from the Save button if the box has one, otherwise from
                // its first button.
                if (accept_text)
                    *accept_text = box->button(QDialogButtonBox::Save)
                                       ? box->button(QDialogButtonBox::Save)->text()
                                       : box->buttons().first()->text();
            }
            // The folder is set before the file, so the bare name is taken inside the test folder.
            dialog->setDirectory(QString::fromStdString(folder_.string()));
            dialog->selectFile(QString::fromStdString(name));
            // Calls accept as if the user pressed the dialog's accept button.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QtPrompter prompter;
        FileRequest r =
            file_request(true, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC");
        return prompter.choose_file(r);
    }

    lumo::test::TempFolder temp_;

    std::filesystem::path folder_;
};

TEST_F(SaveDialog, ItsButtonsReadInSpanish) {
    QString accept_text;
    save_as("espectro", 2, &accept_text);
    EXPECT_TRUE(accept_text.contains(QStringLiteral("Guardar"))) << accept_text.toStdString();
}

TEST_F(SaveDialog, ANameWithoutExtensionGetsTheChosenFiltersOne) {
    // With filter 2, "espectro" gains ".ASC". "otro.asc" already ends in the extension in another
    // case and is kept. Filter 1, "*.*", adds nothing.
    EXPECT_EQ(save_as("espectro", 2), (folder_ / "espectro.ASC").string());
    EXPECT_EQ(save_as("otro.asc", 2), (folder_ / "otro.asc").string());
    EXPECT_EQ(save_as("sin_extension", 1), (folder_ / "sin_extension").string());
}

TEST(SpanishDialogs, YesAndNoReadSiAndNo) {
    QString yes, no;
    when_shown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        yes = box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&'));
        no = box->button(QMessageBox::No)->text().remove(QLatin1Char('&'));
        // Clicking No closes the box, so message must return Answer::No; the ampersands are
        // stripped from both captions before comparing.
        box->button(QMessageBox::No)->click();
    });
    QtPrompter prompter;
    EXPECT_EQ(prompter.message("AVISO", "¿Seguir?", Buttons::YesNo), Answer::No);
    EXPECT_EQ(yes, QStringLiteral("Sí"));
    EXPECT_EQ(no, QStringLiteral("No"));
}

}  // namespace
}  // namespace lumo::qt
