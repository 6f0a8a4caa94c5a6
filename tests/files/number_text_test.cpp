#include "files/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "files/run_error.h"
#include "support/errors.h"

namespace lumo {
namespace {

using test::error_of;

TEST(NumberText, DoubleFollowsTheProgramsConventions) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.5, " .5"},
        {-0.25, "-.25"},
        {500, " 500"},
        {-500, "-500"},
        {1.5e-7, " 1.5E-07"},
        {-1.5e-7, "-1.5E-07"},
        {1e15, " 1E+15"},
        {1e14, " 100000000000000"},
        {123456789012345678.0, " 1.23456789012346E+17"},
        {0.0001, " .0001"},   // exponent -4 is still written out
        {0.00001, " 1E-05"},  // below -4 it is not
        {1e100, " 1E+100"},   // three exponent digits when needed
        {2.5e-300, " 2.5E-300"},
        {0, " 0"},
        {-0.0, " 0"},
        {1.0 / 3, " .333333333333333"},
        {-2.0 / 3, "-.666666666666667"},
        {static_cast<double>(632.8f), " 632.799987792969"},  // the float widened to a double
        {632.8, " 632.8"},
        {0.1 + 0.2, " .3"},             // 15 digits hide the last bit
        {999999999999999.9, " 1E+15"},  // rounding to 15 digits carries into the exponent
        {1.5, " 1.5"},
        {10.25, " 10.25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberText, FloatHasSevenDigits) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {12345678.0f, " 1.234568E+07"},
        {1234567.0f, " 1234567"},
        {632.8f, " 632.8"},
        {1.0f / 3, " .3333333"},
        {-0.25f, "-.25"},
        {0.5f, " .5"},
        {1.5e-7f, " 1.5E-07"},
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {FLT_MAX, " 3.402823E+38"},
        {-4.2f, "-4.2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberText, IntegersPrintTheirDigits) {
    EXPECT_EQ(number_text(13), " 13");
    EXPECT_EQ(number_text(std::int16_t{-5}), "-5");
    EXPECT_EQ(number_text(std::int32_t{0}), " 0");
    EXPECT_EQ(number_text(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(bare_text(500), "500");
    EXPECT_EQ(bare_text(-7), "-7");
}

TEST(NumberText, BareTextDropsOnlyTheLeadingBlank) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.5, ".5"}, {-0.25, "-.25"}, {500, "500"},       {1.5e-7, "1.5E-07"},
        {-0.0, "0"}, {1e15, "1E+15"}, {-1e-20, "-1E-20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bare_text(c.value), c.text) << "value " << c.value;
    }
    EXPECT_EQ(bare_text(12345678.0f), "1.234568E+07");
    EXPECT_EQ(bare_text(632.8f), "632.8");
    EXPECT_EQ(bare_text(-0.0f), "0");
}

TEST(NumberText, FixedDecimalsKeepTheirTrailingZeros) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.78, 3, " 1.780"},     {0.5, 2, " .50"},     {-0.25, 1, "-.2"},  // half to even
        {1000, 0, " 1000"},      {691.6, 1, " 691.6"}, {-1.9925, 3, "-1.992"},
        {-0.0004, 2, " .00"},    {0, 0, " 0"},         {1.7762177650429798, 3, " 1.776"},
        {694.995, 2, " 695.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed_text(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
    EXPECT_THROW(fixed_text(std::numeric_limits<double>::infinity(), 2), RunError);
}

TEST(NumberText, NonFiniteNumbersAreAnOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(error_of([&] { number_text(inf); }), 6);
    EXPECT_EQ(error_of([&] { number_text(-inf); }), 6);
    EXPECT_EQ(error_of([&] { number_text(nan); }), 6);
    EXPECT_EQ(error_of([&] { number_text(static_cast<float>(inf)); }), 6);
    EXPECT_EQ(error_of([&] { bare_text(nan); }), 6);
    EXPECT_EQ(error_of([&] { bare_text(std::numeric_limits<float>::quiet_NaN()); }), 6);
}

// The printf reference with the program's conventions applied, built independently of the
// module: the same digits and exponent form as %.15G / %.7G in the "C" locale.
std::string printf_reference(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    std::string s = buf;
    if (s == "-0") s = "0";
    const bool negative = s[0] == '-';
    std::string digits = negative ? s.substr(1) : s;
    if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
    return (negative ? "-" : " ") + digits;
}

TEST(NumberText, AgreesWithPrintfOverAllMagnitudes) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-320, 308);
    std::uniform_int_distribution<int> digits(0, 9);
    for (int k = 0; k < 20000; ++k) {
        double v = mantissa(random) * std::pow(10.0, exponent(random));
        if (k % 4 == 0) v = std::round(v * 1000) / 1000;  // short decimals, integers, zeros
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(number_text(v), printf_reference("%.15G", v)) << "double " << v;
        const auto f = static_cast<float>(v);
        if (std::isfinite(f)) {
            ASSERT_EQ(number_text(f), printf_reference("%.7G", f)) << "float " << f;
        }
    }
}

