/*
 * Converts record text fields between UTF-8 and their 8-bit bytes, and locates the features
 * record's gain entries.
 */
#include "acquisition/card/card_records.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "files/encoding.h"

namespace lumo {

std::string read_record_text(const std::uint8_t* field, std::size_t width) {
    std::size_t length = 0;
    while (length < width && field[length] != 0) ++length;
    return cp1252_to_utf8(std::string_view(reinterpret_cast<const char*>(field), length));
}

void write_record_text(std::uint8_t* field, std::size_t width, std::string_view text,
                       bool nul_ended) {
    const std::string bytes = utf8_to_cp1252(text);
    // For width 50 and a 60-byte text, 49 bytes are copied and a NUL follows; the memset also
    // clears old bytes.
    const std::size_t room = nul_ended && width > 0 ? width - 1 : width;
    const std::size_t length = std::min(bytes.size(), room);
    std::memcpy(field, bytes.data(), length);
    std::memset(field + length, 0, width - length);
}

std::size_t FeaturesRecord::entry_offset(int index) {
    if (index < 0 || index >= kGainEntries) {
        throw std::out_of_range("gain table entry " + std::to_string(index) + " outside 0..15");
    }
    // Entry 15 spans 476..503, inside the 520 bytes.
    return kGainTableOffset + static_cast<std::size_t>(index) * kGainEntrySize;
}

}  // namespace lumo
