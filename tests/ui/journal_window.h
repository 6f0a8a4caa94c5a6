// The main window as the program starts it, for the tests of the scan journal and
// the simulated samples: its scan journal in a folder the test gives (a temporary
// one), and the simulated instruments looking at a sample through the simulated
// monochromator, which sweeps the scan's range on the fake clock.
#pragma once

#include <memory>
#include <string>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/samples.h"
#include "acquisition/simulated_monochromator.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace lumo::test {

inline Settings journal_settings(std::string journal_dir) {
    Settings s;
    s.ini_path = (scratch_folder() / "lumo.ini").string();  // not yet written
    s.password_path = s.ini_path + ".password";
    s.journal_dir = std::move(journal_dir);
    return s;
}

inline SimulatedCardDriver::Options card_options(std::shared_ptr<const Sample> sample) {
    SimulatedCardDriver::Options options;
    options.sample = std::move(sample);
    return options;
}

struct JournalWindow {
    // `sample`: nullptr for "lineas" from seed 1.
    explicit JournalWindow(std::string journal_dir, std::shared_ptr<const Sample> sample = nullptr,
                           bool load = true)
        : hpib(SimulatedHpib::Options{.seed = 1, .sample = sample}),
          card(card_options(sample)),
          lumo(*workspace, fake.platform, Instruments{hpib, card},
               journal_settings(std::move(journal_dir))) {
        hpib.set_monochromator(&monochromator);
        card.set_monochromator(&monochromator);
        if (load) lumo.load();
    }

    std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
    Workspace& ws = *workspace;
    FakePlatform fake;
    SimulatedHpib hpib;
    SimulatedCardDriver card;
    Lumo lumo;
    SimulatedMonochromator monochromator{fake.clock, ws, lumo.scan_state(), fake.timer};

    ScriptedPrompter& prompter() { return fake.prompter; }
    ManualTimer& timer() { return fake.timer; }
    std::string status() const { return lumo.control("Barra_Estado").caption; }
};

}  // namespace lumo::test