TEST(TextValue, TakesTheLongestLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"2abc", 2},
        {"", 0},
        {"  -.5e1x", -5},
        {"1e", 1},  // an exponent letter without digits is not part of the number
        {"1e+", 1},
        {"1E-x", 1},
        {".", 0},
        {"-", 0},
        {"+3", 3},
        {"5.", 5},
        {"-.25", -0.25},
        {"1.5E-07", 1.5e-7},
        {"1D3", 1000},  // the old double-precision exponent letter
        {"2.5d-1", 0.25},
        {"\t 7 nm", 7},
        {"abc", 0},
        {"e5", 0},
        {" 1 2", 1},  // the number ends at the first blank inside it
        {"110 s", 110},
        {"1.2.3", 1.2},
        {"--5", 0},
        {"0e999999", 0},
        {"1e-400", 0},  // too small for a double: 0, not an error
        {"00012.50", 12.5},
        {" 632.799987792969", 632.799987792969},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_value(c.text), c.value) << "text '" << c.text << "'";
    }
}

TEST(TextValue, TooLargeForADoubleIsAnOverflow) {
    for (const char* text : {"1e999", "-1e999", "1.8E+308", "  9d400"}) {
        EXPECT_EQ(error_of([&] { text_value(text); }), 6) << text;
    }
    EXPECT_EQ(text_value("1.79769313486231E+308"), 1.79769313486231e308);
}

TEST(NumberText, TheLargestDoublesPrintATextThatReadsBack) {
    // Rounded to 15 digits they would pass the largest double; a file holding them could not
    // be read again.
    const double largest = std::numeric_limits<double>::max();
    for (double v : {largest, -largest, 1.7976931348623155e308}) {
        const std::string t = bare_text(v);
        EXPECT_EQ(t, v < 0 ? "-1.79769313486231E+308" : "1.79769313486231E+308");
        EXPECT_EQ(error_of([&] { text_value(t); }), 0) << t;
    }
}

TEST(TextValue, ReadsBackTheTextOfANumber) {
    // 15 digits give back the double they came from whenever it had at most 15 digits.
    for (double v : {0.5, -0.25, 500.0, 1.5e-7, 1e15, 1e14, 632.8, -1234.5678, 2.5e-300}) {
        EXPECT_EQ(text_value(number_text(v)), v) << v;
        EXPECT_EQ(text_value(bare_text(v)), v) << v;
    }
}

TEST(ExactTextValue, AcceptsOneNumberAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"5", 5},
        {" 5 ", 5},
        {"\t-.5\t", -0.5},
        {"5.", 5},
        {"1D3", 1000},
        {"+3", 3},
        {"1.5E-07", 1.5e-7},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"5 5", std::nullopt},
        {"2abc", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exact_text_value(c.text), c.value) << "text '" << c.text << "'";
    }
    EXPECT_EQ(error_of([] { exact_text_value("1e999"); }), 6);
}

// The forms a file's numbers take, and the texts next to them that are no number although
// the C library would read them as one (infinities, NaN, hexadecimal), with the sign of a
// zero kept: what a file line gives does not depend on how it is read.
TEST(ExactTextValue, ReadsTheFormsOfFileNumbersAndNothingTheCLibraryAddsToThem) {
    struct Case {
        const char* text;
        std::optional<double> value;
        bool negative_zero = false;
    };
    const Case cases[] = {
        {"632.8", 632.8},
        {"-1.5E-07", -1.5e-7},
        {"1e+5", 1e5},
        {"-0", 0.0, true},
        {"-1e-400", 0.0, true},  // below the smallest double: a zero that keeps its sign
        {"1e-400", 0.0},
        {"4.9406564584124654E-324", 4.9406564584124654e-324},  // the smallest double
        {"1.7976931348623157E+308", 1.7976931348623157e308},   // the largest
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"-nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1e5.5", std::nullopt},
        {"-.", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = exact_text_value(c.text);
        EXPECT_EQ(got, c.value) << "text '" << c.text << "'";
        if (got) {
            EXPECT_EQ(std::signbit(*got), c.negative_zero || *got < 0) << c.text;
        }
    }
    EXPECT_EQ(error_of([] { exact_text_value("1.7976931348623159E+308"); }), 6);
    EXPECT_EQ(error_of([] { exact_text_value("-1e999"); }), 6);
}

