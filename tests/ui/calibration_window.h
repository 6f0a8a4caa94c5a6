// The main window as the program starts it for the tests of the wavelength calibration and of
// the one-click pressure: its configuration file in a fresh folder of the test's own (the
// calibration is kept beside it), the simulated HP-IB instruments looking through the
// simulated monochromator, whose drive error the test sets, at a sample the test can change
// between scans (the lamp, then the ruby in the cell).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/samples.h"
#include "acquisition/simulated_monochromator.h"
#include "scan_steps.h"
#include "support/fakes.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace lumo::test {

// Whatever sample the test puts in front of the monochromator.
class SampleHolder : public Sample {
  public:
    explicit SampleHolder(std::shared_ptr<const Sample> s) : sample_(std::move(s)) {}
    void put(std::shared_ptr<const Sample> s) { sample_ = std::move(s); }
    double light(const SweepPoint& at) const override { return sample_->light(at); }
    double reference(const SweepPoint& at) const override { return sample_->reference(at); }
    double noise(const SweepPoint& at) const override { return sample_->noise(at); }

  private:
    std::shared_ptr<const Sample> sample_;
};

inline Settings settings_in(const std::string& folder) {
    Settings s;
    s.ini_path = folder + "/lumo.ini";
    s.password_path = folder + "/lumo.password";
    return s;
}

struct CalibrationWindow {
    CalibrationWindow(const std::string& folder, std::shared_ptr<const Sample> first,
                      std::uint32_t seed = 1, DriveError drive = {}, bool load = true)
        : holder(std::make_shared<SampleHolder>(std::move(first))),
          hpib(SimulatedHpib::Options{.seed = seed, .sample = holder}),
          card(SimulatedCardDriver::Options{}),
          lumo(*workspace, fake.platform, Instruments{hpib, card}, settings_in(folder)) {
        monochromator.set_drive_error(drive);
        hpib.set_monochromator(&monochromator);
        card.set_monochromator(&monochromator);
        if (load) lumo.load();
    }

    std::shared_ptr<SampleHolder> holder;
    std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
    Workspace& ws = *workspace;
    FakePlatform fake;
    SimulatedHpib hpib;
    SimulatedCardDriver card;
    Lumo lumo;
    SimulatedMonochromator monochromator{fake.clock, ws, lumo.scan_state(), fake.timer};
    bool scanned = false;

    ScriptedPrompter& prompter() { return fake.prompter; }
    std::string status() const { return lumo.control("Barra_Estado").caption; }

    // "Número de puntos", "Condiciones" (the monochromator's readings of start and end), the
    // detector HPIB-BC, "Lanzar" (past the unsaved-spectrum guard after the first scan) and
    // the ticks to the end.
    void scan(int points, const std::string& duration, const std::string& lon1,
              const std::string& lon2) {
        set_points(lumo, prompter(), points);
        set_conditions(lumo, prompter(), duration, lon1, lon2);
        ASSERT_TRUE(lumo.choose_menu("Tarjeta_HPIB"));
        if (scanned) prompter().expect_form("Aviso1", [](Form& f) { f.click("Command2"); });
        launch(lumo, prompter());
        run_to_end(fake.timer, prompter(), points);
        scanned = true;
    }
};

}  // namespace lumo::test
