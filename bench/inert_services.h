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

namespace lumo::bench {

class SilentPrompter : public Prompter {
  public:
    Answer message(const std::string&, const std::string&, Buttons) override { return Answer::Ok; }
    std::optional<std::string> choose_file(const FileRequest&) override { return std::nullopt; }

  protected:
    void run_modal(Form& form) override { form.close(); }
    void run_modeless(Form&) override {}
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
