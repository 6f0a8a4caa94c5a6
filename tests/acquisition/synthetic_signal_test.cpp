/*
 * Exercises SyntheticSignal over a sweep of 500 points given only as fractions k/500. The tests
 * check that a seed fixes both the spectrum and the noise, and that restart_noise replays the
 * noise. Input 1 must be a few lines over a baseline and input 2 a smooth reference. The noise
 * must be about 1 % of the baseline, scale must multiply every value, and positions must wrap. The
 * helpers read the points in order through value, so every call draws from the signal's noise and
 * successive sweeps differ.
 */
#include "acquisition/synthetic_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace lumo {
namespace {

constexpr int kPoints = 500;

// Point k of a sweep of 500 (the sample "lineas" reads only the fraction).
SweepPoint position_of(int k) { return {0, static_cast<double>(k) / kPoints}; }

// dynamic_cast to a reference throws std::bad_cast if the sample is of another kind. The tests
// that call this build the signal from a seed alone and expect that sample to be a LinesSample.
double baseline(const SyntheticSignal& signal, const SweepPoint& at) {
    return dynamic_cast<const LinesSample&>(signal.sample()).baseline(at.fraction);
}

// Reads points 0 to 499 in order. Each value call draws noise, so a second sweep on the same
// signal gives other readings.
std::vector<double> sweep(SyntheticSignal& signal, int input) {
    std::vector<double> values;
    for (int k = 0; k < kPoints; ++k) values.push_back(signal.value(position_of(k), input));
    return values;
}

TEST(SyntheticSignal, SameSeedGivesTheSameReadingsAndAnotherSeedOthers) {
    SyntheticSignal first(42), second(42), other(43);
    const std::vector<double> a = sweep(first, 1);
    EXPECT_EQ(a, sweep(second, 1));
    EXPECT_NE(a, sweep(other, 1));
}

// After restart_noise the next sweep must equal the first one exactly.
TEST(SyntheticSignal, RestartingTheNoiseRepeatsTheReadings) {
    SyntheticSignal signal(7);
    const std::vector<double> before = sweep(signal, 1);
    EXPECT_NE(before, sweep(signal, 1)) << "the noise goes on between sweeps";
    signal.restart_noise();
    EXPECT_EQ(before, sweep(signal, 1));
}

// For many seeds: input 1 looks like a spectrum (lines well above a baseline)
// and fits the plot; input 2 is positive and smooth.
TEST(SyntheticSignal, EverySeedGivesASpectrumThatFitsThePlot) {
    // For seeds 1 to 40, input 1 must stay within 0.3 and 8.0 and span more than 3.0.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        SyntheticSignal signal(seed);
        const std::vector<double> input1 = sweep(signal, 1);
        const auto [low, high] = std::minmax_element(input1.begin(), input1.end());
        EXPECT_GE(*low, 0.3);
        EXPECT_LE(*high, 8.0);
        EXPECT_GT(*high - *low, 3.0) << "one line stands well above the baseline";

        // Lines: local maxima of the clean curve standing 0.5 above the baseline.
        int peaks = 0;
        // A peak is strictly above its left neighbour and at least its right one, so a flat top of
        // two equal points counts once. It must also stand 0.5 over the baseline. Three to five
        // such lines are expected.
        for (int k = 1; k + 1 < kPoints; ++k) {
            const double here = signal.clean_value(position_of(k), 1);
            if (here > signal.clean_value(position_of(k - 1), 1) &&
                here >= signal.clean_value(position_of(k + 1), 1) &&
                here > baseline(signal, position_of(k)) + 0.5) {
                ++peaks;
            }
        }
        EXPECT_GE(peaks, 3);
        EXPECT_LE(peaks, 5);

        // Starting from point 0's own reading makes the first step compare that point with itself.
        // Every later step of input 2 must stay under 0.02, within 1.0 to 2.5.
        double previous = signal.value(position_of(0), 2);
        for (int k = 0; k < kPoints; ++k) {
            const double reference = signal.value(position_of(k), 2);
            ASSERT_GT(reference, 1.0);
            ASSERT_LT(reference, 2.5);
            ASSERT_LT(std::abs(reference - previous), 0.02) << "at point " << k;
            previous = reference;
        }
    }
}