// The quick reading that file readers try first: it reads the common forms, gives the value
// the general reading gives to the bit, stops where the number stops, and leaves to the general
// reading whatever it cannot settle exactly (nullptr).
TEST(QuickNumber, ReadsTheCommonFormsAsTheGeneralReadingDoes) {
    struct Case {
        const char* text;
        std::size_t length;  // what it takes; 0: left to the general reading
    };
    const Case cases[] = {
        {"632.8", 5},
        {"-1.5E-07", 8},
        {"1.5e-07", 7},
        {"+3", 2},
        {"5.", 2},
        {".5", 2},
        {"-.25", 4},
        {"1D3", 3},
        {"1d-3", 4},
        {"-0", 2},
        {"0.000", 5},
        {"0E999999", 8},             // zero whatever the exponent
        {"9007199254740992", 16},    // 2^53, the largest whole number a double holds exactly
        {"9007199254740993", 0},     // one more: rounding needed
        {"1234567890123456789", 0},  // 19 digits beyond 2^53
        {"1e22", 4},
        {"1e23", 0},  // 10^23 is no exact double
        {"1e-22", 5},
        {"1e-23", 0},
        {"1.7976931348623157E+308", 0},
        {"-1e-400", 0},  // a zero that keeps its sign, left to the general reading
        {"12,5", 2},
        {"7\r\n", 1},
        {"3 4", 1},
        {"1e", 0},  // an exponent letter with no digit: the field is no number
        {"1e+", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"-.", 0},
        {"e5", 0},
        {"inf", 0},
        {"nan", 0},
        {"0x10", 1},  // the 0, then x: no number as a whole field
        {"\"5\"", 0},
    };
    for (const Case& c : cases) {
        const std::string_view text(c.text);
        double value = 12345;
        const char* end = quick_number(text.data(), text.data() + text.size(), value);
        if (c.length == 0) {
            EXPECT_EQ(end, nullptr) << c.text;
            EXPECT_EQ(value, 12345) << c.text;
            continue;
        }
        ASSERT_NE(end, nullptr) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(end - text.data()), c.length) << c.text;
        const std::optional<double> general = exact_text_value(text.substr(0, c.length));
        ASSERT_TRUE(general) << c.text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(*general))
            << c.text;
    }
}

// A run of digits read eight bytes at a time stops at the first byte that is no digit, of any
// kind (the bytes just below '0' and above '9', a high Windows-1252 byte, a zero byte), and
// reads no further, whatever follows.
TEST(QuickNumber, StopsAtTheFirstByteThatIsNoDigit) {
    const std::string digits = "31415926535897932";
    for (std::size_t count = 1; count <= 16; ++count) {  // 16 digits: still below 2^53
        for (const char after : {'\r', '/', ':', ' ', ',', '\xB3', '\xF0', '\0'}) {
            const std::string text = digits.substr(0, count) + after + "77777777";
            double value = 0;
            const char* end = quick_number(text.data(), text.data() + text.size(), value);
            ASSERT_EQ(end, text.data() + count) << count << " digits, then byte " << int(after);
            EXPECT_EQ(value, std::strtod(digits.substr(0, count).c_str(), nullptr)) << count;
        }
    }
}

