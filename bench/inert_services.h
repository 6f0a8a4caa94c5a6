// Platform services that do nothing, for benchmarks that run the main window
// without a user: a prompter that answers at once and shows nothing, a fixed
// clock, and a clipboard, printer and application that ignore what they are
// asked.
#pragma once

#include <optional>
#include <string>

#include "platform/form.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/timer.h"

namespace lumo::bench {

// Answers every message at once (Yes to a question) and closes every form.
class SilentPrompter : public Prompter {
  public:
    Answer message(const std::string&, const std::string&, Buttons buttons) override {
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::optional<std::string> choose_file(const FileRequest&) override { return std::nullopt; }

  protected:
    void run_modal(Form& form) override { form.close(); }
    void run_modeless(Form&) override {}
};

// A scan timer that ticks only when the benchmark says so.
class StepTimer : public Timer {
  public:
    void set_interval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void set_enabled(bool on) override { enabled_ = on; }
    bool enabled() const override { return enabled_; }
    void start_schedule(double) override { enabled_ = true; }
    void tick() { fire(); }

  private:
    int interval_ = 50;
    bool enabled_ = false;
};

class NoClock : public Clock {
  public:
    std::string short_date() const override { return "14/05/2024"; }
    std::string time_of_day() const override { return "10:05:09"; }
    double seconds() const override { return 0; }
};

class NoClipboard : public Clipboard {
  public:
    void set_text(const std::string&) override {}
    std::string text() const override { return {}; }
};

class NoPrinter : public Printer {
  public:
    PrintResult print_form(const Form&) override { return {}; }
    PrintResult print_lines(const LinePage&) override { return {}; }
    PrintResult export_form(const Form&, const std::string&) override { return {}; }
};

class NoApplication : public Application {
  public:
    void quit() override {}
};

}  // namespace lumo::bench
