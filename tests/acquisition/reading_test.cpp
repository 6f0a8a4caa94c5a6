// A reading as a record: what counts as a number from an instrument, how each failure
// is worded for the user, and how the failed points are named.
#include "acquisition/reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lumo {
namespace {

// Each case feeds one float to reading_of with a fixed time of 12.5; a failed reading's reason
// must match the text exactly, and an accepted value must have an empty reason.
TEST(Reading, TheInstrumentsCodesAndNonFiniteValuesAreNoReadings) {
    struct Case {
        float value;
        bool ok;
        const char* reason;
    };
    // The cases bracket the instrument codes. -3e38 is huge but finite and is accepted, and
    // 9.8e37, just below the overload code, is still a number. Both signs of 9.9e37 count as
    // overload, while 9.91e37, infinity and NaN all count as no number.
    const Case cases[] = {
        {1.5f, true, ""},
        {0.0f, true, ""},
        {-3e38f, true, ""},
        {9.9e37f, false, "sobrecarga del instrumento"},       // SCPI overload
        {-9.9e37f, false, "sobrecarga del instrumento"},      // and below the scale
        {9.91e37f, false, "el instrumento no da un número"},  // SCPI not-a-number
        {std::numeric_limits<float>::infinity(), false, "el instrumento no da un número"},
        {std::numeric_limits<float>::quiet_NaN(), false, "el instrumento no da un número"},
        // a number near the codes is a number
        {9.8e37f, true, ""},
    };
    for (const Case& c : cases) {
        // Tags any failure with the input value, so a mismatch shows which of the codes or
        // non-finite values caused it.
        SCOPED_TRACE(c.value);
        const Reading r = reading_of(c.value, 12.5);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.reason, c.reason);
        // The time passes through unchanged for failed readings too, not only for accepted ones.
        EXPECT_EQ(r.time_s, 12.5);
        // value is compared only for accepted readings; the test leaves it unspecified for
        // failures, and a NaN would never compare equal anyway.
        if (c.ok) {
            EXPECT_EQ(r.value, c.value);
        }
    }
}

// Each failure is worded twice: reason for the message and stop_reason for the stop. HP-IB status
// 4 reads as the instrument not responding, and other statuses, including an unknown 99 shown as
// "What?", read as a bus error. A given HpibFault replaces the status text in both wordings, and a
// card text loses its 57 trailing spaces.
TEST(Reading, FailuresAreWordedForTheMessageAndForTheStop) {
    struct Case {
        Reading reading;
        const char* reason;
        const char* stop;
    };
    const Case cases[] = {
        {hpib_failure(4, HpibFault::None, 0), "Timeout (estado 4)",
         "el instrumento no responde (Timeout, estado 4)"},
        {hpib_failure(11, HpibFault::None, 0), "Card is not open (estado 11)",
         "error del bus HP-IB (Card is not open, estado 11)"},
        {hpib_failure(99, HpibFault::None, 0), "What? (estado 99)",
         "error del bus HP-IB (What?, estado 99)"},
        {hpib_failure(1, HpibFault::Unasked, 0), "el instrumento envía datos sin que se le pidan",
         "el instrumento envía datos sin que se le pidan"},
        {hpib_failure(7, HpibFault::NotANumber, 0), "el instrumento no da un número",
         "el instrumento no da un número"},
        {card_failure("Device does not respond" + std::string(57, ' '), 0),
         "Device does not respond", "error de la tarjeta (Device does not respond)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Every constructor used here gives a failed reading, whatever its arguments.
        EXPECT_FALSE(c.reading.ok);
        EXPECT_EQ(c.reading.reason, c.reason);
        EXPECT_EQ(c.reading.stop_reason, c.stop);
    }
}

// point_list_text joins consecutive points into a run with an en dash, so {3, 7, 8, 9, 12} gives
// "3, 7–9, 12". It lists at most six entries and then an ellipsis: the eighth case has seven
// entries (the last being 13–14), so only six show. An empty set gives an empty string.
TEST(Reading, FailedPointsAreNamedInRuns) {
    struct Case {
        std::set<int> points;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{7}, "7"},
        {{40, 41, 42}, "40–42"},
        {{3, 7, 8, 9, 12}, "3, 7–9, 12"},
        {{1, 3, 5, 7, 9, 11}, "1, 3, 5, 7, 9, 11"},
        {{1, 3, 5, 7, 9, 11, 13, 14}, "1, 3, 5, 7, 9, 11, …"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(point_list_text(c.points), c.text);
    }
    // The singular is used only for exactly one: "1 lectura fallida" against "61 lecturas
    // fallidas".
    EXPECT_EQ(failed_readings_text(1), "1 lectura fallida");
    EXPECT_EQ(failed_readings_text(61), "61 lecturas fallidas");
}

}  // namespace
}  // namespace lumo
