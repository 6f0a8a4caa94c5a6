// The scan: between Lanzar and the end or stop of a scan, each tick of the
// timer Reloj reads the chosen detector once (twice in double mode), stores
// point Punto_Actual of Espectro, shows it in PuntX and PuntY and draws its dot,
// so that the N points are spread over the monochromator's sweep.
//
// Detectors (Tipo_Detector): 1 "HPIB-BC" at address 716 and 3 "HPIB-LCK" at
// 723 on the HP-IB interface with select code 7; 2 the analog-input card chosen
// in frmDevSel; 4 the test source, which always reads 3; anything else reads
// nothing. A point is factor x (reading x sign), the product reading x sign
// rounded to a 32-bit float; in double mode (HP-IB only) it is the ratio of the
// points of inputs 1 and 2, kept in Traza1 and Traza2.
//
// The functions work on the workspace, the instrument layers, the card state,
// the variables the main window keeps between ticks and a small interface to
// the window, so they run the same under the forms and in a unit test.
//
// Every detector goes one way: a tick asks for a point, the instrument work runs
// where the window's Worker runs it (off the window's thread in the program), and the
// answer comes back to the window's thread, in order, where the point is stored. So
// the window never waits for an instrument: while a reading is pending the menus, the
// plot and Detener work.
//
// Behaviour chosen for this program:
//   - The ticks start when the user closes the start message "Pulsar el botón
//     para iniciar el barrido": that press is the start of the sweep, so the
//     timer is switched on only after the message returns (and is off while it
//     is shown). The message has a Cancel button: Cancel (or Escape) starts
//     nothing, and the connection that Lanzar opened is closed again.
//   - The ticks keep to the duration of the sweep: when the interval came from
//     the duration (Condiciones, a loaded file), point i is taken (i - 1) x D / N
//     after the start message is closed, point 1 at once, at Lon1 as the read-out
//     labels it, whatever fraction of a millisecond D / N has; an interval set by
//     hand in Ajuste ticks every interval + 20 ms (timer_rule.h, scan_period_ms).
//     A tick that comes while the point before is still being read is owed, not
//     queued: when the answer comes, the next point is asked for at once, so an
//     instrument slower than the sweep is read as fast as it answers (the status
//     line says so), and one that catches up brings the scan back to its times.
//   - A reading that fails (a bus status, the instrument's overload or
//     not-a-number code, an answer that is not one number, lines nobody asked for,
//     the card driver's error) is a failed point: 0 is stored, as the spectrum file
//     needs a number, and the point is known as failed (ScanState::failed), marked
//     on the plot, counted on the status line and written as failed in the journal.
//     Each kind of failure is told once per scan, naming the point; five failed
//     readings in a row stop the scan, with the points before kept.
//   - A reference (input 2) of 0 in double mode, or a ratio too large for a
//     32-bit float, stores 0 for the point: no infinity or NaN reaches the
//     spectrum, and the dot at the bottom of the plot shows that this point
//     has no valid ratio. The scan goes on.
//   - The scan's messages never stand one over another: a message that falls due
//     while another of the scan is open (the next answers keep coming meanwhile)
//     waits until that one is closed.
//   - Detener closes the HP-IB connection, and Lanzar closes a connection that
//     is still open before it opens a new one, so no handle is left behind. A
//     reading that is pending at Detener is abandoned: its point is a failed
//     point, and its answer, whenever it comes, is dropped.
//   - The end of the scan closes the connection that Lanzar opened, whatever
//     detector is chosen by then.
//   - Lanzar refuses a number of points outside 1..5000 (which the spectrum
//     arrays cannot hold) with a message, and starts nothing; so it does when no
//     detector is chosen (a scan that read nothing would end as "Barrido
//     terminado" with an "unsaved" spectrum).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "acquisition/card/card_driver.h"
#include "acquisition/card_state.h"
#include "acquisition/hpib/hpib.h"
#include "acquisition/instrument_session.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/timer.h"
#include "platform/worker.h"
#include "workspace/workspace.h"

