#include "energy/energy_scale.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "energy/comparison_file.h"
#include "files/file_io.h"
#include "support/errors.h"
#include "support/test_data.h"

namespace lumo {
namespace {

using test::error_of;

using test::data;

TEST(EnergyLimits, TheSmallerFirstWhicheverWayTheRangeRuns) {
    for (const auto& [l1, l2] : {std::pair{400.0, 800.0}, std::pair{800.0, 400.0}}) {
        const auto limits = energy_limits(l1, l2);
        ASSERT_TRUE(limits) << l1;
        EXPECT_DOUBLE_EQ(limits->first, 1.54975) << l1;
        EXPECT_DOUBLE_EQ(limits->second, 3.0995) << l1;
    }
    // 0 nm has no energy: the start-up range 0-500 gives no limits.
    EXPECT_FALSE(energy_limits(0, 500));
    EXPECT_FALSE(energy_limits(500, 0));
}

TEST(PointEnergies, EachPointIsWhereTheScanMeasuredIt) {
    // Point i at 400 + (i - 1) 0.8 nm, as the scan takes it: point 1 on Lon1, point 500 at
    // 799.2 nm, one step short of Lon2.
    struct Case {
        int point;
        double nm;
    };
    const std::vector<float> e = point_energies(400, 800, 500);
    ASSERT_EQ(e.size(), 500u);
    for (const Case& c : {Case{1, 400}, Case{2, 400.8}, Case{250, 599.2}, Case{500, 799.2}})
        EXPECT_EQ(e[static_cast<std::size_t>(c.point - 1)], static_cast<float>(1239.8 / c.nm))
            << "point " << c.point;
    EXPECT_FLOAT_EQ(e[0], 3.0995f);
    EXPECT_FLOAT_EQ(e[499], 1.551301f);
    // A range that passes through 0 nm: the point there has no energy (-10, 0 nm).
    EXPECT_EQ(error_of([] { point_energies(-10, 10, 2); }), 11);
    EXPECT_EQ(error_of([] { point_energies(0, 500, 500); }), 11);
    EXPECT_EQ(error_of([] { point_energies(1e-45, 1e-45, 1); }), 6);
}

// The energies are computed eight points at a time on the processor's vector unit: they are the
// plain formula's, point by point, to the bit, over any range and count (the points after the
// last whole group of eight included), and a point at 0 nm anywhere raises 11.
TEST(PointEnergies, GiveThePlainFormulasBitsOverAnyRange) {
    std::mt19937 random(29);
    std::uniform_real_distribution<double> nm(150, 3000);
    std::uniform_int_distribution<int> count(1, 300);
    for (int k = 0; k < 400; ++k) {
        const double lon1 = nm(random), lon2 = nm(random);
        const double n = k % 5 == 0 ? count(random) + 0.5 : count(random);  // also a fraction
        const std::vector<float> e = point_energies(lon1, lon2, n);
        ASSERT_EQ(static_cast<double>(e.size()), std::floor(n));
        for (int i = 1; i <= n; ++i) {
            const double lambda = lon1 + (i - 1) * (lon2 - lon1) / n;
            const auto expected = static_cast<float>(1239.8 / lambda);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(e[static_cast<std::size_t>(i - 1)]),
                      std::bit_cast<std::uint32_t>(expected))
                << lon1 << ".." << lon2 << ", point " << i << " of " << n;
        }
    }
    // Point 12 of 20 at 0 nm (-11 + 11 x 1 nm), in the group of eight that runs 9..16.
    EXPECT_EQ(error_of([] { point_energies(-11, 9, 20); }), 11);
    EXPECT_EQ(error_of([] { point_energies(-3, 17, 20); }), 11);  // point 4, in the first group
    EXPECT_EQ(error_of([] { point_energies(-19, 1, 20); }), 11);  // point 20, after the last
}

TEST(ComparisonFile, KeepsTheSpectrumReadersRefusals) {
    const ComparisonSpectrum zero = parse_comparison_file(read_file(data("asc_zero_count.ASC")));
    EXPECT_EQ(zero.num_puntos, 500);
    EXPECT_EQ(zero.values.size(), 500u);
    EXPECT_EQ(zero.energies.size(), 500u);
    EXPECT_FLOAT_EQ(zero.energies[0], static_cast<float>(1239.8 / 400));
    EXPECT_FLOAT_EQ(zero.energies[499], static_cast<float>(1239.8 / 899));
    EXPECT_EQ(error_of([] { parse_comparison_file(read_file(data("asc_6000.ASC"))); }), 9);
    EXPECT_EQ(error_of([] { parse_comparison_file(read_file(data("asc_short.ASC"))); }), 62);
    EXPECT_EQ(error_of([] { parse_comparison_file("2\r\n0\r\n0\r\n1\r\n2\r\n"); }), 11);
    // The information texts are not needed.
    EXPECT_EQ(parse_comparison_file("2\r\n400\r\n800\r\n1\r\n2\r\n").values,
              (std::vector<float>{1, 2}));
}

}  // namespace
}  // namespace lumo
