#include "energy/peak_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumo {
namespace {

constexpr double kEnergyGauss = 1;      // the energy window's Gaussian: exp(-x^2 / w^2)
constexpr double kAbsorptionGauss = 2;  // the absorption window's: exp(-x^2 / (2 w^2))

TEST(PeakShapes, ValuesAroundAPeakOfHeight2AndHalfWidthOneHundredth) {
    struct Case {
        const char* shape;
        double tipo, divisor;
        double expected[4];  // at 2, 2.005, 2.01 and 2.02 eV
    };
    const Case cases[] = {
        {"Lorentzian", kLorentziana, kEnergyGauss, {2, 1.6, 1, .4}},
        {"Gaussian, energy window", kGaussiana, kEnergyGauss, {2, 1.557602, .735759, .036631}},
        {"Gaussian, absorption window",
         kGaussiana,
         kAbsorptionGauss,
         {2, 1.764994, 1.213061, .270671}},
    };
    const double energies[] = {2, 2.005, 2.01, 2.02};
    const float w = .01f;  // Pico_Anchura is a 32-bit float
    for (const auto& c : cases)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(peak_value(c.tipo, c.divisor, energies[k], 2, 2, w), c.expected[k], 1e-6)
                << c.shape << " at " << energies[k];
}

TEST(PeakShapes, HalfHeightWhereEachShapeSaysItIs) {
    // Built from the definition of half width of each shape, not from the formula.
    struct Case {
        const char* shape;
        double tipo, divisor;
        double half_at;  // distance from E0, in units of w
    };
    const Case cases[] = {
        {"Lorentzian", kLorentziana, kEnergyGauss, 1},
        {"Gaussian, energy window", kGaussiana, kEnergyGauss, std::sqrt(std::log(2.0))},
        {"Gaussian, absorption window", kGaussiana, kAbsorptionGauss, std::sqrt(2 * std::log(2.0))},
    };
    for (const auto& c : cases)
        for (double side : {-1.0, 1.0})
            EXPECT_NEAR(peak_value(c.tipo, c.divisor, 1.7 + side * c.half_at * .04, 1.7, 3, .04),
                        1.5, 1e-12)
                << c.shape;
}

TEST(PeakShapes, ZeroWidthIsTheNarrowLimit) {
    for (double tipo : {kLorentziana, kGaussiana}) {
        EXPECT_EQ(peak_value(tipo, 1, 2, 2, 2, 0), 2);
        EXPECT_EQ(peak_value(tipo, 1, 2.0000001, 2, 2, 0), 0);
        // So narrow that the distance in widths is infinite.
        EXPECT_EQ(peak_value(tipo, 1, 2.5, 2, 2, 1e-320), 0);
    }
}

}  // namespace
}  // namespace lumo
