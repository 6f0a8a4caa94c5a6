// The energy window on inert platform services, for benchmarks: a user who closes every
// dialog at once (as "Cancelar" does) and a spectrum of 5000 points over 400-800 nm.
#pragma once

#include <memory>

#include "inert_services.h"
#include "platform/platform.h"
#include "test_spectra.h"
#include "ui/Lumo_ene.h"
#include "workspace/workspace.h"

namespace lumo::bench {

// A smooth band with some noise, on a baseline of 1.
inline std::unique_ptr<Workspace> spectrum_5000() { return band_spectrum_5000(1); }

// The window opened on `ws`, with its services. The window asks a Yes/No question only
// after a refinement, which no benchmark runs through it, and has no use for the scan timer.
struct EnergyWindowBench {
    explicit EnergyWindowBench(Workspace& ws) : window(ws, platform) { window.load(); }
    SilentPrompter prompter;
    StepTimer timer;
    NoClock clock;
    NoClipboard clipboard;
    NoPrinter printer;
    NoApplication app;
    Platform platform{prompter, timer, clock, clipboard, printer, app};
    Lumo_ene window;
};

}  // namespace lumo::bench
