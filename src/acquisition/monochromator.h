// Where the monochromator stands when a detector takes a reading.
//
// The program does not drive the monochromator: the user sets it by hand to the
// scan's range and starts its motor, and it sweeps at its own constant speed. The
// simulated detectors read the chosen sample (samples.h) at the place the
// monochromator has reached at the instant of the reading; this interface tells
// them that place. SimulatedMonochromator (simulated_monochromator.h) follows the
// scan on the clock; FixedMonochromator stands still where a test puts it.
#pragma once

namespace lumo {

// A place in the sweep: the wavelength in nm, and the fraction of the sweep done
// (0 at its start, 1 at its end, beyond 1 once the motor runs past the end).
struct SweepPoint {
    double wavelength_nm = 0;
    double fraction = 0;
};

class Monochromator {
  public:
    virtual ~Monochromator() = default;
    // Where it stands now; always finite numbers.
    virtual SweepPoint position() const = 0;
};

// A monochromator that stands still: at the start of its sweep (0 nm, fraction 0)
// unless a test moves it.
class FixedMonochromator : public Monochromator {
  public:
    FixedMonochromator() = default;
    explicit FixedMonochromator(SweepPoint at) : at_(at) {}
    void move_to(SweepPoint at) { at_ = at; }
    SweepPoint position() const override { return at_; }

  private:
    SweepPoint at_;
};

}  // namespace lumo
