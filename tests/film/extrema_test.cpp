// The fringe extremes Lumo finds by itself, on spectra of the simulated film whose extremes are
// known: 2 n d = m λ at the maxima (whole m) and the minima (half m) of a transparent film.
#include "film/extrema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "film_spectra.h"

namespace lumo {
namespace {

// A 2 µm film of n = 2.6 on s = 1.52, transparent above 650 nm (gap 2.2 eV at 563 nm):
// maxima where 10400 / λ is whole, minima where it is half.
const FilmSample kFilm(2.0, 2.6, 0, 1.52, 2.2);

double order_at(double lambda) { return 2 * 2.6 * 2000 / lambda; }

TEST(FringeExtrema, AreFoundWhereTheOrderIsWholeOrHalf) {
    for (const double noise : {0.0, 0.01}) {
        SCOPED_TRACE(noise);
        const test::FilmScan scan = test::film_scan(kFilm, 650, 1500, 4000, 7, noise);
        const ExtremaSearch found = find_fringe_extrema(scan.lambda_nm, scan.t);
        // Orders 16 (maximum at 650 nm, the range's end, left out) down to 7 at 1486 nm:
        // 15.5, 15, ... 7 are 18 extremes.
        ASSERT_EQ(found.extrema.size(), 18u);
        for (std::size_t k = 0; k < found.extrema.size(); ++k) {
            const FringeExtremum& e = found.extrema[k];
            const double m = order_at(e.lambda_nm);
            const bool maximum = e.kind == ExtremumKind::Maximum;
            EXPECT_NEAR(m, std::round(m * 2) / 2, noise > 0 ? 0.01 : 0.002) << e.lambda_nm;
            EXPECT_EQ(maximum, std::fabs(m - std::round(m)) < 0.25) << e.lambda_nm;
            if (k > 0) {
                EXPECT_NE(e.kind, found.extrema[k - 1].kind) << "alternate";
            }
            EXPECT_FALSE(e.by_hand);
        }
        EXPECT_NEAR(found.noise, noise, noise > 0 ? 0.001 : 1e-4);
    }
}

TEST(FringeExtrema, NoneInNoiseAloneNorInTheOpaqueEnd) {
    // Noise around a level: no fringe.
    std::vector<double> lambda, t;
    std::mt19937 random(3);
    for (int i = 0; i < 3000; ++i) {
        lambda.push_back(500 + 0.2 * i);
        t.push_back(0.8 + 0.01 * (static_cast<double>(random()) / 4294967296.0 - 0.5) * 3.46);
    }
    EXPECT_TRUE(find_fringe_extrema(lambda, t).extrema.empty());
    // Through the edge into the opaque film: every extreme lies where the film still passes
    // light (T_M above a few per cent), none in the noise beyond.
    const test::FilmScan scan = test::film_scan(kFilm, 450, 1000, 5000, 11, 0.01);
    const ExtremaSearch found = find_fringe_extrema(scan.lambda_nm, scan.t);
    ASSERT_GE(found.extrema.size(), 8u);
    for (const FringeExtremum& e : found.extrema) {
        const double x = std::exp(-kFilm.absorption_cm(e.lambda_nm) * 2e-4);
        EXPECT_GT(x, 0.05) << e.lambda_nm;
    }
}

TEST(FringeExtrema, AHandPlacedOneGoesToTheTopNearby) {
    const test::FilmScan scan = test::film_scan(kFilm, 650, 1500, 4000, 7, 0.0);
    // The maximum of order 10 lies at 1040 nm, 52 nm from the next minimum; clicked 8 nm off
    // and looked for within a third of that: found within half a step of the scan (0.21 nm).
    EXPECT_NEAR(refine_extremum(scan.lambda_nm, scan.t, 1048, ExtremumKind::Maximum, 17), 1040,
                0.1);
    // Asked for a minimum there: no minimum within reach, the click stays.
    EXPECT_EQ(refine_extremum(scan.lambda_nm, scan.t, 1048, ExtremumKind::Minimum, 17), 1048);
    // Outside the spectrum, or with no point within reach: stays.
    EXPECT_EQ(refine_extremum(scan.lambda_nm, scan.t, 2000, ExtremumKind::Maximum, 17), 2000);
}

TEST(FringeExtrema, TheNoiseOfSecondDifferences) {
    std::vector<double> quadratic;
    for (int i = 0; i < 100; ++i) quadratic.push_back(0.001 * i * i);
    EXPECT_NEAR(noise_from_second_differences(quadratic), 0, 1e-12) << "no noise in a parabola";
    EXPECT_EQ(noise_from_second_differences({1, 2, 3}), 0) << "too few";
    // Gaussian noise of σ 0.02 over 20000 values: read within 3 %.
    std::mt19937 random(5);
    std::normal_distribution<double> normal(0, 0.02);
    std::vector<double> noisy;
    for (int i = 0; i < 20000; ++i) noisy.push_back(normal(random));
    EXPECT_NEAR(noise_from_second_differences(noisy), 0.02, 0.0006);
}

}  // namespace
}  // namespace lumo
