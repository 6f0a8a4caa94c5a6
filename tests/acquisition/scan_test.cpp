// The scan's steps on their own: a window that records what it is asked to
// do and a prompter that records, with each message, whether the timer was on.
#include "acquisition/scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "platform/form.h"
#include "support/fakes.h"

namespace lumo {
namespace {

// Turns each window call into one string in log, so a test can compare the exact order of screen
// steps. The expected "readout 400, 3" shows that x and y arrive with a leading space, since the
// strings are joined as "readout" + x + "," + y.
class RecordingWindow : public ScanWindow {
  public:
    std::vector<std::string> log;
    void show_readout(const std::string& x, const std::string& y) override {
        log.push_back("readout" + x + "," + y);
    }
    void paint_plot() override { log.push_back("paint"); }
    void set_plot_colour(int palette_index) override {
        log.push_back("colour " + std::to_string(palette_index));
    }
    void set_caption(const std::string& caption) override { log.push_back("caption " + caption); }
    void show_motor_warning() override { log.push_back("Motor"); }
};

// Answers every message with OK and notes whether the scan timer was on.
class TimerWatchingPrompter : public Prompter {
  public:
    // Keeps a reference to the timer, so the timer must outlive the prompter; in Rig the timer is
    // declared, and so built, before it.
    explicit TimerWatchingPrompter(const Timer& timer) : timer_(timer) {}
    std::vector<std::string> shown;
    // Each message is stored as "title|text|timer on" or "…|timer off", read from the timer at the
    // moment it is shown. Returning Ok lets start_scan go on past its prompt.
    Answer message(const std::string& title, const std::string& text, Buttons) override {
        shown.push_back(title + "|" + text + (timer_.enabled() ? "|timer on" : "|timer off"));
        return Answer::Ok;
    }
    std::optional<std::string> choose_file(const FileRequest&) override { return std::nullopt; }

  protected:
    // Closes any modal form at once, so nothing waits for a user during a test.
    void run_modal(Form& form) override { form.close(); }
    void run_modeless(Form&) override {}

