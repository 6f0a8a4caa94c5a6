#include "sample/thickness.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "files/run_error.h"
#include "support/errors.h"

namespace lumo {
namespace {

using test::error_of;

EntryArray maxima(std::initializer_list<float> values) {
    EntryArray a;
    int i = 1;
    for (float v : values) a(i++) = v;
    return a;
}

TEST(Thickness, FromTheMeanSpacingAndTheMeanWavelength) {
    struct Case {
        const char* what;
        EntryArray lon;
        int count;
        double indice;
        float grosor;
    };
    const Case cases[] = {
        // spacing 20, mean 630: 630^2 / (1000 * 20 * 2 * 3.5)
        {"evenly spaced", maxima({600, 620, 640, 660}), 4, 3.5, 2.835f},
        // spacing 11, mean 516: 266256 / 44000 = 6.0512727...
        {"uneven spacing", maxima({500, 510, 521, 533}), 4, 2, 6.051273f},
        {"marked towards shorter wavelengths", maxima({660, 640, 620, 600}), 4, 3.5, 2.835f},
        {"three maxima", maxima({633.2f, 621.9f, 611}), 3, 2.6, 6.703487f},
        // Only the requested count is used: the entries after it are an earlier run's.
        {"entries beyond the count ignored", maxima({600, 620, 640, 660, 9999}), 4, 3.5, 2.835f},
        // The spacing is the mean of the steps, not the end-to-end step over the count.
        {"two maxima", maxima({600, 620}), 2, 1, 9.3025f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(thickness_from_maxima(c.lon, c.count, c.indice), c.grosor) << c.what;
}

TEST(Thickness, ACalculationThatCannotBeMadeRaisesItsError) {
    struct Case {
        const char* what;
        EntryArray lon;
        int count;
        double indice;
        int error;
        std::string description;
    };
    const Case cases[] = {
        {"one maximum", maxima({600}), 1, 3.5, 11, kPocosMaximos},
        {"no maximum", maxima({}), 0, 3.5, 11, kPocosMaximos},
        {"negative count", maxima({600, 620}), -3, 3.5, 11, kPocosMaximos},
        {"one point pressed twice", maxima({600, 600}), 2, 3.5, 11, kEspaciadoCero},
        {"steps that cancel", maxima({600, 620, 600}), 3, 3.5, 11, kEspaciadoCero},
        {"index 0", maxima({600, 620}), 2, 0, 11, kIndiceCero},
        {"negative index", maxima({600, 620}), 2, -3.5, 5, kIndiceNegativo},
        // 372100 / (40000 * 1e-40): beyond what the 32-bit Grosor holds.
        {"result beyond a float", maxima({600, 620}), 2, 1e-40, 6, "Desbordamiento"},
    };
    for (const auto& c : cases) {
        try {
            thickness_from_maxima(c.lon, c.count, c.indice);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number, c.error) << c.what;
            EXPECT_EQ(e.description, c.description) << c.what;
        }
    }
}

TEST(Thickness, ACountBeyondTheTablesIsRefusedRatherThanRead) {
    EXPECT_EQ(error_of([] { thickness_from_maxima(maxima({600, 620}), 101, 3.5); }), 9);
}

TEST(ThicknessText, IsCutToSixCharactersUnlessDigitsOrTheExponentWouldGo) {
    struct Case {
        float grosor;
        const char* text;
    };
    const Case cases[] = {
        {2.835f, " 2.835"},
        {6.051273f, " 6.051"},
        {12.34567f, " 12.34"},
        {-2.5f, "-2.5"},
        {3, " 3"},
        {0.5f, " .5"},
        {12345.67f, " 12345"},
        {123456.8f, " 123456.8"},
        {1234567, " 1234567"},
        {1.234568e7f, " 1.234568E+07"},
        {1.5e-7f, " 1.5E-07"},
    };
    for (const auto& c : cases) EXPECT_EQ(thickness_text(c.grosor), c.text) << c.grosor;
}

TEST(ThicknessText, TheResultBoxReadsInMicrometres) {
    EXPECT_EQ(thickness_message(2.835f), "Grosor de la muestra:  2.835 micras");
}

// Expected values from numpy.polyfit of f = n(λ)/λ on the order with the weights
// w = 1 / ((A + 3 B/λ²) / λ²)² (numpy's w= is √w), σ of the slope from cov='unscaled' times
// Σ w r² / (M - 2); the maxima taken as 32-bit floats as the table keeps them:
//   l = np.sort(np.float32(maxima).astype(float)); u = 1/l; f = (A + B*u*u)*u
//   w = 1/((A + 3*B*u*u)*u*u)**2; k = np.arange(len(l))
//   (b, a), cov = np.polyfit(k, f, 1, w=np.sqrt(w), cov='unscaled')
//   d = 1/(2*abs(b))/1000; sigma = d*sqrt(cov[0,0]*sum(w*(f-a-b*k)**2)/(len(l)-2))/abs(b)
TEST(ThicknessFromOrders, FitsTheOrderWeighingEachMaximumByItsErrorInOneOverLambda) {
    // 2 n(λ) d / λ = m for m = 24 down to 10 with n = 2.3 + 4·10⁴ nm²/λ², d = 2 µm, found
    // with scipy.optimize.brentq and kept as 32-bit floats: a dispersive film over 400-1000 nm.
    const EntryArray dispersive =
        maxima({938.17816f, 856.20502f, 788.13215f, 730.74115f, 681.73309f, 639.42212f, 602.54376f,
                570.13129f, 541.43311f, 515.85584f, 492.92517f, 472.25726f, 453.53833f, 436.50943f,
                420.95496f});
    struct Case {
        const char* what;
        EntryArray lon;
        int count;
        double indice, dispersion;
        double grosor, sigma;
    };
    const Case cases[] = {
        {"evenly spaced in wavelength", maxima({600, 620, 640, 660}), 4, 3.5, 0, 2.838318059655204,
         0.05717479450176386},
        {"marked towards shorter wavelengths", maxima({660, 640, 620, 600}), 4, 3.5, 0,
         2.838318059655204, 0.05717479450176386},
        {"marked in any order", maxima({521, 500, 533, 510}), 4, 2, 0, 6.045088352423241,
         0.09215892229756065},
        {"three maxima", maxima({633.2f, 621.9f, 611}), 3, 2.6, 0, 6.702761560661127,
         0.0006717111045988843},
        // 2 n d / lambda = m for m = 23 down to 10: a 2 um film of index 2.4 over 400-1000 nm,
        // where the laboratory's formula reads 3 % low.
        {"the fringes of a 2 um film",
         maxima({417.3913f, 436.3636f, 457.1429f, 480, 505.2632f, 533.3333f, 564.7059f, 600, 640,
                 685.7143f, 738.4615f, 800, 872.7273f, 960}),
         14, 2.4, 0, 2.0, 0},
        // With its dispersion the film comes back; taken as n = 2.3 it reads 13 % high, many σ
        // off: the spacing measures the group index.
        {"a dispersive film given its B", dispersive, 15, 2.3, 4e4, 2.0, 0},
        {"a dispersive film taken as n = 2.3", dispersive, 15, 2.3, 0, 2.2686623540316937,
         0.017201971727871804},
    };
    for (const auto& c : cases) {
        const std::optional<OrderThickness> t =
            thickness_from_orders(c.lon, c.count, c.indice, c.dispersion);
        ASSERT_TRUE(t) << c.what;
        EXPECT_NEAR(t->grosor_um, c.grosor, 1e-6 * c.grosor) << c.what;
        EXPECT_NEAR(t->sigma_um, c.sigma, 1e-6 * c.grosor) << c.what;
        EXPECT_EQ(t->maxima, c.count) << c.what;
    }
}

TEST(ThicknessFromOrders, NeedsThreeDistinctMaximaAndAPositiveIndex) {
    struct Case {
        const char* what;
        EntryArray lon;
        int count;
        double indice;
    };
    const Case cases[] = {
        {"two maxima", maxima({600, 620}), 2, 3.5},
        {"one point pressed twice", maxima({600, 620, 620}), 3, 3.5},
        {"a wavelength of 0", maxima({0, 600, 620}), 3, 3.5},
        {"a negative wavelength", maxima({-600, 600, 620}), 3, 3.5},
        {"index 0", maxima({600, 620, 640}), 3, 0},
        {"negative index", maxima({600, 620, 640}), 3, -3.5},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(thickness_from_orders(c.lon, c.count, c.indice)) << c.what;
    // A dispersion that makes the index (or the group index) negative at a maximum: -4·10⁵
    // nm² at 600 nm takes 1.11 from 1.5 (n > 0) but 3.33 from it in n + 2 B/λ².
    EXPECT_FALSE(thickness_from_orders(maxima({600, 620, 640}), 3, 1.5, -4e5));
    EXPECT_FALSE(thickness_from_orders(maxima({600, 620, 640}), 3, 1.5, -1e6));
    EXPECT_TRUE(thickness_from_orders(maxima({600, 620, 640}), 3, 1.5, -1e5));
}

TEST(ThicknessFromOrders, TheLineGivesSigmaToTwoDigitsAndTheThicknessToTheSameDecimals) {
    struct Case {
        OrderThickness t;
        const char* text;
    };
    const Case cases[] = {
        {{2.8291418200674223, 0.056842035444671916, 4}, "2.829 ± 0.057 µm (4 máximos)"},
        {{6.702789236373698, 0.0006718619197172226, 3}, "6.70279 ± 0.00067 µm (3 máximos)"},
        {{12.34, 1.26, 20}, "12.3 ± 1.3 µm (20 máximos)"},
        {{1234.4, 25, 5}, "1234 ± 25 µm (5 máximos)"},
        // Maxima exactly on a line: four decimals, trailing zeros dropped.
        {{2.00004, 0, 3}, "2 ± 0 µm (3 máximos)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(order_thickness_text(c.t),
                  std::string("Grosor por órdenes de interferencia: ") + c.text);
    EXPECT_EQ(thickness_message(2.835f, OrderThickness{2.829, 0.057, 4}),
              "Grosor de la muestra:  2.835 micras\nGrosor por órdenes de interferencia: 2.829 ± "
              "0.057 µm (4 máximos)");
    EXPECT_EQ(thickness_message(2.835f, std::nullopt), "Grosor de la muestra:  2.835 micras");
    EXPECT_EQ(thickness_message(2.835f, OrderThickness{2.0001, 0.0012, 15}, true),
              "Grosor de la muestra:  2.835 micras\nGrosor por órdenes de interferencia: 2.0001 "
              "± 0.0012 µm (15 máximos, n = A + B/λ²)");
}

}  // namespace
}  // namespace lumo