// Every float written as a file writes it (7 digits) and every double written with 15 digits
// reads quickly to the value that strtod gives (the C library's correctly rounded reading),
// across all magnitudes.
TEST(QuickNumber, ReadsWrittenNumbersToTheBitAsStrtodDoes) {
    std::mt19937_64 random(29);
    int quick = 0;
    for (int k = 0; k < 200000; ++k) {
        const std::uint64_t bits = random();
        const double wide = std::bit_cast<double>(bits);
        const float narrow = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        for (const std::string& text :
             {std::isfinite(wide) ? bare_text(wide) : std::string("0"),
              std::isfinite(narrow) ? bare_text(narrow) : std::string("0")}) {
            double value = 0;
            const char* end = quick_number(text.data(), text.data() + text.size(), value);
            if (end == nullptr) continue;
            ++quick;
            ASSERT_EQ(end, text.data() + text.size()) << text;
            const double expected = std::strtod(text.c_str(), nullptr);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
                << text;
        }
    }
    // Random bits give every magnitude, most beyond 10^±22; those in range are read quickly.
    EXPECT_GT(quick, 10000);
}

TEST(StoreInteger, RoundsHalfToEvenAndOverflowsOutsideItsRange) {
    struct Case {
        double value;
        int expected;  // 0 with error 6 when it does not fit
        int error;
    };
    const Case int16_cases[] = {
        {2.5, 2, 0},
        {3.5, 4, 0},
        {-2.5, -2, 0},
        {-3.5, -4, 0},
        {0.5, 0, 0},
        {1.5, 2, 0},
        {2.4999, 2, 0},
        {2.5001, 3, 0},
        {-0.4, 0, 0},
        {32767.0, 32767, 0},
        {32767.4, 32767, 0},
        {32767.5, 0, 6},
        {-32768.0, -32768, 0},
        {-32768.5, -32768, 0},
        {-32768.6, 0, 6},
        {40000, 0, 6},
        {std::numeric_limits<double>::quiet_NaN(), 0, 6},
        {std::numeric_limits<double>::infinity(), 0, 6},
    };
    for (const Case& c : int16_cases) {
        if (c.error == 0) {
            EXPECT_EQ(to_int16(c.value), c.expected) << c.value;
        } else {
            EXPECT_EQ(error_of([&] { to_int16(c.value); }), c.error) << c.value;
        }
    }
    const Case int32_cases[] = {
        {2.5, 2, 0},
        {-2.5, -2, 0},
        {3.5, 4, 0},
        {2147483647.0, 2147483647, 0},
        {2147483647.5, 0, 6},
        {-2147483648.5, -2147483647 - 1, 0},
        {-2147483649.0, 0, 6},
        {1e10, 0, 6},
        {std::numeric_limits<double>::quiet_NaN(), 0, 6},
    };
    for (const Case& c : int32_cases) {
        if (c.error == 0) {
            EXPECT_EQ(to_int32(c.value), c.expected) << c.value;
        } else {
            EXPECT_EQ(error_of([&] { to_int32(c.value); }), c.error) << c.value;
        }
    }
}

TEST(StoreFloat, OverflowsOnlyWhereTheFloatWouldBeInfinite) {
    EXPECT_EQ(to_float(632.8), 632.8f);
    EXPECT_EQ(to_float(static_cast<double>(FLT_MAX)), FLT_MAX);
    EXPECT_EQ(to_float(-static_cast<double>(FLT_MAX)), -FLT_MAX);
    EXPECT_EQ(to_float(3.4028235e38), FLT_MAX);  // just above FLT_MAX still rounds down to it
    EXPECT_EQ(to_float(1e-50), 0.0f);            // underflow is no error
    for (double v : {3.5e38, -3.5e38, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), 0x1.ffffffp+127}) {
        EXPECT_EQ(error_of([&] { to_float(v); }), 6) << v;
    }
}

TEST(CheckedDivide, RefusesWhatAPlainDivisionWouldTurnIntoInfOrNan) {
    EXPECT_EQ(checked_divide(1, 4), 0.25);
    EXPECT_EQ(checked_divide(-3, 2), -1.5);
    EXPECT_EQ(checked_divide(0, 5), 0);
    EXPECT_EQ(error_of([] { checked_divide(1, 0); }), 11);
    EXPECT_EQ(error_of([] { checked_divide(-1, -0.0); }), 11);
    EXPECT_EQ(error_of([] { checked_divide(0, 0); }),
              6);  // 0 / 0 is an overflow, not a division by zero
    EXPECT_EQ(error_of([] { checked_divide(1e300, 1e-300); }), 6);
    EXPECT_EQ(error_of([] { checked_divide(std::numeric_limits<double>::quiet_NaN(), 1); }), 6);
}

}  // namespace
}  // namespace lumo
