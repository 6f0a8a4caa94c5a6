#include "sample/thickness.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

}  // namespace
}  // namespace lumo
