// The Qt shell's Worker: instrument work on a thread of its own, the answers back on the
// window's thread through its event loop, in order; and the main window going on while
// an instrument does not answer. The tests wait for the worker's thread only through the
// event loop, never by sleeping.
#include "qt/qt_worker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "support/fakes.h"
#include "ui/Lumo.h"

namespace lumo::qt {
namespace {

// Lets the event loop run until `done` or 10 s (a bound for a broken build, not a time
// the test relies on).
bool process_until(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// A gate the instrument work waits at until the test opens it.
class Gate {
  public:
    void wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        open_cv_.wait(lock, [this] { return open_; });
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        open_cv_.notify_all();
    }
    int waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable open_cv_;
    bool open_ = false;
    int waiting_ = 0;
};

TEST(QtWorker, WorkRunsOffTheWindowsThreadAndItsAnswersComeBackThroughTheEventLoopInOrder) {
    QtWorker worker;
    Gate gate;
    const std::thread::id window = std::this_thread::get_id();
    std::thread::id worked_on;
    std::vector<int> answers;
    std::vector<bool> on_window;
    worker.post(
        [&] {
            worked_on = std::this_thread::get_id();
            gate.wait();
        },
        [&] {
            answers.push_back(1);
            on_window.push_back(std::this_thread::get_id() == window);
        });
    worker.post([] {}, [&] { answers.push_back(2); });
    ASSERT_TRUE(process_until([&] { return gate.waiting() == 1; }));
    // The first piece holds the worker: the window's events go on, no answer has come.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.empty());
    gate.open();
    ASSERT_TRUE(process_until([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<int>{1, 2}));
    EXPECT_EQ(on_window, (std::vector<bool>{true}));
    EXPECT_NE(worked_on, window);
}

// An instrument that does not answer until the test lets it.
class StuckBus : public SimulatedHpib {
  public:
    Gate gate;
    std::int16_t HpibEnter(std::int16_t handle, std::int32_t address, float& value) override {
        gate.wait();
        return SimulatedHpib::HpibEnter(handle, address, value);
    }
};

TEST(QtWorker, TheWindowGoesOnAndDetenerEndsTheScanWhileTheInstrumentDoesNotAnswer) {
    auto workspace = std::make_unique<Workspace>();
    Workspace& ws = *workspace;
    test::FakePlatform fake;
    StuckBus hpib;
    SimulatedCardDriver card;
    QtWorker worker;
    Settings settings;
    settings.ini_path = "/nonexistent/lumo-test/lumo.ini";
    Lumo lumo(ws, fake.platform, Instruments{hpib, card, &worker}, settings);
    lumo.load();
    ASSERT_TRUE(lumo.choose_menu("Tarjeta_HPIB"));
    fake.prompter.expect_message("  ", "Pulsar el botón para iniciar el barrido");
    ASSERT_TRUE(lumo.choose_menu("Menu_Lanzar"));
    ASSERT_TRUE(process_until([&] { return lumo.scan_state().in_flight == 0; }));  // prepared
    EXPECT_TRUE(lumo.scan_state().hpib_open);

    ASSERT_TRUE(fake.timer.tick());  // point 1 asked for: the instrument keeps it
    ASSERT_TRUE(process_until([&] { return hpib.gate.waiting() == 1; }));
    // The window's handlers run meanwhile.
    fake.prompter.expect_message("INFORMACION", "Intervalo de reloj (ms):  50");
    ASSERT_TRUE(lumo.choose_menu("Menu_Comprobacion"));
    ASSERT_TRUE(fake.timer.tick());  // owed, not queued
    ASSERT_TRUE(lumo.choose_menu("Menu_Detener"));
    // Detener has ended the scan while the reading is still with the instrument.
    EXPECT_EQ(ws.Estado_Barrido, 0);
    EXPECT_FALSE(fake.timer.enabled());
    EXPECT_GT(lumo.scan_state().in_flight, 0);
    EXPECT_EQ(lumo.scan_state().failed, (std::set<int>{1}));

    // The instrument answers at last: nothing of it is stored.
    hpib.fix_reading(kHpibAddressBC, 1, 7.5f);
    hpib.gate.open();
    ASSERT_TRUE(process_until([&] { return lumo.scan_state().in_flight == 0; }));
    EXPECT_EQ(ws.Espectro(1), 0.0f);
    EXPECT_EQ(lumo.scan_state().failed, (std::set<int>{1}));
    EXPECT_FALSE(lumo.scan_state().hpib_open);
    worker.shut_down();
}

}  // namespace
}  // namespace lumo::qt