  private:
    const Timer& timer_;
};

// Member order matters: clock comes before timer, which is built on it, and the timer comes before
// the prompter, which watches it. Every part comes before context, which is built from them all.
// With 3 points from 400 to 700 nm, the readouts 400 and 500 in ShowsEachPointThenDrawsIt show a
// step of (700 - 400) / 3 = 100 nm.
struct Rig {
    Rig() {
        ws.Num_Puntos = 3;
        ws.Lon1 = 400;
        ws.Lon2 = 700;
        ws.Modo_Espectro = 1;
        ws.Signo_Detector = 1;
        ws.Factor_Amplificador = 1;
        ws.Estado_Salvado = 2;
        // The handler captures this, so each timer tick runs scan_tick on this Rig's own context.
        timer.set_handler([this] { scan_tick(context); });
    }
    Workspace ws;
    SimulatedHpib hpib;
    SimulatedCardDriver card_driver;
    CardState card;
    ScanState scan;
    test::FixedClock clock;
    test::ManualTimer timer{clock};
    TimerWatchingPrompter prompter{timer};
    RecordingWindow window;
    ScanContext context{ws, hpib, card_driver, card, scan, timer, clock, prompter, window};
};

// The start prompt, with the timer still off, which proves it is shown before the timer is
// switched on.
const std::string kStart = "  |Pulsar el botón para iniciar el barrido|timer off";

// The timer must go on only after the start prompt. A second start during a scan prompts again
// with the timer off and puts Punto_Actual back to 1.
TEST(ScanStart, TheTimerIsSwitchedOnOnlyAfterTheStartMessage) {
    Rig r;
    r.ws.Tipo_Detector = 4;
    ASSERT_TRUE(start_scan(r.context));
    EXPECT_EQ(r.prompter.shown, std::vector<std::string>{kStart});
    EXPECT_TRUE(r.timer.enabled());
    EXPECT_EQ(r.window.log,
              std::vector<std::string>{"caption Adquisición de espectros: adquiriendo..."});

    // Lanzar during a running scan: the timer is off for the message again.
    EXPECT_TRUE(r.timer.tick());
    // One tick took point 1 and moved on to 2. The restart below must reset it to 1.
    EXPECT_EQ(r.ws.Punto_Actual, 2);
    ASSERT_TRUE(start_scan(r.context));
    EXPECT_EQ(r.prompter.shown, (std::vector<std::string>{kStart, kStart}));
    EXPECT_EQ(r.ws.Punto_Actual, 1);
    EXPECT_TRUE(r.timer.enabled());
}

// Each tick writes its readout before painting it. Two ticks cover the points at 400 and 500 nm.
TEST(ScanTick, ShowsEachPointThenDrawsIt) {
    Rig r;
    r.ws.Tipo_Detector = 4;
    start_scan(r.context);
    r.window.log.clear();
    // ticks(2) must report both ticks as run.
    EXPECT_EQ(r.timer.ticks(2), 2);
    EXPECT_EQ(r.window.log,
              (std::vector<std::string>{"readout 400, 3", "paint", "readout 500, 3", "paint"}));
}

// In Modo_Espectro 2 the tick sets colour 13 and paints, sets colour 14 and paints, then sets
// colour 15 and shows the readout before the last paint. With 3.0 fixed on channel 1 and 2.0 on
// channel 2, the readout shows 1.5, that is 3.0 / 2.0.
TEST(ScanTick, DoubleModeColoursAndOrder) {
    Rig r;
    r.ws.Tipo_Detector = 3;
    r.ws.Modo_Espectro = 2;
    r.hpib.fix_reading(kHpibAddressLCK, 1, 3.0f);
    r.hpib.fix_reading(kHpibAddressLCK, 2, 2.0f);
    start_scan(r.context);
    r.window.log.clear();
    EXPECT_TRUE(r.timer.tick());
    EXPECT_EQ(r.window.log, (std::vector<std::string>{"colour 13", "paint", "colour 14", "paint",
                                                      "colour 15", "readout 400, 1.5", "paint"}));
}

// For these detector and mode pairs a tick still moves to point 2. It leaves the preset
// Espectro(1) of 9 untouched, logs nothing on the window and makes no HPIB call starting with
// HpibEnter.
TEST(ScanTick, ModesThatReadNothingStillAdvance) {
    struct Case {
        double detector, mode;
    };
    const Case cases[] = {{1, 0}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.detector) + " / " + std::to_string(c.mode));
        Rig r;
        r.ws.Tipo_Detector = c.detector;
        r.ws.Modo_Espectro = c.mode;
        r.ws.Espectro(1) = 9.0f;
        start_scan(r.context);
        r.hpib.clear_log();
        r.window.log.clear();
        EXPECT_TRUE(r.timer.tick());
        EXPECT_EQ(r.ws.Espectro(1), 9.0f);
        EXPECT_EQ(r.ws.Punto_Actual, 2);
        EXPECT_TRUE(r.window.log.empty());
        // rfind from position 0 matches only at the start, so this flags any call whose name
        // begins with HpibEnter.
        for (const std::string& call : r.hpib.call_log())
            EXPECT_EQ(call.rfind("HpibEnter", 0), std::string::npos) << call;
    }
}

// Detectors 0, 5 and -1 are all refused. Each returns false after one warning shown with the timer
// off. The timer stays off, Estado_Barrido stays 0 and the HPIB is never called.
TEST(ScanStart, NoDetectorChosenIsRefusedBeforeAnythingStarts) {
    for (double detector : {0.0, 5.0, -1.0}) {
        SCOPED_TRACE(detector);
        Rig r;
        r.ws.Tipo_Detector = detector;
        EXPECT_FALSE(start_scan(r.context));
        EXPECT_EQ(r.prompter.shown,
                  std::vector<std::string>{"AVISO|No se ha elegido ningún detector. Elija uno en "
                                           "Detección > Tarjeta.|timer off"});
        EXPECT_FALSE(r.timer.enabled());
        EXPECT_EQ(r.ws.Estado_Barrido, 0);
        EXPECT_TRUE(r.hpib.calls().empty());
    }
}

// The request record handed to DRV_AIVoltageIn must carry channel 5, gain code 1 and trigger mode
// 2, as set on the card above. The fixed 0.5 V must land in Espectro(1).
TEST(ScanTick, CardReadingRecordCarriesTheChosenChannelGainAndTrigger) {
    Rig r;
    r.ws.Tipo_Detector = 2;
    // Module B (device 4): 8 differential channels, trigger mode 2.
    ASSERT_EQ(r.card_driver.DRV_DeviceOpen(4, r.card.Manejador_Tarjeta), 0);
    r.card.Canal_Traza1 = 5;
    r.card.Modo_Disparo = 2;
    r.card.Config_Canal.set_channel(5);
    r.card.Config_Canal.set_gain_code(1);
    ASSERT_EQ(r.card_driver.DRV_AIConfig(r.card.Manejador_Tarjeta, r.card.Config_Canal), 0);
    r.card_driver.fix_voltage(0.5f);
    start_scan(r.context);
    EXPECT_TRUE(r.timer.tick());
    EXPECT_EQ(r.card_driver.call_log().back(), "DRV_AIVoltageIn(1001,5,1,2)");
    EXPECT_EQ(r.card.Peticion_Lectura.channel(), 5);
    EXPECT_EQ(r.card.Codigo_Error_Tarjeta, 0);
    EXPECT_EQ(r.ws.Espectro(1), 0.5f);
    // The address of the reading lives for the tick only.
    EXPECT_EQ(r.card_driver.registered_address_count(), 0u);
}

