#include "acquisition/synthetic_signal.h"

#include <cmath>
#include <numbers>

namespace lumo {

namespace {

// The noise has its own generator, seeded apart from the one that places the
// lines, so that the lines of a seed do not depend on how much noise was drawn.
constexpr std::uint32_t kNoiseSeedMix = 0x9E3779B9u;

// Uniform in [0, 1) from one 32-bit draw.
double uniform01(std::mt19937& generator) {
    return static_cast<double>(generator()) / 4294967296.0;
}

double uniform(std::mt19937& generator, double low, double high) {
    return low + (high - low) * uniform01(generator);
}

double wrap(double position) {
    if (!std::isfinite(position)) return 0.0;
    return position - std::floor(position);
}

}  // namespace

SyntheticSignal::SyntheticSignal(std::uint32_t seed, double scale)
    : seed_(seed), scale_(scale), noise_(seed ^ kNoiseSeedMix) {
    std::mt19937 shape(seed);

    // Three to five lines, one in each equal slot of 0.08..0.92 and in the middle
    // 60 % of its slot, so that neighbours stay several widths apart and their
    // heights do not pile up.
    const int count = 3 + static_cast<int>(shape() % 3);
    const double first = 0.08;
    const double slot = (0.92 - first) / count;
    const int tallest = static_cast<int>(shape() % static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        Line line;
        line.position = first + slot * (i + uniform(shape, 0.2, 0.8));
        line.width = uniform(shape, 0.005, 0.015);
        // One line stands out, as the line that a measurement is made for does.
        line.height = i == tallest ? uniform(shape, 4.5, 6.0) : uniform(shape, 0.8, 3.5);
        lines_.push_back(line);
    }
    reference_centre_ = uniform(shape, 0.4, 0.7);
}

double SyntheticSignal::baseline(double position) const {
    const double x = wrap(position);
    return 0.7 + 0.3 * x + 0.25 * std::sin(std::numbers::pi * x);
}

double SyntheticSignal::clean_value(double position, int input) const {
    const double x = wrap(position);
    if (input == 2) {
        const double d = (x - reference_centre_) / 0.35;
        return scale_ * (1.45 + 0.9 * std::exp(-d * d));
    }
    double sum = baseline(x);
    for (const Line& line : lines_) {
        const double d = (x - line.position) / line.width;
        sum += line.height * std::exp(-0.5 * d * d);
    }
    return scale_ * sum;
}

double SyntheticSignal::value(double position, int input) {
    const double clean = clean_value(position, input);
    if (input == 2) return clean;
    return clean + scale_ * 0.01 * baseline(position) * noise_sample();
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
