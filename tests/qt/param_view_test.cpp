// The password box of Param seen through the Qt view: every key moves into
// the collected password at once, so the box never shows what was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "qt/form_view.h"
#include "qt/qt_platform.h"
#include "support/temp_folder.h"
#include "ui/Param.h"
#include "workspace/password.h"
#include "workspace/workspace.h"

namespace lumo::qt {
namespace {

TEST(ParamView, TypedKeysNeverStayInTheBoxAndTheRightPasswordWritesTheFile) {
    const auto folder = test::scratch_folder();
    Settings settings;
    settings.ini_path = (folder / "lumo.ini").string();
    settings.password_path = (folder / "lumo.password").string();
    // The stored hash is of the same "vadu" that the loop below types, so clicking Command1
    // afterwards offers the right password.
    write_password_hash(settings.password_path, "vadu", least_password_cost());

    auto ws = std::make_unique<Workspace>();
    // This 7 is the first line that the ini file must hold at the end, ahead of two zeros.
    ws->Tiempo_Fijo = 7;
    QtPrompter prompter;
    Param param(*ws, prompter, settings);
    param.load();
    FormView view(param);
    view.show();
    auto* box = qobject_cast<QLineEdit*>(view.widget_for("Text1"));
    ASSERT_NE(box, nullptr);
    // Each key is checked on its own: the box must already be empty after every single key, not
    // only once typing ends.
    for (char key : std::string("vadu")) {
        QTest::keyClick(box, key);
        EXPECT_EQ(box->text(), QString()) << "after " << key;
    }
    // The click with the collected password closes Param and writes the ini file; no typed text
    // ever reached the box.
    qobject_cast<QPushButton*>(view.widget_for("Command1"))->click();
    EXPECT_TRUE(param.is_closed());
    // Read in binary so the "\r\n" line ends are compared byte for byte as written.
    std::ifstream in(settings.ini_path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "7\r\n0\r\n0\r\n");
}

}  // namespace
}  // namespace lumo::qt
