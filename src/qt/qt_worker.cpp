#include "qt/qt_worker.h"

#include <QMetaObject>

#include "qt/form_view.h"

namespace lumo::qt {

QtWorker::QtWorker() : thread_([this] { run(); }) {}

QtWorker::~QtWorker() { shut_down(); }

void QtWorker::shut_down() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void QtWorker::post(std::function<void()> work, std::function<void()> then) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.emplace_back(std::move(work), std::move(then));
    }
    wake_.notify_one();
}

void QtWorker::run() {
    for (;;) {
        std::function<void()> work, then;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            work = std::move(queue_.front().first);
            then = std::move(queue_.front().second);
            queue_.pop_front();
        }
        try {
            if (work) work();
        } catch (...) {
            // The instrument layers report failures as statuses; whatever else escapes still
            // lets the answer come back, so that the scan never waits for it.
        }
        // This object lives on the window's thread: the answer is an event there.
        QMetaObject::invokeMethod(
            this,
            [then = std::move(then)] {
                if (then) then();
                FormView::sync_all();
            },
            Qt::QueuedConnection);
    }
}

}  // namespace lumo::qt
