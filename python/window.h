// The main window Lumo without a screen, as the module drives it: the program's own window,
// on a platform whose user is a script. Modal forms are played by the actions queued for
// them in order (a form with none queued is closed as shown), every message box is recorded
// and answered OK (Yes to a question), file dialogs give the path queued, the timer ticks
// when the script asks and moves a steady clock of its own to each tick's time, so that the
// simulated monochromator sweeps the scan's range exactly as on the laboratory's computer.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/samples.h"
#include "acquisition/simulated_monochromator.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "ui/Lumo.h"
#include "workspace/workspace.h"

namespace lumo::python {

class ScriptClock : public Clock {
  public:
    double now = 0;  // s
    std::string short_date() const override { return "01/01/2000"; }
    std::string time_of_day() const override { return "00:00:00"; }
    double seconds() const override { return now; }
};

// Ticks on request: each tick first moves the clock to its due time (never back).
class ScriptTimer : public Timer {
  public:
    explicit ScriptTimer(ScriptClock& clock) : clock_(clock) {}
    void set_interval(int ms) override;
    int interval() const override { return interval_; }
    void set_enabled(bool on) override;
    bool enabled() const override { return enabled_; }
    void start_schedule(double period_ms) override;
    bool tick();  // the next tick, only while the timer is on

  private:
    void restart(double period_ms, int first);
    ScriptClock& clock_;
    int interval_ = 50;
    double period_ = 50;
    bool enabled_ = false;
    double start_ = 0;
    long done_ = 0;
    int first_ = 1;
    double next_due_ = 0;
};

class ScriptPrompter : public Prompter {
  public:
    std::deque<std::function<void(Form&)>> forms;
    std::optional<std::string> file;  // the path the next file dialog gives
    std::vector<std::pair<std::string, std::string>> messages;  // title, text

    Answer message(const std::string& title, const std::string& text, Buttons buttons) override;
    std::optional<std::string> choose_file(const FileRequest& request) override;

  protected:
    void run_modal(Form& form) override;
    void run_modeless(Form&) override {}
};

class NoClipboard : public Clipboard {
  public:
    void set_text(const std::string& t) override { text_ = t; }
    std::string text() const override { return text_; }

  private:
    std::string text_;
};

class NoPrinter : public Printer {
  public:
    PrintResult print_form(const Form&) override { return {"sin impresora", {}}; }
    PrintResult print_lines(const LinePage&) override { return {"sin impresora", {}}; }
    PrintResult export_form(const Form&, const std::string&) override {
        return {"sin impresora", {}};
    }
};

class NoApplication : public Application {
  public:
    void quit() override {}
};

struct HeadlessWindow {
    // The simulated instruments look at `sample` (nullptr: "lineas" from the seed) with the
    // noise of `seed`, through the simulated monochromator.
    HeadlessWindow(std::shared_ptr<const Sample> sample, std::uint32_t seed);
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // Chooses a menu item; false when it cannot be chosen.
    bool menu(const std::string& name) { return lumo.choose_menu(name); }
    // The text of every message box shown since the last call, titled "TITLE: text".
    std::vector<std::string> take_messages();

    std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
    Workspace& ws = *workspace;
    ScriptPrompter prompter;
    ScriptClock clock;
    ScriptTimer timer{clock};
    NoClipboard clipboard;
    NoPrinter printer;
    NoApplication app;
    Platform platform{prompter, timer, clock, clipboard, printer, app};
    SimulatedHpib hpib;
    SimulatedCardDriver card;
    Lumo lumo;
    SimulatedMonochromator monochromator{clock, ws, lumo.scan_state(), timer};
};

}  // namespace lumo::python