namespace lumo {

// Texts of the scan.
inline constexpr const char* kStartTitle = "  ";  // two blanks
inline constexpr const char* kStartMessage = "Pulsar el botón para iniciar el barrido";
inline constexpr const char* kEndMessage = "Barrido terminado";
inline constexpr const char* kCaptionScanning = "Adquisición de espectros: adquiriendo...";
inline constexpr const char* kCaptionUnsaved = "Adquisición de espectros: espectro no salvado";
// The caption after a run-time error or a run of failed readings stopped the scan.
inline constexpr const char* kCaptionStopped = "Adquisición de espectros: barrido detenido";
// A failure of a kind not yet told in this scan: "<reason> en el punto 40" and this.
inline constexpr const char* kFailureCounted =
    "; los siguientes fallos iguales se cuentan en la línea de estado";
// Failed readings in a row that stop the scan.
inline constexpr int kFailuresThatStop = 5;

// The part of each tick that the timer rule sets aside for the reading and the drawing, ms.
inline constexpr int kTickAllowanceMs = 20;

// Drawing colours of a double-mode tick (palette indices).
inline constexpr int kColourInput1 = 13;  // light magenta
inline constexpr int kColourInput2 = 14;  // yellow
inline constexpr int kColourRatio = 15;   // white

// What the scan asks of the main window.
class ScanWindow {
  public:
    virtual ~ScanWindow() = default;
    // PuntX and PuntY show these texts.
    virtual void show_readout(const std::string& x, const std::string& y) = 0;
    // The Paint handler of Graf_Espectro: while a scan runs, the dot of
    // Punto_Actual at the height of Espectro(Punto_Actual), in the drawing colour.
    virtual void paint_plot() = 0;
    // The drawing colour of Graf_Espectro, a palette index.
    virtual void set_plot_colour(int palette_index) = 0;
    virtual void set_caption(const std::string& caption) = 0;
    // The end-of-scan warning Motor, shown modally.
    virtual void show_motor_warning() = 0;
    // Point i has just been stored (with Traza1(i) and Traza2(i) when `traces`), or has
    // failed (`failed`: 0 stored, ScanState::failed holds it), before the scan advances:
    // the window keeps it on disk and shows the progress.
    virtual void point_stored(int /*i*/, bool /*traces*/, bool /*failed*/) {}
    // The mark of a failed point on the plot (instead of its dot).
    virtual void mark_failed(int /*i*/) {}
    // The scan ended after its last point (`completed`) or was stopped (Detener, a run of
    // failed readings); `why` is empty, or the reason a run of failures stopped it.
    virtual void scan_ended(bool /*completed*/, const std::string& /*why*/) {}
};

// The variables of the main window that the scan keeps between ticks.
struct ScanState {
    std::int16_t Manejador_HPIB = 0;  // handle from HpibOpen
    std::int32_t Direccion_HPIB = 0;  // 716 or 723
    std::int16_t Estado_HPIB = 0;     // status of the last HP-IB call
    bool hpib_open = false;           // Manejador_HPIB is open and not yet closed
    double sweep_start_s = 0;         // on the steady clock: when the start message closed

    // The instrument side of the scan that Lanzar started last (null before the first).
    std::shared_ptr<InstrumentSession> session;
    bool connection_wanted = false;  // its preparation was asked for and no close since
    // Which scan this is: answers that come back for an earlier one are dropped.
    std::uint64_t run = 0;
    bool reading_pending = false;  // a point's readings were asked for and have not come back
    int pending_point = 0;
    double pending_since_s = 0;
    int owed = 0;                    // ticks that came while a reading was pending
    int in_flight = 0;               // instrument work posted and not come back (any scan)
    double seconds_per_point = 0;    // how long the last point's readings took
    bool slower_than_sweep = false;  // the last answer came after the next point was due

    // The points of the scan on screen that have no reading, and the failures' record.
    std::set<int> failed;
    int failures_in_a_row = 0;
    std::set<std::string> told;  // the kinds of failure told in this scan

    // The scan's messages that wait for the one open to close.
    struct Notice {
        enum class Kind { Message, Motor, Caption } kind = Kind::Message;
        std::string title, text;
    };
    std::deque<Notice> notices;
    bool notice_open = false;
};

struct ScanContext;
// Runs a step of the scan on the window's thread, with a context of its own.
using ScanDelivery = std::function<void(const std::function<void(ScanContext&)>&)>;

struct ScanContext {
    Workspace& ws;
    HpibLibrary& hpib;
    CardDriver& card_driver;
    CardState& card;
    ScanState& scan;
    Timer& reloj;
    Clock& clock;
    Prompter& prompter;
    ScanWindow& window;
    // Where the instrument work runs; none: at once, on this thread.
    Worker* worker = nullptr;
    // How an answer reaches the window's thread; none: on this context, which must then
    // still be alive (true when the work runs at once).
    ScanDelivery deliver = {};
};

// "AVISO" when Lanzar finds no detector chosen.
inline constexpr const char* kNoDetector =
    "No se ha elegido ningún detector. Elija uno en Detección > Tarjeta.";

// Whether a scan can start: a detector is chosen and the number of points is one the
// spectrum can hold. Otherwise the "AVISO" that says why, and false. Lanzar asks this before
// the unsaved-spectrum guard, so a refused scan never lifts the guard.
bool scan_can_start(ScanContext& c);

// Lanzar, once the unsaved-spectrum guard has let it through: prepares the
// detector, sets point 1, shows the start message and then switches the timer
// on. Returns false when scan_can_start refuses or the user cancels the start
// message (nothing started; a connection opened meanwhile is closed).
bool start_scan(ScanContext& c);

// One tick of Reloj: asks for the readings of point Punto_Actual; while the readings of
// the point before are pending, the tick is owed instead.
void scan_tick(ScanContext& c);

// The answer of a point's readings, on the window's thread: the point is stored (or
// counted as failed), shown, and the scan advances. Answers of another scan, or of a
// point that Detener abandoned, are dropped. A run-time error (a value too large for a
// 32-bit float) is raised to the caller.
void reading_arrived(ScanContext& c, std::uint64_t run, const PointAnswer& answer);

// The step after a point: Punto_Actual + 1, and the end of the scan after
// point N (timer off, HP-IB closed, "Barrido terminado", unsaved spectrum,
// Motor for the card, caption).
void advance_scan(ScanContext& c);

// Detener: timer off, no scan running, HP-IB connection closed. The points
// acquired stay; a reading still pending is abandoned and its point counted as
// failed; nothing is shown.
void stop_scan(ScanContext& c);

// The message that reports a non-zero HP-IB status of `call` ("HpibEnter" ...).
std::string hpib_status_message(const std::string& call, std::int16_t status);

}  // namespace lumo
