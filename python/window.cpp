#include "window.h"

#include <utility>

namespace lumo::python {

namespace {
SimulatedCardDriver::Options card_options(std::shared_ptr<const Sample> sample) {
    SimulatedCardDriver::Options options;
    options.sample = std::move(sample);
    return options;
}
}  // namespace

void ScriptTimer::restart(double period_ms, int first) {
    period_ = period_ms;
    start_ = clock_.now;
    done_ = 0;
    first_ = first;
    next_due_ = start_ + first_ * (period_ / 1000.0);
}

void ScriptTimer::set_interval(int ms) {
    interval_ = ms;
    if (enabled_) restart(ms, 1);
}

void ScriptTimer::set_enabled(bool on) {
    if (on && !enabled_) restart(interval_, 1);
    enabled_ = on;
}

void ScriptTimer::start_schedule(double period_ms) {
    enabled_ = true;
    restart(period_ms, 0);
}

bool ScriptTimer::tick() {
    if (!enabled_) return false;
    if (clock_.now < next_due_) clock_.now = next_due_;
    ++done_;
    next_due_ = start_ + static_cast<double>(done_ + first_) * (period_ / 1000.0);
    fire();
    return true;
}

Answer ScriptPrompter::message(const std::string& title, const std::string& text, Buttons buttons) {
    messages.emplace_back(title, text);
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

std::optional<std::string> ScriptPrompter::choose_file(const FileRequest&) {
    std::optional<std::string> path = std::move(file);
    file.reset();
    return path;
}

void ScriptPrompter::run_modal(Form& form) {
    if (!forms.empty()) {
        const std::function<void(Form&)> act = std::move(forms.front());
        forms.pop_front();
        act(form);
    }
    if (!form.is_closed()) form.close();
}

HeadlessWindow::HeadlessWindow(std::shared_ptr<const Sample> sample, std::uint32_t seed)
    : hpib(SimulatedHpib::Options{.seed = seed, .sample = sample}),
      card(card_options(sample)),
      lumo(ws, platform, Instruments{hpib, card}, Settings{}) {
    hpib.set_monochromator(&monochromator);
    card.set_monochromator(&monochromator);
    lumo.load();
}

std::vector<std::string> HeadlessWindow::take_messages() {
    std::vector<std::string> out;
    for (const auto& [title, text] : prompter.messages) out.push_back(title + ": " + text);
    prompter.messages.clear();
    return out;
}

}  // namespace lumo::python
