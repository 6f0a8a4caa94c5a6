// Fakes of the platform for tests: a scripted prompter that plays a queue of
// expected interactions, a manual timer, a fixed clock, an in-memory
// clipboard, a recording printer and an application that records quitting.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/form.h"
#include "platform/platform.h"
#include "platform/worker.h"

namespace lumo::test {

// Plays expected interactions in order. An interaction that was not expected,
// or one that was expected and never came (checked by verify() and by the
// destructor), fails the test.
class ScriptedPrompter : public Prompter {
  public:
    ~ScriptedPrompter() override;

    // A message box with this title and text (exactly), answered with `answer`.
    ScriptedPrompter& expect_message(std::string title, std::string text,
                                     Answer answer = Answer::Ok);
    // The same, with what happens while the box is open (the user takes a second to close
    // it: the test moves the clock).
    ScriptedPrompter& expect_message(std::string title, std::string text, Answer answer,
                                     std::function<void()> meanwhile);
    // A file dialog; `result` is the chosen path, or nothing for Cancel. The
    // request is kept in file_requests for the test to check.
    ScriptedPrompter& expect_file(std::optional<std::string> result);
    // A modal form with this name; `act` plays the user's part and must close it.
    ScriptedPrompter& expect_form(std::string name, std::function<void(Form&)> act);

    // Everything that was shown, in order: "message TITLE: TEXT", "file TITLE",
    // "form NAME".
    const std::vector<std::string>& log() const { return log_; }
    const std::vector<FileRequest>& file_requests() const { return file_requests_; }
    std::vector<Form*> modeless_forms;

    void verify();
    bool done() const { return steps_.empty(); }

    Answer message(const std::string& title, const std::string& text, Buttons buttons) override;
    std::optional<std::string> choose_file(const FileRequest& request) override;

  protected:
    void run_modal(Form& form) override;
    void run_modeless(Form& form) override;

  private:
    enum class Kind { Message, File, Form };
    struct Step {
        Kind kind;
        std::string title, text;
        Answer answer = Answer::Ok;
        std::optional<std::string> file;
        std::function<void(Form&)> act;
        std::function<void()> meanwhile;
    };
    std::optional<Step> next(Kind kind, const std::string& what);

    std::deque<Step> steps_;
    std::vector<std::string> log_;
    std::vector<FileRequest> file_requests_;
};

// The calendar fixed, and a steady clock that moves only when a test (or the
// manual timer) moves it.
class FixedClock : public Clock {
  public:
    std::string date = "14/05/2024";
    std::string time = "10:05:09";
    double now = 0;  // s
    std::string short_date() const override { return date; }
    std::string time_of_day() const override { return time; }
    double seconds() const override { return now; }
};

// A timer driven by hand, on the fixed clock. Each tick is due at a time: with
// set_enabled(true) one interval after the previous one (the first one interval
// after switching on), with start_schedule at its fixed time from the start.
// Running a tick first moves the clock to its due time (never back), so a
// handler that moves the clock (a user slow to close a message box) makes the
// ticks after it overdue, and they run at once, as on the real timer.
class ManualTimer : public Timer {
  public:
    explicit ManualTimer(FixedClock& clock) : clock_(clock) {}
    void set_interval(int ms) override;
    int interval() const override { return interval_; }
    void set_enabled(bool on) override;
    bool enabled() const override { return enabled_; }
    void start_schedule(double period_ms) override;
    // The period of the ticks now (interval or schedule period), ms.
    double period() const { return period_; }
    // When the next tick is due, s on the clock.
    double next_due() const { return next_due_; }

    // The next tick, delivered only while the timer is on; returns whether it ran.
    bool tick();
    // Up to n ticks; stops early when the timer goes off. Returns how many ran.
    int ticks(int n);
    // Moves the clock on by `seconds`, running every tick that falls due on the way.
    int advance(double seconds);

  private:
    // Tick k (k = 0, 1 ...) of the present run is due at start_ + (k + first) x period.
    void restart(double period_ms, int first);

    FixedClock& clock_;
    int interval_ = 50;
    double period_ = 50;
    bool enabled_ = false;
    double start_ = 0;
    long done_ = 0;
    int first_ = 1;
    double next_due_ = 0;
};

// The Worker of the tests: by default each piece of instrument work and its answer run at
// once, when the work is posted (a tick's query is answered within the tick, as the
// scan's tests expect). hold() keeps the work back instead, as an instrument that has not
// answered yet: the test then does whatever the user would meanwhile and lets the answers
// come with finish_next() or finish_all(), in the order they were posted.
class FakeWorker : public Worker {
  public:
    void post(std::function<void()> work, std::function<void()> then) override;

    void hold() { holding_ = true; }
    // Back to answering at once; what is held stays held until finished.
    void release() { holding_ = false; }
    std::size_t pending() const { return held_.size(); }
    // Runs the first held work and delivers its answer; false when none is held.
    bool finish_next();
    // The same for all of them (and what they post meanwhile).
    int finish_all();
    // Forgets the first held work, as an instrument that never answers.
    bool drop_next();
    // How many pieces of work were posted.
    int posted() const { return posted_; }

  private:
    bool holding_ = false;
    int posted_ = 0;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> held_;
};

class MemoryClipboard : public Clipboard {
  public:
    std::string contents;
    void set_text(const std::string& text) override { contents = text; }
    std::string text() const override { return contents; }
};

class RecordingPrinter : public Printer {
  public:
    std::vector<std::string> printed;                           // names of the forms printed
    std::vector<LinePage> pages;                                // pages of lines printed
    std::vector<std::pair<std::string, std::string>> exported;  // form name, path
    // The next prints and exports fail with this reason while it is not empty.
    std::string fail_with;
    PrintResult print_form(const Form& form) override;
    PrintResult print_lines(const LinePage& page) override;
    PrintResult export_form(const Form& form, const std::string& path) override;
};

class RecordingApplication : public Application {
  public:
    bool quitted = false;
    void quit() override { quitted = true; }
};

// One bundle of fakes and the Platform that refers to them.
struct FakePlatform {
    ScriptedPrompter prompter;
    FixedClock clock;
    ManualTimer timer{clock};
    MemoryClipboard clipboard;
    RecordingPrinter printer;
    RecordingApplication app;
    Platform platform{prompter, timer, clock, clipboard, printer, app};
    FakeWorker worker;  // for the instruments (acquisition/instruments.h)
};

}  // namespace lumo::test
