// A made-up spectrum for the simulated detectors.
//
// The simulated HP-IB instruments and the simulated analog-input card both read
// this signal so that a scan on a machine without hardware draws something that
// looks like a real measurement: a slowly curving baseline, a few Gaussian lines
// and a little noise. Everything follows from the seed, so two generators built
// with the same seed give the same readings in the same order.
//
// Inputs:
//   input 2      the reference of the double mode: a smooth, broad, positive
//                curve (a lamp-like hump) without noise, so that the ratio
//                input 1 / input 2 of a scan is finite and well behaved.
//   any other    the measured signal (input 1).
//
// Values, with scale 1 (the generator multiplies every value by `scale`):
//   input 1      baseline 0.7..1.15, lines 0.8..6 high on top of it, noise with
//                a standard deviation of 1 % of the baseline and bounded to
//                ±3.5 % of it: every reading lies within about 0.67..7.4.
//   input 2      about 1.45..2.35.
//
// The position is the place in the monochromator's sweep, 0 at its start and 1
// at its end; positions outside 0..1 wrap around (only the fraction counts), and
// a position that is not a finite number is taken as 0.
//
// The random numbers are drawn from std::mt19937, whose sequence the language
// fixes, and turned into uniform and bell-shaped numbers here rather than by the
// library's distributions, whose algorithms differ between implementations: the
// readings for a seed are the same with every compiler.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace lumo {

class SyntheticSignal {
  public:
    // One Gaussian line: centre and standard deviation as sweep positions,
    // height in units of the signal before scaling.
    struct Line {
        double position = 0;
        double width = 0;
        double height = 0;
    };

    explicit SyntheticSignal(std::uint32_t seed = 1, double scale = 1.0);

    // A reading: the clean value plus, on input 1, the next noise sample.
    double value(double position, int input);

    // The value without noise (the same for every call with the same arguments).
    double clean_value(double position, int input) const;

    // The baseline of input 1 under its lines, before scaling.
    double baseline(double position) const;

    // Starts the noise sequence again from the seed.
    void restart_noise();

    std::uint32_t seed() const { return seed_; }
    double scale() const { return scale_; }
    const std::vector<Line>& lines() const { return lines_; }

  private:
    double noise_sample();  // mean 0, standard deviation 1, within ±2·√3

    std::uint32_t seed_;
    double scale_;
    std::vector<Line> lines_;
    double reference_centre_ = 0.55;
    std::mt19937 noise_;
};

}  // namespace lumo
