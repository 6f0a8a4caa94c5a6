// The simulated monochromator, set by hand to the scan's range as the real one is:
// it sweeps from Lon1 to Lon2 in Duracion seconds, starting when the user closes
// the start message of the scan ("Pulsar el botón para iniciar el barrido"), which
// is when the scan records ScanState::sweep_start_s. At the instant t of a reading
// (the program's steady clock, so the manual clock of the tests drives it):
//
//   fraction   = (t - sweep_start_s) / duration      (0 before the start)
//   reading    = Lon1 + (Lon2 - Lon1) x fraction
//   wavelength = offset + scale x reading
//
// duration is Duracion when it is a positive number. When it is not (a scan
// launched without "Condiciones", whose duration starts at 0) the user would have
// set the motor to last as long as the scan: Num_Puntos x (timer interval + 20 ms).
// When that is not positive either, the monochromator stands at Lon1.
//
// The reading is what the monochromator's counter shows; the wavelength that passes
// is the reading moved by the drive's error, offset (nm) and scale, none unless set
// (LUMO_MONOCROMADOR = "offset_nm,scale"): a real drive is off by an offset and a
// slightly wrong dispersion, which a calibration on the neon lamp finds. When a
// calibration set the scan's range from the readings of its start and end
// (Workspace::Lectura_Monocromador, for the range on screen), the monochromator was
// set to those readings, not to the calibrated range.
//
// After the end of the sweep the motor goes on until the user switches it off, so
// the wavelength goes on past Lon2 at the same speed. Everything is read at each
// call: a change of range, duration or number of points takes effect at once, as
// when the user turns the knobs of the real one.
#pragma once

#include <optional>
#include <string>

#include "acquisition/monochromator.h"
#include "acquisition/scan.h"
#include "platform/services.h"
#include "platform/timer.h"
#include "workspace/workspace.h"

namespace lumo {

// The drive's error: wavelength = offset_nm + scale x reading.
struct DriveError {
    double offset_nm = 0;
    double scale = 1;
};

// LUMO_MONOCROMADOR: "offset_nm,scale" (blanks around the numbers allowed), the offset
// within ±50 nm and the scale within 0.9..1.1. Nothing when the text is empty; a message
// (Spanish, naming the variable) for anything else that is not such a pair.
struct DriveErrorSetting {
    std::optional<DriveError> error;
    std::string message;
};
DriveErrorSetting parse_drive_error(const std::string& text);

class SimulatedMonochromator : public Monochromator {
  public:
    SimulatedMonochromator(const Clock& clock, const Workspace& ws, const ScanState& scan,
                           const Timer& reloj)
        : clock_(clock), ws_(ws), scan_(scan), reloj_(reloj) {}

    SweepPoint position() const override;

    // The time the sweep takes, s (0 when it cannot move).
    double sweep_seconds() const;

    void set_drive_error(const DriveError& error) { drive_ = error; }
    const DriveError& drive_error() const { return drive_; }

  private:
    const Clock& clock_;
    const Workspace& ws_;
    const ScanState& scan_;
    const Timer& reloj_;
    DriveError drive_;
};

}  // namespace lumo
