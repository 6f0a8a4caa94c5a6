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
// Behaviour chosen for this program:
//   - The ticks start when the user closes the start message "Pulsar el botón
//     para iniciar el barrido": that press is the start of the sweep, so the
//     timer is switched on only after the message returns (and is off while it
//     is shown, also when Lanzar restarts a running scan).
//   - The ticks keep to the duration of the sweep: when the interval came from
//     the duration (Condiciones, a loaded file), point i is taken (i - 1) x D / N
//     after the start message is closed, point 1 at once, at Lon1 as the read-out
//     labels it, whatever fraction of a millisecond D / N has; an interval set by
//     hand in Ajuste ticks every interval + 20 ms (timer_rule.h, scan_period_ms). A tick that runs
//     long (a slow instrument, a message box) does not move the later ones: the overdue ticks run
//     at once and the rest keep their times, so every point keeps its wavelength.
//   - A reference (input 2) of 0 in double mode, or a ratio too large for a
//     32-bit float, stores 0 for the point: no infinity or NaN reaches the
//     spectrum, and the dot at the bottom of the plot shows that this point
//     has no valid ratio. The scan goes on.
//   - The first non-zero HP-IB status of a scan is reported once with its
//     Texto_Estado_HPIB text; the scan goes on, every status is still stored in
//     Estado_HPIB.
//   - Detener closes the HP-IB connection, and Lanzar closes a connection that
//     is still open before it opens a new one, so no handle is left behind.
//   - The end of the scan closes the connection that Lanzar opened, whatever
//     detector is chosen by then.
//   - Lanzar refuses a number of points outside 1..5000 (which the spectrum
//     arrays cannot hold) with a message, and starts nothing; so it does when no
//     detector is chosen (a scan that read nothing would end as "Barrido
//     terminado" with an "unsaved" spectrum).
#pragma once

#include <cstdint>
#include <string>

#include "acquisition/card/card_driver.h"
#include "acquisition/card_state.h"
#include "acquisition/hpib/hpib.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/timer.h"
#include "workspace/workspace.h"

namespace lumo {

// Texts of the scan.
inline constexpr const char* kStartTitle = "  ";  // two blanks
inline constexpr const char* kStartMessage = "Pulsar el botón para iniciar el barrido";
inline constexpr const char* kEndMessage = "Barrido terminado";
inline constexpr const char* kCaptionScanning = "Adquisición de espectros: adquiriendo...";
inline constexpr const char* kCaptionUnsaved = "Adquisición de espectros: espectro no salvado";
// The caption after a run-time error stopped the scan in a tick.
inline constexpr const char* kCaptionStopped = "Adquisición de espectros: barrido detenido";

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
    // Point i has just been stored (with Traza1(i) and Traza2(i) when `traces`),
    // before the scan advances: the window keeps it on disk and shows the progress.
    virtual void point_stored(int /*i*/, bool /*traces*/) {}
};

// The variables of the main window that the scan keeps between ticks.
struct ScanState {
    std::int16_t Manejador_HPIB = 0;    // handle from HpibOpen
    std::int32_t Direccion_HPIB = 0;    // 716 or 723
    std::int16_t Estado_HPIB = 0;       // status of the last HP-IB call
    bool hpib_open = false;             // Manejador_HPIB is open and not yet closed
    bool hpib_status_reported = false;  // this scan has reported a non-zero status
    double sweep_start_s = 0;           // on the steady clock: when the start message closed
};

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
// on. Returns false when scan_can_start refuses (nothing started).
bool start_scan(ScanContext& c);

// One tick of Reloj: reads, stores and shows point Punto_Actual, then
// advances. A card reading error is reported and the tick ends there (the next
// tick tries the same point again). A run-time error (a value too large for a
// 32-bit float) is raised to the caller.
void scan_tick(ScanContext& c);

// The step after a point: Punto_Actual + 1, and the end of the scan after
// point N (timer off, HP-IB closed, "Barrido terminado", unsaved spectrum,
// Motor for the card, caption).
void advance_scan(ScanContext& c);

// Detener: timer off, no scan running, HP-IB connection closed. The points
// acquired stay; nothing is shown.
void stop_scan(ScanContext& c);

// The message that reports a non-zero HP-IB status of `call` ("HpibEnter" ...).
std::string hpib_status_message(const std::string& call, std::int16_t status);

}  // namespace lumo
