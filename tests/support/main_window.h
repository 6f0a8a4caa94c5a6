// A started main window on fake platform services, for tests of the forms:
// the workspace, the fakes and the window Lumo after its Load.
#pragma once

#include <memory>
#include <string>

#include "support/fakes.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace lumo::test {

struct MainWindow {
    // `ini_path` is the configuration file read at start (missing by default).
    explicit MainWindow(std::string ini_path = "/nonexistent/lumo-test/lumo.ini");

    std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
    Workspace& ws = *workspace;
    FakePlatform fake;
    Lumo lumo;

    ScriptedPrompter& prompter() { return fake.prompter; }
    ManualTimer& timer() { return fake.timer; }
    Surface& canvas() { return lumo.Graf_Espectro(); }
};

}  // namespace lumo::test
