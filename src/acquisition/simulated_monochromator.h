// The simulated monochromator, set by hand to the scan's range as the real one is:
// it sweeps from Lon1 to Lon2 in Duracion seconds, starting when the user closes
// the start message of the scan ("Pulsar el botón para iniciar el barrido"), which
// is when the scan records ScanState::sweep_start_s. At the instant t of a reading
// (the program's steady clock, so the manual clock of the tests drives it):
//
//   fraction   = (t - sweep_start_s) / duration      (0 before the start)
//   wavelength = Lon1 + (Lon2 - Lon1) x fraction
//
// duration is Duracion when it is a positive number. When it is not (a scan
// launched without "Condiciones", whose duration starts at 0) the user would have
// set the motor to last as long as the scan: Num_Puntos x (timer interval + 20 ms).
// When that is not positive either, the monochromator stands at Lon1.
//
// After the end of the sweep the motor goes on until the user switches it off, so
// the wavelength goes on past Lon2 at the same speed. Everything is read at each
// call: a change of range, duration or number of points takes effect at once, as
// when the user turns the knobs of the real one.
#pragma once

#include "acquisition/monochromator.h"
#include "acquisition/scan.h"
#include "platform/services.h"
#include "platform/timer.h"
#include "workspace/workspace.h"

namespace lumo {

class SimulatedMonochromator : public Monochromator {
  public:
    SimulatedMonochromator(const Clock& clock, const Workspace& ws, const ScanState& scan,
                           const Timer& reloj)
        : clock_(clock), ws_(ws), scan_(scan), reloj_(reloj) {}

    SweepPoint position() const override;

    // The time the sweep takes, s (0 when it cannot move).
    double sweep_seconds() const;

  private:
    const Clock& clock_;
    const Workspace& ws_;
    const ScanState& scan_;
    const Timer& reloj_;
};

}  // namespace lumo