// With Num_Puntos 1 the first tick ends the scan. The end message is shown with the timer off,
// then the motor warning, then the caption. Estado_Salvado goes from the Rig's 2 to 1.
TEST(ScanEnd, CardEndsWithTheMessageThenMotorThenTheCaption) {
    Rig r;
    r.ws.Tipo_Detector = 2;
    r.ws.Num_Puntos = 1;
    ASSERT_EQ(r.card_driver.DRV_DeviceOpen(1, r.card.Manejador_Tarjeta), 0);
    ASSERT_EQ(r.card_driver.DRV_AIConfig(r.card.Manejador_Tarjeta, r.card.Config_Canal), 0);
    start_scan(r.context);
    r.window.log.clear();
    EXPECT_TRUE(r.timer.tick());
    EXPECT_EQ(r.prompter.shown.back(), "INFORMACION|Barrido terminado|timer off");
    // Only the last two window entries are checked, whatever the tick logged before them.
    EXPECT_EQ(std::vector<std::string>(r.window.log.end() - 2, r.window.log.end()),
              (std::vector<std::string>{"Motor",
                                        "caption Adquisición de espectros: espectro no salvado"}));
    EXPECT_EQ(r.ws.Estado_Barrido, 0);
    EXPECT_EQ(r.ws.Estado_Salvado, 1);
}

// The connection is opened for detector 1. Switching to detector 4 before the last tick must still
// end with HpibClose, no open handle and hpib_open cleared.
TEST(ScanEnd, TheConnectionLanzarOpenedIsClosedWhateverTheDetectorIsBy) {
    Rig r;
    r.ws.Tipo_Detector = 1;
    r.ws.Num_Puntos = 2;
    start_scan(r.context);
    EXPECT_TRUE(r.timer.tick());
    r.ws.Tipo_Detector = 4;  // changed in the menu during the scan
    EXPECT_TRUE(r.timer.tick());
    EXPECT_EQ(r.hpib.open_handle_count(), 0);
    EXPECT_EQ(r.hpib.call_log().back(), "HpibClose()");
    EXPECT_FALSE(r.scan.hpib_open);
}

// Stopping turns the timer off, shows no message, touches no window and closes the HPIB. A second
// stop makes no HPIB call at all.
TEST(ScanStop, StopsTheTimerAndShowsNothing) {
    Rig r;
    r.ws.Tipo_Detector = 3;
    start_scan(r.context);
    // Counted after the start prompt, so only messages from stop_scan would raise it.
    const auto messages = r.prompter.shown.size();
    r.window.log.clear();
    stop_scan(r.context);
    EXPECT_FALSE(r.timer.enabled());
    EXPECT_EQ(r.ws.Estado_Barrido, 0);
    EXPECT_EQ(r.prompter.shown.size(), messages);
    EXPECT_TRUE(r.window.log.empty());
    EXPECT_EQ(r.hpib.open_handle_count(), 0);
    // A second stop has nothing left to close.
    r.hpib.clear_log();
    stop_scan(r.context);
    EXPECT_TRUE(r.hpib.call_log().empty());
}

// A timer left on after the scan ended still ticks, but the tick only switches the timer off and
// draws nothing.
TEST(ScanTick, ATickAfterTheScanEndedReadsNothingAndStopsTheTimer) {
    Rig r;
    r.ws.Tipo_Detector = 4;
    r.ws.Estado_Barrido = 0;
    r.ws.Punto_Actual = 0;
    r.timer.set_enabled(true);
    EXPECT_TRUE(r.timer.tick());
    EXPECT_FALSE(r.timer.enabled());
    EXPECT_TRUE(r.window.log.empty());
}

// The text names the call, then the status's description, with the number in parentheses. A status
// with no description of its own, such as 99, reads "What?".
TEST(HpibStatusMessage, NamesTheCallTheStatusAndItsText) {
    EXPECT_EQ(hpib_status_message("HpibEnter", 4),
              "Error del bus HP-IB en HpibEnter: Timeout (estado 4). El barrido continúa.");
    EXPECT_EQ(hpib_status_message("HpibClose", 99),
              "Error del bus HP-IB en HpibClose: What? (estado 99). El barrido continúa.");
}

}  // namespace
}  // namespace lumo
