#include "acquisition/synthetic_signal.h"

#include <numbers>
#include <utility>

namespace lumo {

namespace {

// The noise has its own generator, seeded apart from the one that places the
// lines of "lineas", so that the lines of a seed do not depend on how much noise
// was drawn.
constexpr std::uint32_t kNoiseSeedMix = 0x9E3779B9u;

// Uniform in [0, 1) from one 32-bit draw.
double uniform01(std::mt19937& generator) {
    return static_cast<double>(generator()) / 4294967296.0;
}

}  // namespace

SyntheticSignal::SyntheticSignal(std::shared_ptr<const Sample> sample, std::uint32_t seed,
                                 double scale)
    : sample_(sample ? std::move(sample) : std::make_shared<LinesSample>(seed)),
      seed_(seed),
      scale_(scale),
      noise_(seed ^ kNoiseSeedMix) {}

SyntheticSignal::SyntheticSignal(std::uint32_t seed, double scale)
    : SyntheticSignal(std::make_shared<LinesSample>(seed), seed, scale) {}

double SyntheticSignal::clean_value(const SweepPoint& at, int input) const {
    return scale_ * (input == 2 ? sample_->reference(at) : sample_->light(at));
}

double SyntheticSignal::noise_level(const SweepPoint& at) const {
    return scale_ * sample_->noise(at);
}

double SyntheticSignal::value(const SweepPoint& at, int input) {
    const double clean = clean_value(at, input);
    if (input == 2) return clean;
    return clean + noise_level(at) * noise_sample();
}

void SyntheticSignal::restart_noise() { noise_.seed(seed_ ^ kNoiseSeedMix); }

double SyntheticSignal::noise_sample() {
    // The sum of four uniform numbers has variance 1/3; scaled by √3 it has
    // variance 1 and never leaves ±2·√3, so a reading never strays far.
    double sum = 0;
    for (int i = 0; i < 4; ++i) sum += uniform01(noise_);
    return (sum - 2.0) * std::numbers::sqrt3;
}

}  // namespace lumo
