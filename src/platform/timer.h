// The scan timer: one interval in milliseconds, switched on and off; each
// tick runs the installed handler on the program's one thread. With
// set_enabled(true) the ticks come every interval from that moment; a scan
// uses start_schedule, whose ticks keep to fixed times from its start.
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
    // Switches the timer on for a schedule of ticks: tick k (k = 0, 1, 2 ...) is due
    // k x period_ms after this call, the first at once. The period need not be a whole
    // number of milliseconds (a sweep of 400 s over 1500 points ticks every 266.67 ms):
    // each due time is counted from the start, so no rounding piles up. A tick that runs long does
    // not move the later ones: ticks that fell due meanwhile run at once, one after another, until
    // the schedule is caught up. interval() keeps what set_interval gave; set_enabled(false) ends
    // the schedule.
    virtual void start_schedule(double period_ms) = 0;

    void set_handler(std::function<void()> on_tick) { on_tick_ = std::move(on_tick); }

  protected:
    void fire() {
        if (on_tick_) on_tick_();
    }

  private:
    std::function<void()> on_tick_;
};

}  // namespace lumo
