// The readings of a simulated detector: the chosen sample (samples.h) at the
// place of the monochromator's sweep where the reading is taken (monochromator.h),
// with the detector's noise on input 1.
//
// Inputs:
//   input 2      the sample's reference (the lamp of the double mode), without
//                noise, so that the ratio input 1 / input 2 of a scan is finite and
//                well behaved.
//   any other    the sample's light (input 1) plus noise: a standard deviation of
//                Sample::noise at that place, bounded to ±2·√3 times it (about 1 %
//                of the level the sample's lines stand on).
// Every value is multiplied by `scale` (the card reads volts).
//
// Everything follows from the seed: two signals built on the same sample with the
// same seed give the same readings in the same order. The random numbers are drawn
// from std::mt19937, whose sequence the language fixes, and turned into uniform
// and bell-shaped numbers here rather than by the library's distributions, whose
// algorithms differ between implementations: the readings for a seed are the same
// with every compiler.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "acquisition/monochromator.h"
#include "acquisition/samples.h"

namespace lumo {

class SyntheticSignal {
  public:
    SyntheticSignal(std::shared_ptr<const Sample> sample, std::uint32_t seed, double scale = 1.0);
    // The sample "lineas" placed from the seed.
    explicit SyntheticSignal(std::uint32_t seed = 1, double scale = 1.0);

    // A reading: the clean value plus, on input 1, the next noise sample.
    double value(const SweepPoint& at, int input);

    // The value without noise (the same for every call with the same arguments).
    double clean_value(const SweepPoint& at, int input) const;

    // The standard deviation of the noise of input 1 at that place, scaled.
    double noise_level(const SweepPoint& at) const;

    // Starts the noise sequence again from the seed.
    void restart_noise();

    std::uint32_t seed() const { return seed_; }
    double scale() const { return scale_; }
    const Sample& sample() const { return *sample_; }

  private:
    double noise_sample();  // mean 0, standard deviation 1, within ±2·√3

    std::shared_ptr<const Sample> sample_;
    std::uint32_t seed_;
    double scale_;
    std::mt19937 noise_;
};

}  // namespace lumo
