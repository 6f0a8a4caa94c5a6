#include "support/main_window.h"

namespace lumo::test {

namespace {
Settings test_settings(std::string ini_path) {
    Settings s;
    s.ini_path = std::move(ini_path);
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
