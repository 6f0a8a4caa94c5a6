/*
 * Fakes for tests. ScriptedPrompter plays back a queue of expected messages, file dialogs and
 * forms in order and reports any prompt that does not match the front of the queue. ManualTimer
 * fires on a fake clock whose time moves only when the timer is ticked or advanced. FakeWorker
 * runs posted work at once, or holds it until the test finishes or drops it. RecordingPrinter
 * records what it was asked to print, or fails every call when fail_with is set.
 */
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace lumo::test {

// Checking here makes any scripted step that was never shown fail the test.
ScriptedPrompter::~ScriptedPrompter() { verify(); }

ScriptedPrompter& ScriptedPrompter::expect_message(std::string title, std::string text,
                                                   Answer answer) {
    steps_.push_back(Step{Kind::Message, std::move(title), std::move(text), answer, {}, {}, {}});
    return *this;
}

// The meanwhile action runs while the message is up, before its answer is returned.
ScriptedPrompter& ScriptedPrompter::expect_message(std::string title, std::string text,
                                                   Answer answer, std::function<void()> meanwhile) {
    expect_message(std::move(title), std::move(text), answer);
    steps_.back().meanwhile = std::move(meanwhile);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expect_file(std::optional<std::string> result) {
    steps_.push_back(Step{Kind::File, {}, {}, Answer::Ok, std::move(result), {}, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expect_form(std::string name, std::function<void(Form&)> act) {
    // The form's name is kept in the step's title field and compared with form.name() when the
    // form runs.
    steps_.push_back(Step{Kind::Form, std::move(name), {}, Answer::Ok, {}, std::move(act), {}});
    return *this;
}

void ScriptedPrompter::verify() {
    for (const auto& s : steps_) {
        const char* kind = s.kind == Kind::Message ? "message"
                           : s.kind == Kind::File  ? "file dialog"
                                                   : "form";
        ADD_FAILURE() << "expected " << kind << " never shown: " << s.title << " " << s.text;
    }
    // Clearing the steps keeps the destructor from reporting the same steps again after an
    // explicit verify.
    steps_.clear();
}

std::optional<ScriptedPrompter::Step> ScriptedPrompter::next(Kind kind, const std::string& what) {
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected " << what;
        return std::nullopt;
    }
    // The step is removed before its kind is checked, so a mismatch still moves the script on by
    // one step.
    Step s = std::move(steps_.front());
    steps_.pop_front();
    if (s.kind != kind) {
        ADD_FAILURE() << "unexpected " << what
                      << " (the script expected something else: " << s.title << " " << s.text
                      << ")";
        return std::nullopt;
    }
    return s;
}

Answer ScriptedPrompter::message(const std::string& title, const std::string& text, Buttons) {
    const std::string what = "message " + title + ": " + text;
    log_.push_back(what);
    auto s = next(Kind::Message, what);
    // An unscripted or mismatched message is answered Ok.
    if (!s) return Answer::Ok;
    EXPECT_EQ(s->title, title) << "title of the message " << text;
    EXPECT_EQ(s->text, text);
    if (s->meanwhile) s->meanwhile();
    return s->answer;
}

std::optional<std::string> ScriptedPrompter::choose_file(const FileRequest& request) {
    const std::string what = "file " + request.title;
    log_.push_back(what);
    // The request is recorded even when no step matches, and then no file is returned.
    file_requests_.push_back(request);
    auto s = next(Kind::File, what);
    if (!s) return std::nullopt;
    return s->file;
}

void ScriptedPrompter::run_modal(Form& form) {
    const std::string what = "form " + form.name();
    log_.push_back(what);
    auto s = next(Kind::Form, what);
    if (!s) {
        // An unscripted form is closed so that the modal run still ends.
        form.close();
        return;
    }
    EXPECT_EQ(s->title, form.name());
    if (s->act) s->act(form);
    // The step's action must close the form. Otherwise the test fails and the form is closed here.
    if (!form.is_closed()) {
        ADD_FAILURE() << "form " << form.name() << " still open after its script step";
        form.close();
    }
}

void ScriptedPrompter::run_modeless(Form& form) {
    log_.push_back("form " + form.name() + " (beside)");
    // Only a pointer is kept, so the form must outlive any use of modeless_forms.
    modeless_forms.push_back(&form);
}

void ManualTimer::restart(double period_ms, int first) {
    period_ = period_ms;
    start_ = clock_.now;
    done_ = 0;
    first_ = first;
    // first counts the periods before the first due time, and the period is in ms while the clock
    // is in seconds. For example, a period of 500 with first 1 at now 2.0 is due at 2.5.
    next_due_ = start_ + first_ * (period_ / 1000.0);
}

void ManualTimer::set_interval(int ms) {
    interval_ = ms;
    // Changing the interval of a running timer restarts its count from now.
    if (enabled_) restart(ms, 1);
}

void ManualTimer::set_enabled(bool on) {
    // Enabling a timer that is already running does not restart it.
    if (on && !enabled_) restart(interval_, 1);
    enabled_ = on;
}

void ManualTimer::start_schedule(double period_ms) {
    enabled_ = true;
    // With first 0 the first tick is due at once.
    restart(period_ms, 0);
}

bool ManualTimer::tick() {
    if (!enabled_) return false;
    // The clock jumps forward to the due time but never back.
    if (clock_.now < next_due_) clock_.now = next_due_;
    ++done_;
    // Each due time counted from the start, not from the tick before.
    next_due_ = start_ + (done_ + first_) * (period_ / 1000.0);
    fire();
    return true;
}

int ManualTimer::ticks(int n) {
    int ran = 0;
    while (ran < n && tick()) ++ran;
    return ran;
}

int ManualTimer::advance(double seconds) {
    const double until = clock_.now + seconds;
    int ran = 0;
    // The 1e-12 tolerance lets a due time that rounding puts just past the end still fire, and
    // enabled_ is checked again after each fire.
    while (enabled_ && next_due_ <= until + 1e-12) {
        tick();
        ++ran;
    }
    // The clock ends at the requested time even when no tick fell within it.
    if (clock_.now < until) clock_.now = until;
    return ran;
}

void FakeWorker::post(std::function<void()> work, std::function<void()> then) {
    ++posted_;
    if (holding_) {
        held_.emplace_back(std::move(work), std::move(then));
        return;
    }
    // When not holding, the work and then its continuation run at once, inside post.
    if (work) work();
    if (then) then();
}

bool FakeWorker::finish_next() {
    if (held_.empty()) return false;
    // Held work finishes in the order it was posted.
    auto [work, then] = std::move(held_.front());
    held_.pop_front();
    if (work) work();
    if (then) then();
    return true;
}

int FakeWorker::finish_all() {
    int done = 0;
    while (finish_next()) ++done;
    return done;
}

bool FakeWorker::drop_next() {
    if (held_.empty()) return false;
    // Dropping discards both the work and its continuation, so neither runs.
    held_.pop_front();
    return true;
}

PrintResult RecordingPrinter::print_form(const Form& form) {
    // A non-empty fail_with makes the call fail without recording anything.
    if (!fail_with.empty()) return PrintResult{fail_with, {}};
    printed.push_back(form.name());
    return {};
}

PrintResult RecordingPrinter::print_lines(const LinePage& page) {
    if (!fail_with.empty()) return PrintResult{fail_with, {}};
    pages.push_back(page);
    return {};
}

PrintResult RecordingPrinter::export_form(const Form& form, const std::string& path) {
    if (!fail_with.empty()) return PrintResult{fail_with, {}};
    exported.emplace_back(form.name(), path);
    return {};
}

}  // namespace lumo::test
