/*
 * Checks the byte layouts of the fixed-size driver records. Each setter must write its field
 * little-endian at a fixed offset and leave every other byte zero. Each accessor must read raw
 * bytes back, signed where the field is signed, and texts are kept as NUL-ended Windows-1252. The
 * two helpers compare slices of a record's `bytes` array and sweep the whole array for stray
 * writes. The tests cover DeviceRecord, FeaturesRecord with its 28-byte gain entries, the small
 * channel, request, reading and configuration records, a DeviceList laid out as consecutive
 * records, and gain indices that must be refused.
 */
#include "acquisition/card/card_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumo {
namespace {

// The bytes [offset, offset + count) of a record.
template <class Record>
std::vector<int> bytes_at(const Record& record, std::size_t offset, std::size_t count) {
    // Each byte is widened to int so the result compares with brace lists of int literals and
    // failures print numbers, not characters; offset + count must stay within the record, as
    // nothing here checks it.
    std::vector<int> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(record.bytes[offset + i]);
    return out;
}

// Bytes that no setter wrote must stay 0.
template <class Record>
void expect_zero_except(const Record& record,
                        std::vector<std::pair<std::size_t, std::size_t>> used) {
    // A byte is exempt if it falls in any of the half-open ranges; a range need not cover a NUL
    // terminator, since that byte is expected to be zero anyway.
    for (std::size_t i = 0; i < Record::kSize; ++i) {
        bool inside = false;
        for (auto [offset, count] : used) inside = inside || (i >= offset && i < offset + count);
        if (!inside) {
            EXPECT_EQ(record.bytes[i], 0) << "byte " << i;
        }
    }
}

// Layout: device number in bytes 0..3, name from byte 4, module count as a signed 16-bit value at
// 54..55, so -2 is 0xFFFE stored as FE FF.
TEST(CardRecords, DeviceRecordFieldsAtTheirOffsetsLittleEndian) {
    DeviceRecord record;
    record.set_device_number(0x12345678u);
    record.set_name("DEMO");
    record.set_num_modules(-2);
    EXPECT_EQ(bytes_at(record, 0, 4), (std::vector<int>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(bytes_at(record, 4, 5), (std::vector<int>{'D', 'E', 'M', 'O', 0}));
    EXPECT_EQ(bytes_at(record, 54, 2), (std::vector<int>{0xFE, 0xFF}));
    // The name range is only 4 bytes because its NUL at byte 8 is zero and needs no exemption.
    expect_zero_except(record, {{0, 4}, {4, 4}, {54, 2}});
    EXPECT_EQ(record.device_number(), 0x12345678u);
    EXPECT_EQ(record.name(), "DEMO");
    EXPECT_EQ(record.num_modules(), -2);
}

// The name field runs from byte 4 to 53: at most 49 characters, then the NUL at 53, just before
// the module count at 54.
TEST(CardRecords, DeviceNameIsCutTo49CharactersAndEndedByNul) {
    DeviceRecord record;
    // 0x0303 makes both count bytes nonzero, so a name written past byte 53 would change the count
    // read back.
    record.set_num_modules(0x0303);
    record.set_name(std::string(60, 'A'));
    EXPECT_EQ(record.name(), std::string(49, 'A'));
    EXPECT_EQ(record.bytes[4 + 49], 0);
    EXPECT_EQ(record.num_modules(), 0x0303) << "the name never reaches the module count";

    // A shorter name clears what a longer one left.
    record.set_name("B");
    EXPECT_EQ(record.name(), "B");
    // Bytes 5..53 must all be zero again, so set_name clears the whole field, not only the new
    // text and its NUL.
    EXPECT_EQ(bytes_at(record, 5, 49), std::vector<int>(49, 0));
}

// Offsets used: differential channels at 28, single-ended at 30, gain count at 52, gain entries
// from 56.
TEST(CardRecords, FieldsReadFromRawBytes) {
    // The driver writes bytes; the accessors must read them little-endian and
    // signed where the field is signed.
    FeaturesRecord features;
    features.bytes[28] = 0x08;  // differential channels
    features.bytes[30] = 0x10;  // single-ended channels
    features.bytes[52] = 0x05;  // gain entries
    // Entry i starts at 56 + i * 28; entry 3 starts at 140, with its code in the first two bytes
    // and its range text from byte 12 of the entry.
    const std::size_t entry3 = 56 + 3 * 28;
    // 0xFF 0xFF read as a signed 16-bit code gives -1, which the gain_code check below relies on.
    features.bytes[entry3] = 0xFF;
    features.bytes[entry3 + 1] = 0xFF;
    std::memcpy(&features.bytes[entry3 + 12], "+/- 1.25V", 9);
    EXPECT_EQ(features.differential_channels(), 8);
    EXPECT_EQ(features.single_ended_channels(), 16);
    EXPECT_EQ(features.gain_count(), 5);
    EXPECT_EQ(features.gain_code(3), -1);
    EXPECT_EQ(features.range_text(3), "+/- 1.25V");

    AIConfigRecord config;
    // Bytes 0..3 are ignored here; the configuration word is bytes 4..7 little-endian, 0x00020001,
    // whose low half (1) is the input mode and high half (2) the trigger mode.
    config.bytes = {0xAA, 0xBB, 0xCC, 0xDD, 0x01, 0x00, 0x02, 0x00};
    EXPECT_EQ(config.channel_configuration(), 0x00020001u);
    EXPECT_EQ(config.input_mode(), 1);
    EXPECT_TRUE(config.differential());
    EXPECT_EQ(config.trigger_mode(), 2);
    // Clearing byte 4 sets the input mode to 0 while the trigger half stays 2, so differential()
    // must look at the input mode, not at the whole word.
    config.bytes[4] = 0;
    EXPECT_FALSE(config.differential()) << "upper bits alone do not make inputs differential";
}

TEST(CardRecords, FeaturesGainTableEntriesAre28BytesFrom56) {
    FeaturesRecord features;
    features.set_differential_channels(8);
    features.set_single_ended_channels(16);
    features.set_gain_count(16);
    features.set_gain_code(0, 0x0102);
    features.set_range_text(0, "+/- 10V");
    features.set_gain_code(15, 4);
    features.set_range_text(15, "0123456789ABCDEF");  // fills all 16 bytes, no NUL
    EXPECT_EQ(bytes_at(features, 28, 4), (std::vector<int>{8, 0, 16, 0}));
    EXPECT_EQ(bytes_at(features, 52, 2), (std::vector<int>{16, 0}));
    // Gain code 0x0102 is stored low byte first at entry 0, bytes 56..57.
    EXPECT_EQ(bytes_at(features, 56, 2), (std::vector<int>{0x02, 0x01}));
    // Entry 0's text starts at 56 + 12 = 68 and is followed by its NUL.
    EXPECT_EQ(bytes_at(features, 68, 8), (std::vector<int>{'+', '/', '-', ' ', '1', '0', 'V', 0}));
    // Entry 15 starts at 56 + 15 * 28 = 476 and ends at 504, the end of the table.
    const std::size_t last = 56 + 15 * 28;
    EXPECT_EQ(last + 28, 504u);
    EXPECT_EQ(bytes_at(features, last, 2), (std::vector<int>{4, 0}));
    EXPECT_EQ(features.bytes[last + 12], '0');
    EXPECT_EQ(features.bytes[last + 27], 'F');
    EXPECT_EQ(features.range_text(15), "0123456789ABCDEF");
    // {68, 7} exempts "+/- 10V" without its NUL, and {last + 12, 16} the 16-character text that
    // fills bytes 488..503 exactly.
    expect_zero_except(features, {{28, 4}, {52, 2}, {56, 2}, {68, 7}, {last, 2}, {last + 12, 16}});
}

TEST(CardRecords, GainEntryOutsideTheTableIsRefused) {
    // -1 is what a range list without a selection gives.
    FeaturesRecord features;
    // -1 lies below the table, 16 is just past its 16 entries, and 1000 is far past.
    for (int index : {-1, 16, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(features.gain_code(index), std::out_of_range);
        EXPECT_THROW(features.range_text(index), std::out_of_range);
        EXPECT_THROW(features.set_gain_code(index, 1), std::out_of_range);
        EXPECT_THROW(features.set_range_text(index, "x"), std::out_of_range);
    }
    // Equality with a default record shows that each refused setter threw before writing anything.
    EXPECT_EQ(features, FeaturesRecord{}) << "a refused index writes nothing";
}

TEST(CardRecords, SmallRecordsLayouts) {
    ChannelRecord channel;
    channel.set_channel(15);
    channel.set_gain_code(-3);
    // ChannelRecord keeps the channel at 0..1 and the gain code at 2..3; -3 is FD FF.
    EXPECT_EQ(bytes_at(channel, 0, 4), (std::vector<int>{15, 0, 0xFD, 0xFF}));

    RequestRecord request;
    request.set_buffer_address(0xA1B2C3D4u);
    // RequestRecord keeps the buffer address at 0..3 and the size at 4..7; 520 is 0x0208, stored
    // as 08 02.
    request.set_size(520);
    EXPECT_EQ(bytes_at(request, 0, 8),
              (std::vector<int>{0xD4, 0xC3, 0xB2, 0xA1, 0x08, 0x02, 0, 0}));

    ReadingRecord reading;
    reading.set_channel(3);
    reading.set_gain_code(2);
    // ReadingRecord: channel at 0, gain at 2, trigger mode at 4, value address at 8.
    reading.set_trigger_mode(0x0102);
    reading.set_value_address(0x00010203u);
    EXPECT_EQ(bytes_at(reading, 0, 12), (std::vector<int>{3, 0, 2, 0, 0x02, 0x01, 0, 0,  //
                                                          0x03, 0x02, 0x01, 0x00}));
    EXPECT_EQ(reading.value_address(), 0x00010203u);

    AIConfigRecord config;
    config.set_channel_configuration(0x00030001u);
    // set_channel_configuration writes only bytes 4..7, leaving 0..3 zero.
    EXPECT_EQ(bytes_at(config, 0, 8), (std::vector<int>{0, 0, 0, 0, 1, 0, 3, 0}));
}

// DeviceList has no padding between records: record 1 starts at byte 56, and record 255 (which
// must exist) at 255 * 56 = 14280, with its module count at offset 54.
TEST(CardRecords, AListOfDeviceRecordsIsOneBufferOfConsecutiveRecords) {
    DeviceList list{};
    list[1].set_device_number(7);
    list[255].set_num_modules(9);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&list);
    EXPECT_EQ(raw[56], 7);
    EXPECT_EQ(raw[255 * 56 + 54], 9);
}

TEST(CardRecords, TextsAreEightBitCharactersOfWindows1252) {
    struct Case {
        const char* text;        // UTF-8, as the program holds it
        std::vector<int> bytes;  // as the driver holds it
        const char* read_back;
    };
    const Case cases[] = {
        {"Módulo", {'M', 0xF3, 'd', 'u', 'l', 'o', 0}, "Módulo"},
        {"± 5 V", {0xB1, ' ', '5', ' ', 'V', 0}, "± 5 V"},
        {"€ – ™", {0x80, ' ', 0x96, ' ', 0x99, 0}, "€ – ™"},
        {"日本", {'?', '?', 0}, "??"},
        {"a\xC3"
         "b",
         {'a', '?', 'b', 0},
         "a?b"},                            // a broken UTF-8 sequence
        {"\xE2\x82", {'?', '?', 0}, "??"},  // cut short at the end
    };
    // Each character that Windows-1252 has becomes one byte; an unmappable character, or each byte
    // of a broken or cut-short UTF-8 sequence, becomes '?'; reading back turns the bytes into
    // UTF-8 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DeviceRecord record;
        record.set_name(c.text);
        EXPECT_EQ(bytes_at(record, 4, c.bytes.size()), c.bytes);
        EXPECT_EQ(record.name(), c.read_back);
    }
}

}  // namespace
}  // namespace lumo
