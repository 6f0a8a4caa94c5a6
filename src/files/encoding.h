// Text encodings: the program's files are Windows-1252 on disk, texts are UTF-8 in memory.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// Every byte maps to one character. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number, as
// Windows itself maps them, so they survive a round trip.
std::string cp1252_to_utf8(std::string_view bytes);

// A character Windows-1252 cannot hold becomes '?', and so does each byte of malformed UTF-8
// (stray continuation bytes, overlong forms, surrogates, code points beyond U+10FFFF).
std::string utf8_to_cp1252(std::string_view utf8);

// The characters of `utf8` that utf8_to_cp1252 turns into '?', each once, in the order they
// first appear ("→", "€" is kept as Windows-1252 holds it); malformed bytes appear as U+FFFD.
// Empty when the text reaches a file as it is.
std::string unencodable_characters(std::string_view utf8);

}  // namespace lumo
