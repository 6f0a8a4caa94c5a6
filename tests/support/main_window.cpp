/*
 * Builds a test main window whose settings point at a scratch configuration file, then runs the
 * window's load step.
 */
#include "support/main_window.h"

#include "support/temp_folder.h"

namespace lumo::test {

namespace {
Settings test_settings(std::string ini_path) {
    Settings s;
    // An empty path picks a fresh lumo.ini in the test's scratch folder; the password file always
    // sits beside the ini.
    s.ini_path = ini_path.empty() ? (scratch_folder() / "lumo.ini").string() : std::move(ini_path);
    s.password_path = s.ini_path + ".password";
    return s;
}
}  // namespace

MainWindow::MainWindow(std::string ini_path)
    : lumo(*workspace, fake.platform, Instruments{hpib, card, &fake.worker},
           test_settings(std::move(ini_path))) {
    lumo.load();
}

}  // namespace lumo::test
