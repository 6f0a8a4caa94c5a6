// Worker: where the program's instrument input and output run, so that the window
// never waits for an instrument.
//
// post(work, then) runs `work` off the window's thread and afterwards `then` on the
// window's thread, between the user's events. Pieces of work run one after another in
// the order they were posted, and their `then`s follow in the same order, so the
// answers of an instrument come back in the order of its queries. `work` must touch
// nothing that the window's thread uses meanwhile; it hands its result to `then`
// through what both capture.
//
// The Qt shell runs the work on a thread of its own and delivers each `then` through
// its event loop (qt/qt_worker.h). InlineWorker runs both at once on the caller's
// thread: the program's default where no worker is given, and what the fakes of the
// tests do unless a test holds the work back (tests/support/fakes.h).
#pragma once

#include <functional>

namespace lumo {

class Worker {
  public:
    virtual ~Worker() = default;
    virtual void post(std::function<void()> work, std::function<void()> then) = 0;
};

class InlineWorker final : public Worker {
  public:
    void post(std::function<void()> work, std::function<void()> then) override {
        if (work) work();
        if (then) then();
    }
};

}  // namespace lumo
