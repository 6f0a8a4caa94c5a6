// The scan timer: one interval in milliseconds, switched on and off; each
// tick runs the installed handler on the program's one thread.
#pragma once

#include <functional>

namespace lumo {

class Timer {
public:
    virtual ~Timer() = default;
    // The interval must be at least 1 ms; callers refuse other values first.
    virtual void set_interval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void set_enabled(bool on) = 0;
    virtual bool enabled() const = 0;

    void set_handler(std::function<void()> on_tick) { on_tick_ = std::move(on_tick); }

protected:
    void fire() {
        if (on_tick_) on_tick_();
    }

private:
    std::function<void()> on_tick_;
};

}  // namespace lumo
