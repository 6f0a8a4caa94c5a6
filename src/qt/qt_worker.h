// The Worker of the Qt shell (platform/worker.h): the instruments' input and output
// run on a thread of their own, one piece after another, and each answer reaches the
// window's thread through its event loop, as an event of its own between the user's
// events, after which the windows are brought up to date.
//
// The thread lives as long as the worker. Destroying the worker waits for the piece of
// work that is running (each is bounded in time by the instrument layers) and drops
// what was not started and the answers not yet delivered.
#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/worker.h"

namespace lumo::qt {

class QtWorker : public QObject, public Worker {
  public:
    QtWorker();
    ~QtWorker() override;
    QtWorker(const QtWorker&) = delete;
    QtWorker& operator=(const QtWorker&) = delete;

    void post(std::function<void()> work, std::function<void()> then) override;
    // What the destructor does, at a moment of the caller's choosing (before the things the
    // work reads go away); nothing is taken afterwards. Idempotent.
    void shut_down();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lumo::qt
