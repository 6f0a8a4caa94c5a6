// A main window whose HP-IB library is the one a test gives (a Prologix-type adapter
// talking to the adapter emulator, or the simulated bus itself), with a simulated
// monochromator that sweeps the scan's range on the fake clock, and its scan journal in
// a folder of the test's (none: no journal). The adapter emulator plays the laboratory's
// instruments from a simulated bus behind it, on loopback or on a pseudo-terminal pair.
#pragma once

#include <memory>
#include <string>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/prologix_hpib.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/simulated_monochromator.h"
#include "support/fakes.h"
#include "support/main_window.h"
#include "support/prologix_emulator.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace lumo::test {

struct AdapterWindow {
    explicit AdapterWindow(HpibLibrary& hpib, std::string journal_dir = {})
        : lumo(*workspace, fake.platform, Instruments{hpib, card, &fake.worker},
               journal_settings(std::move(journal_dir))) {
        lumo.load();
    }
    std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
    Workspace& ws = *workspace;
    FakePlatform fake;
    SimulatedCardDriver card;
    Lumo lumo;
    SimulatedMonochromator monochromator{fake.clock, ws, lumo.scan_state(), fake.timer};

    std::string status() const { return lumo.control("Barra_Estado").caption; }
};

// The adapter's options for tests: a read timeout of 50 ms and a margin of 50 ms, so a
// silent instrument costs 0.1 s a reading; a clear waits 150 ms for a late answer (up to
// 300 ms in all), so that a test machine slowed down by its load or the sanitizers still
// sees a late answer come within it.
inline PrologixHpib::Options test_adapter_options(PrologixTarget target) {
    PrologixHpib::Options options;
    options.target = std::move(target);
    options.read_timeout_ms = 50;
    options.reply_margin_ms = 50;
    options.drain_quiet_ms = 150;
    options.drain_limit_ms = 300;
    return options;
}

inline PrologixTarget loopback(int port) {
    PrologixTarget t;
    t.host = "127.0.0.1";
    t.port = port;
    return t;
}

// The emulator on its simulated bus, and the library connected to it.
struct Adapter {
    explicit Adapter(bool serial = false) : emulator(bus) {
        PrologixTarget target;
        if (serial) {
            target.serial = true;
            target.device = emulator.open_pty();
        } else {
            target = loopback(emulator.listen_tcp());
        }
        hpib = std::make_unique<PrologixHpib>(test_adapter_options(target));
        EXPECT_FALSE(hpib->connect());
    }
    SimulatedHpib bus;
    PrologixEmulator emulator;
    std::unique_ptr<PrologixHpib> hpib;
};

}  // namespace lumo::test
