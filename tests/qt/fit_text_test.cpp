// The text a read-out box shows when a number does not fit it: the exponent stays whole and
// the mantissa is rounded to the digits that fit.
#include "qt/fit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumo::qt {
namespace {

TEST(FitNumberText, KeepsTheExponentAndRoundsTheMantissa) {
    struct Case {
        const char* text;
        std::size_t room;  // characters that fit
        const char* shown;
    };
    const Case cases[] = {
        // Fits: unchanged.
        {" 2.567114E-07", 13, " 2.567114E-07"},
        {" 2.567114E-07", 20, " 2.567114E-07"},
        // One digit less at a time, rounded: never the text's first characters.
        {" 2.567114E-07", 12, " 2.56711E-07"},
        {" 2.567114E-07", 10, " 2.567E-07"},
        {" 2.567114E-07", 9, " 2.57E-07"},
        {" 2.46E+38", 8, " 2.5E+38"},
        {" 2.46E+38", 7, " 2E+38"},
        {"-2.567114E-07", 10, "-2.567E-07"},
        // Rounding up across the point carries into the exponent.
        {" 9.999999E+05", 9, " 1E+06"},
        {" 9.96E-10", 8, " 1E-09"},
        {"-9.97E+99", 8, "-1E+100"},
        // Trailing zeros of the rounded mantissa are dropped, as in every number text.
        {" 1.200004E+15", 9, " 1.2E+15"},
        // Nothing fits: the shortest form, exponent whole, rather than a cut one.
        {" 2.567114E-07", 3, " 3E-07"},
        // Without an exponent the text is left for the box to show from its start: cutting
        // its end drops decimals, not the magnitude.
        {" 1.088877123456789", 6, " 1.088877123456789"},
        {" 123456.7", 4, " 123456.7"},
        // Not a number at all.
        {"abcdefghE", 3, "abcdefghE"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.room));
        const std::string shown =
            fit_number_text(c.text, [&](const std::string& t) { return t.size() <= c.room; });
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace lumo::qt
