/*
 * Converts text between Windows-1252 bytes on disk and UTF-8 in memory. Reading maps each byte to
 * one code point, using kHigh for 0x80..0x9F and the byte's own value otherwise, and encodes that
 * code point with append_utf8. Writing decodes and checks each UTF-8 sequence, then maps its code
 * point back through to_cp1252. unencodable_characters runs utf8_to_cp1252 on one sequence at a
 * time, so what it reports always matches what a write would produce.
 */
#include "files/encoding.h"

#include <array>
#include <cstdint>

namespace lumo {

namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// Only handles up to three bytes, which is enough here because its one caller passes bytes up to
// 0xFF or kHigh entries below 0x10000. Example: U+20AC gives E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Bytes 0x00..0x7F and 0xA0..0xFF are their own code points. The 32 code points in kHigh are found
// by a linear search, e.g. U+20AC sits at index 0 and gives 0x80. The five undefined bytes are
// stored in kHigh as themselves, so they map back.
char to_cp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
        if (kHigh[k] == cp) return static_cast<char>(0x80 + k);
    }
    return '?';
}

}  // namespace

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    // Leaves some room beyond one output byte per input byte, since each high byte grows to two or
    // three bytes.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            append_utf8(out, b < 0xA0 ? kHigh[b - 0x80] : char32_t{b});
        }
    }
    return out;
}

std::string unencodable_characters(std::string_view utf8) {
    std::string found;
    const auto note = [&found](std::string_view c) {
        if (found.find(c) == std::string::npos) found += c;
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // Bytes below 0xC2 (ASCII, stray continuation bytes, overlong C0/C1 leads) and above 0xF4
        // are taken one at a time.
        const std::size_t announced = b < 0xC2    ? 1
                                      : b <= 0xDF ? 2
                                      : b <= 0xEF ? 3
                                      : b <= 0xF4 ? 4
                                                  : 1;
        const std::string_view sequence = utf8.substr(i, announced);
        const std::string written = utf8_to_cp1252(sequence);
        // More than one output byte means the sequence was malformed or cut short. A lone high
        // byte also converts to '?' and must not be reported as itself.
        if (written.size() != 1 || (b >= 0x80 && sequence.size() == 1)) {
            note("\uFFFD");  // a malformed byte: skipped alone, as the conversion does
            ++i;
            continue;
        }
        // A literal '?' in the text is not a loss.
        if (written == "?" && sequence != "?") note(sequence);
        i += announced;
    }
    return found;
}

std::string utf8_to_cp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // Length and smallest code point of the sequence announced by the lead byte.
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        // Leads 0x80..0xC1 and 0xF5..0xFF leave length at 0, which makes the sequence invalid.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, cp = b & 0x1F, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, cp = b & 0x0F, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, cp = b & 0x07, minimum = 0x10000;
        }
        // A sequence cut off by the end of the text is invalid.
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) {
                valid = false;
            } else {
                cp = (cp << 6) | (cont & 0x3F);
            }
        }
        // Rejects overlong forms such as E0 80 80, which decodes to 0 (below 0x800), as well as
        // surrogates.
        if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
            valid = false;
        }
        if (valid) {
            out.push_back(to_cp1252(cp));
            i += length;
        } else {
            out.push_back('?');  // one '?' per malformed byte; resynchronise on the next
            ++i;
        }
    }
    return out;
}

}  // namespace lumo
