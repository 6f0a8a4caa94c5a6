// The text a read-out box shows when a number does not fit it: rounded to the digits that
// fit, at least four significant ones, the exponent whole.
#include "qt/fit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumo::qt {
namespace {

// A read-out keeps at least four significant digits and rounds, never cuts: with its exponent
// whole, and without one, its decimals rounded to the room there is.
TEST(FitNumberText, RoundsToTheRoomAndKeepsFourDigitsAndTheExponent) {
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
        {"-2.567114E-07", 10, "-2.567E-07"},
        // Never fewer than four significant digits, the zeros of the rounding kept.
        {" 2.179876E-07", 9, " 2.180E-07"},
        {" 2.567114E-07", 3, " 2.567E-07"},
        {" 9.999999E+05", 9, " 1.000E+06"},
        {"-9.99973E+99", 8, "-1.000E+100"},
        {" 1.200004E+15", 9, " 1.200E+15"},
        // A mantissa with fewer digits stays whole.
        {" 2.46E+38", 7, " 2.46E+38"},
        // Without an exponent: rounded, never cut.
        {" 694.2578", 8, " 694.258"},
        {" 694.2578", 7, " 694.26"},
        {" 694.2578", 6, " 694.3"},
        {" 694.2578", 4, " 694.3"},
        {" 1.088877123456789", 6, " 1.089"},
        {" 9.99996", 6, " 10.000"},
        {"-.000123456", 8, "-.0001235"},
        {" 123456.7", 4, " 123457"},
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