// 20000 readings cycle 40 times over the 500 points. Each deviation from the clean curve, relative
// to the baseline, must stay within 0.035, and their root mean square must come out at 0.01 ±
// 0.001.
TEST(SyntheticSignal, NoiseIsAboutOnePercentOfTheBaselineAndBounded) {
    SyntheticSignal signal(3);
    double sum_of_squares = 0;
    const int samples = 20000;
    for (int i = 0; i < samples; ++i) {
        const SweepPoint x = position_of(i % kPoints);
        const double relative =
            (signal.value(x, 1) - signal.clean_value(x, 1)) / baseline(signal, x);
        ASSERT_DOUBLE_EQ(signal.noise_level(x), 0.01 * baseline(signal, x));
        ASSERT_LE(std::abs(relative), 0.035);
        sum_of_squares += relative * relative;
    }
    EXPECT_NEAR(std::sqrt(sum_of_squares / samples), 0.01, 0.001);
}

// Reading input 2 after each point must not shift input 1's readings, which must stay equal to
// those of a signal that reads input 1 alone.
TEST(SyntheticSignal, ReadingInput2DoesNotChangeTheReadingsOfInput1) {
    // A double-mode scan reads input 2 between the readings of input 1; its
    // input 1 must be the same spectrum as a simple scan's.
    SyntheticSignal simple(9), double_mode(9);
    for (int k = 0; k < kPoints; ++k) {
        const double expected = simple.value(position_of(k), 1);
        ASSERT_EQ(double_mode.value(position_of(k), 1), expected);
        double_mode.value(position_of(k), 2);
    }
}

// A scale of 0.5 must halve the clean value of both inputs; every 37th point is checked.
TEST(SyntheticSignal, ScaleMultipliesEveryValue) {
    SyntheticSignal unit(5), volts(5, 0.5);
    for (int input : {1, 2}) {
        for (int k = 0; k < kPoints; k += 37) {
            EXPECT_DOUBLE_EQ(volts.clean_value(position_of(k), input),
                             0.5 * unit.clean_value(position_of(k), input));
        }
    }
}

// At the same fraction, wavelength 0 and 812.5 nm must give identical clean values.
TEST(SyntheticSignal, LinesFollowTheSweepFractionWhateverTheWavelength) {
    // "lineas" places its lines in the range the user scans, as before.
    SyntheticSignal signal(6);
    for (int k = 0; k < kPoints; k += 41) {
        const SweepPoint at = position_of(k);
        EXPECT_EQ(signal.clean_value(at, 1), signal.clean_value({812.5, at.fraction}, 1));
    }
}

// Input 1 of a sample-built signal is the sample's light times 0.55. Its noisy readings stay
// within 2√3 noise levels of that, plus 1e-12 slack. Input 2 is the lamp reference times 0.55,
// returned with no noise.
TEST(SyntheticSignal, ASampleIsReadWithTheDetectorsNoiseAndItsScale) {
    const auto ruby = std::make_shared<RubySample>(0.0);
    SyntheticSignal volts(ruby, 4, 0.55);
    const SweepPoint peak{kRubyR1Nm, 0.5};
    EXPECT_DOUBLE_EQ(volts.clean_value(peak, 1), 0.55 * ruby->light(peak));
    EXPECT_DOUBLE_EQ(volts.clean_value(peak, 2), 0.55 * lamp_reference(kRubyR1Nm));
    for (int i = 0; i < 200; ++i) {
        const double reading = volts.value(peak, 1);
        ASSERT_LE(std::abs(reading - volts.clean_value(peak, 1)),
                  2 * std::sqrt(3.0) * volts.noise_level(peak) + 1e-12);
    }
    EXPECT_EQ(volts.value(peak, 2), volts.clean_value(peak, 2)) << "the reference has no noise";
}

// Fractions wrap modulo 1: 1.25 reads as 0.25, 3.5 as 0.5, -0.25 as 0.75 and 1.0 as 0. NaN and
// infinity read as 0.
TEST(SyntheticSignal, PositionsWrapAroundAndNonNumbersReadAsTheStart) {
    const SyntheticSignal signal(11);
    struct Case {
        double position;
        double same_as;
    };
    const Case cases[] = {{1.25, 0.25}, {3.5, 0.5}, {-0.25, 0.75},
                          {1.0, 0.0},   {NAN, 0.0}, {INFINITY, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const SweepPoint at{0, c.position}, same{0, c.same_as};
        EXPECT_NEAR(signal.clean_value(at, 1), signal.clean_value(same, 1), 1e-12);
        EXPECT_NEAR(signal.clean_value(at, 2), signal.clean_value(same, 2), 1e-12);
    }
}

}  // namespace
}  // namespace lumo
