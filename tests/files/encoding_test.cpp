#include "files/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace lumo {
namespace {

TEST(Encoding, Windows1252AndUtf8BothWays) {
    struct Case {
        const char* cp1252;
        const char* utf8;
    };
    const Case cases[] = {
        {"Informaci\xF3n", "Información"},
        {"\xD1"
         "and\xFA",
         "Ñandú"},
        {"\x80 \x97 \x85", "€ — …"},  // bytes 0x80..0x9F are not Latin-1
        {"\x8C\x9C\x8A\x9F", "ŒœŠŸ"},
        {"\xA0\xB0\xFF", "\u00A0°ÿ"},
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // undefined in 1252
        {"plain ASCII, \"quoted\"\r\n", "plain ASCII, \"quoted\"\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252_to_utf8(c.cp1252), c.utf8) << c.utf8;
        EXPECT_EQ(utf8_to_cp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

TEST(Encoding, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

TEST(Encoding, TheCharactersThatWouldBecomeAQuestionMarkAreNamedOnce) {
    struct Case {
        std::string utf8;
        std::string named;
    };
    const Case cases[] = {
        {"GaAs, cara (100) ñ € ¿? «»", ""},  // all of it Windows-1252
        {"T → 5 K, ≈ 2 GPa →", "→≈"},        // each once, in order
        {"λ = 5 µm", "λ"},
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80"},
        {"a\xC3", "\uFFFD"},  // malformed bytes: the replacement character
        {"\x80x\xFF", "\uFFFD"},
        {"\xE0\x80\xAF", "\uFFFD"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(unencodable_characters(c.utf8), c.named) << c.utf8;
}

TEST(Encoding, WhatWindows1252CannotHoldBecomesAQuestionMark) {
    struct Case {
        std::string utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"λ = 5 µm", "? = 5 \xB5m"},
        {"中文", "??"},
        {"\xF0\x9F\x98\x80!", "?!"},   // outside the basic plane
        {"a\xC3", "a?"},               // cut short at the end
        {"\xC3(", "?("},               // lead byte without its continuation
        {"\x80x", "?x"},               // stray continuation byte
        {"\xC0\xAF", "??"},            // overlong '/'
        {"\xE0\x80\xAF", "???"},       // overlong, three bytes
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
        {"\xFF\xFE", "??"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_cp1252(c.utf8), c.cp1252);
    }
}

}  // namespace
}  // namespace lumo
