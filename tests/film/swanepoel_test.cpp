// The closed formulas of the envelope method against values computed independently with
// mpmath at 30 digits (the script's lines are quoted with each case).
#include "film/swanepoel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace lumo {
namespace {

TEST(Swanepoel, TheBasicExpressionAndItsCoefficients) {
    // n = 2.6, s = 1.52: A = 16 n² s ... ; T = A x / (B - C x cos φ + D x²) at x = .8, φ = 1.1.
    const FilmCoefficients k = film_coefficients(2.6, 1.52);
    EXPECT_NEAR(k.A, 164.4032, 1e-10);
    EXPECT_NEAR(k.B, 229.0996224, 1e-10);
    EXPECT_NEAR(k.C, 51.259392, 1e-10);
    EXPECT_NEAR(k.D, 1.1862016, 1e-12);
    EXPECT_NEAR(*film_transmittance(2.6, 1.52, 0.8, 1.1), 0.622568593466938143, 1e-15);
}

TEST(Swanepoel, TheBareSubstrateBothWays) {
    // 2 s / (s² + 1) at s = 1.52; s = 1/T + √(1/T² - 1) at T = .9.
    EXPECT_NEAR(substrate_transmittance(1.52), 0.918318028032866119, 1e-15);
    EXPECT_NEAR(*substrate_index(0.9), 1.59543321594896373, 1e-14);
    EXPECT_NEAR(*substrate_index(substrate_transmittance(1.52)), 1.52, 1e-12);
    EXPECT_NEAR(*substrate_index(1.0), 1.0, 1e-15) << "no reflection: index 1";
    for (double t : {0.0, -0.1, 1.01, std::nan("")}) EXPECT_FALSE(substrate_index(t)) << t;
}

TEST(Swanepoel, TheIndexFromTheTwoEnvelopes) {
    // N = 2 s (T_M - T_m) / (T_M T_m) + (s² + 1) / 2, n = √(N + √(N² - s²)) for .9183, .63.
    EXPECT_NEAR(*index_from_envelopes(0.9183, 0.63, 1.52), 2.43969219800611774, 1e-14);
    // A transparent film's envelopes give its index back exactly (x = 1).
    for (double n : {1.8, 2.6, 3.5}) {
        const double tmax = *film_transmittance(n, 1.52, 1, 0);
        const double tmin = *film_transmittance(n, 1.52, 1, std::acos(-1.0));
        EXPECT_NEAR(*index_from_envelopes(tmax, tmin, 1.52), n, 1e-12) << n;
    }
    EXPECT_FALSE(index_from_envelopes(0, 0.5, 1.52));
    EXPECT_FALSE(index_from_envelopes(0.9, -0.1, 1.52));
}

TEST(Swanepoel, XFromTheEnvelopeOfTheMaximaAndFromAnyPointOfKnownPhase) {
    // The paper's form: E_M = 8 n² s / T_M + (n² - 1)(n² - s²),
    // x = [E_M - √(E_M² - (n² - 1)³ (n² - s⁴))] / [(n - 1)³ (n - s²)] at n = 3.1, T_M = .71.
    EXPECT_NEAR(*x_from_max_envelope(3.1, 0.71, 1.52), 0.830860853877523419, 1e-14);
    // The smaller root of D T x² - (A + C T cos φ) x + B T = 0: n 3.1, T .5, φ 2.0; and for
    // n = 1.8, below s², where D is negative: T .6, φ .3.
    EXPECT_NEAR(*x_from_transmittance(3.1, 1.52, 0.5, 2.0), 0.912950380140325995, 1e-14);
    EXPECT_NEAR(*x_from_transmittance(1.8, 1.52, 0.6, 0.3), 0.666010259098344809, 1e-14);
    // n = s² makes D = 0: x = B T / (A + C T cos φ).
    const double n = 1.52 * 1.52;
    const FilmCoefficients k = film_coefficients(n, 1.52);
    EXPECT_NEAR(*x_from_transmittance(n, 1.52, 0.5, 0.7),
                k.B * 0.5 / (k.A + k.C * 0.5 * std::cos(0.7)), 1e-14);
    // Round trips through the basic expression, down to an x of 10⁻⁶ (no cancellation).
    for (double x : {1.0, 0.7, 0.05, 1e-6})
        for (double phi : {0.0, 1.0, 3.14159}) {
            const double t = *film_transmittance(2.9, 1.52, x, phi);
            EXPECT_NEAR(*x_from_transmittance(2.9, 1.52, t, phi) / x, 1, 1e-12) << x << " " << phi;
        }
    EXPECT_FALSE(x_from_transmittance(2.9, 1.52, 0, 0));
    EXPECT_FALSE(x_from_transmittance(2.9, 1.52, -0.01, 0));
}

TEST(Swanepoel, TheThicknessFromTwoExtremes) {
    // .5 × 900 × 800 / (2 (900 × 2.62 - 800 × 2.65)): a maximum at 900 nm of index 2.65 and
    // the next minimum at 800 nm of index 2.62 (2 n d = m λ at both, m half an order apart).
    EXPECT_NEAR(*thickness_from_pair(900, 2.65, 800, 2.62, 0.5), 756.302521008403361, 1e-10);
    EXPECT_FALSE(thickness_from_pair(900, 2.0, 800, 2.0 * 800 / 900, 0.5));
}

}  // namespace
}  // namespace lumo
