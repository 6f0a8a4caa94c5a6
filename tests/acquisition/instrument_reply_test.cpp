// An instrument's reply is a reading only when the whole reply is one number.
#include "acquisition/hpib/instrument_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace lumo {
namespace {

using Kind = InstrumentReply::Kind;

TEST(InstrumentReply, OnlyOneWholeNumberIsAReading) {
    struct Case {
        std::string reply;
        Kind kind;
        float value;
    };
    const Case cases[] = {
        {"1.5", Kind::Number, 1.5f},
        {"1.5\r\n", Kind::Number, 1.5f},
        {" -2.5E-03 \r", Kind::Number, -2.5e-3f},
        {"+7", Kind::Number, 7.0f},
        {".5\n\n", Kind::Number, 0.5f},
        {"9.9E+37", Kind::Number, 9.9e37f},  // the overload code: the scan tells it apart
        {"1.#INF", Kind::NotANumber, 0},
        {"-1.#IND", Kind::NotANumber, 0},
        {"1.#QNAN", Kind::NotANumber, 0},
        {"12abc", Kind::NotANumber, 0},
        {"1.5 2.5", Kind::NotANumber, 0},
        {"1.5\n2.5", Kind::NotANumber, 0},
        {"OVLD", Kind::NotANumber, 0},
        {"inf", Kind::NotANumber, 0},
        {"nan", Kind::NotANumber, 0},
        {"", Kind::NotANumber, 0},
        {"\r\n", Kind::NotANumber, 0},
        {std::string("1.5\0", 4), Kind::NotANumber, 0},
        {"3.5E+38", Kind::OutOfRange, 0},  // beyond a 32-bit float
        {"1E400", Kind::OutOfRange, 0},    // beyond a double
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.reply + "\"");
        const InstrumentReply r = parse_instrument_reply(c.reply);
        EXPECT_EQ(r.kind, c.kind);
        if (c.kind == Kind::Number) {
            EXPECT_EQ(r.value, c.value);
        }
    }
}

}  // namespace
}  // namespace lumo
