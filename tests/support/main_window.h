// A started main window on fake platform services, for tests of the forms:
// the workspace, the fakes and the window Lumo after its Load.
#pragma once

#include <memory>
#include <string>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace lumo::test {

// The settings of a window in a test: a configuration file not yet written, in a fresh folder
// of the running test (the pressure window writes its settings there), and the scan journal
// in `journal_dir` (none when empty).
inline Settings journal_settings(std::string journal_dir) {
    Settings s;
    s.ini_path = (scratch_folder() / "lumo.ini").string();
    s.password_path = s.ini_path + ".password";
    s.journal_dir = std::move(journal_dir);
    return s;
}

struct MainWindow {
    // `ini_path` is the configuration file read at start; by default a lumo.ini not yet
    // written, in a fresh folder of the running test (the pressure window writes its settings
    // there).
    explicit MainWindow(std::string ini_path = "");

    std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
    Workspace& ws = *workspace;
    FakePlatform fake;
    // The simulated instruments the window talks to, with their call logs and
    // failure injection.
    SimulatedHpib hpib;
    SimulatedCardDriver card;
    Lumo lumo;

    ScriptedPrompter& prompter() { return fake.prompter; }
    ManualTimer& timer() { return fake.timer; }
    // Where the instruments' work runs: at once unless a test holds it back.
    FakeWorker& worker() { return fake.worker; }
    CardState& card_state() { return lumo.card_state(); }
    ScanState& scan_state() { return lumo.scan_state(); }
    Surface& canvas() { return lumo.Graf_Espectro(); }
};

// Puts a spectrum of n points, all of one value, on screen with the range lon1..lon2, its
// axis numbers printed and its dots drawn.
inline void show_spectrum(MainWindow& w, double n, double lon1, double lon2, float value) {
    w.ws.Num_Puntos = n;
    w.ws.Lon1 = lon1;
    w.ws.Lon2 = lon2;
    for (int i = 1; i <= n; ++i) w.ws.Espectro(i) = value;
    w.lumo.Cls();
    w.lumo.Graf_Espectro_Paint();
    w.lumo.Dibujar_Ejes();
    w.lumo.choose_menu("Menu_Dibujar");
}

}  // namespace lumo::test
