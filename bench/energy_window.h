// The energy window on inert platform services, for benchmarks: a user who closes every
// dialog at once (as "Cancelar" does) and a spectrum of 5000 points over 400-800 nm.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "inert_services.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "ui/Lumo_ene.h"
#include "workspace/workspace.h"

namespace lumo::bench {

class ClosingPrompter : public Prompter {
  public:
    Answer message(const std::string&, const std::string&, Buttons) override { return Answer::Ok; }
    std::optional<std::string> choose_file(const FileRequest&) override { return {}; }

  protected:
    void run_modal(Form& form) override { form.close(); }
    void run_modeless(Form&) override {}
};

class NoTimer : public Timer {
  public:
    void set_interval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void set_enabled(bool) override {}
    bool enabled() const override { return false; }
    void start_schedule(int) override {}

  private:
    int interval_ = 50;
};

// A smooth band with some noise.
inline std::unique_ptr<Workspace> spectrum_5000() {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 5000;
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    for (int i = 1; i <= 5000; ++i)
        ws->Espectro(i) = static_cast<float>(1 + 6 * std::exp(-std::pow((i - 2600) / 700.0, 2)) +
                                             .01 * std::sin(i * 12.9898));
    return ws;
}

// The window opened on `ws`, with its services.
struct EnergyWindowBench {
    explicit EnergyWindowBench(Workspace& ws) : window(ws, platform) { window.load(); }
    ClosingPrompter prompter;
    NoTimer timer;
    NoClock clock;
    NoClipboard clipboard;
    NoPrinter printer;
    NoApplication app;
    Platform platform{prompter, timer, clock, clipboard, printer, app};
    Lumo_ene window;
};

}  // namespace lumo::bench
