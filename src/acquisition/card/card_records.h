// The records exchanged with the analog-input card driver, byte for byte.
//
// The driver fills and reads these records as raw bytes at fixed offsets, with
// little-endian integers, so each record here is a byte array of the driver's
// size with typed accessors for the fields the program uses. The layout does not
// depend on the compiler's packing, and the accessors assemble integers byte by
// byte, so it does not depend on the machine's byte order either. Bytes that no
// accessor names are kept as they are (zero in a new record).
//
// Texts inside the records are 8-bit characters (Windows-1252), ended by a NUL
// when shorter than their field. The text accessors take and give UTF-8, the
// program's text in memory: characters without an 8-bit code are written as '?',
// and a text longer than its field is cut.
//
// Addresses inside the records (the buffer of a request, the float of a reading)
// are the driver's 32-bit tokens from DRV_GetAddress (card_driver.h), not
// pointers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace lumo {

// A record of N bytes with little-endian field access.
template <std::size_t N>
struct ByteRecord {
    static constexpr std::size_t kSize = N;
    std::array<std::uint8_t, N> bytes{};

    std::uint16_t get_u16(std::size_t offset) const {
        return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    }
    std::int16_t get_i16(std::size_t offset) const {
        return static_cast<std::int16_t>(get_u16(offset));
    }
    std::uint32_t get_u32(std::size_t offset) const {
        return static_cast<std::uint32_t>(get_u16(offset)) |
               (static_cast<std::uint32_t>(get_u16(offset + 2)) << 16);
    }
    void set_u16(std::size_t offset, std::uint16_t value) {
        bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    void set_i16(std::size_t offset, std::int16_t value) {
        set_u16(offset, static_cast<std::uint16_t>(value));
    }
    void set_u32(std::size_t offset, std::uint32_t value) {
        set_u16(offset, static_cast<std::uint16_t>(value & 0xFFFF));
        set_u16(offset + 2, static_cast<std::uint16_t>(value >> 16));
    }

    friend bool operator==(const ByteRecord&, const ByteRecord&) = default;
};

// The 8-bit text of a field of `width` bytes (up to its first NUL), as UTF-8.
std::string read_record_text(const std::uint8_t* field, std::size_t width);
// Writes `text` into a field of `width` bytes as 8-bit characters: at most
// `width` - 1 of them when `nul_ended` (a NUL always follows), else at most
// `width`; the rest of the field is filled with NULs.
void write_record_text(std::uint8_t* field, std::size_t width, std::string_view text,
                       bool nul_ended);

// Device record (56 bytes, no padding): an entry of the device list or of a
// device's module list.
struct DeviceRecord : ByteRecord<56> {
    static constexpr std::size_t kNameOffset = 4;
    static constexpr std::size_t kNameWidth = 50;  // NUL included

    std::uint32_t device_number() const { return get_u32(0); }
    void set_device_number(std::uint32_t number) { set_u32(0, number); }
    // The name up to its NUL; at most 49 characters are stored.
    std::string name() const { return read_record_text(bytes.data() + kNameOffset, kNameWidth); }
    void set_name(std::string_view name) {
        write_record_text(bytes.data() + kNameOffset, kNameWidth, name, true);
    }
    std::int16_t num_modules() const { return get_i16(54); }
    void set_num_modules(std::int16_t count) { set_i16(54, count); }
};

// The device list and the module list hold 256 records, index 0..255.
inline constexpr std::size_t kDeviceListEntries = 256;
using DeviceList = std::array<DeviceRecord, kDeviceListEntries>;

// Features record (520 bytes), filled by DRV_DeviceGetFeatures. Only the fields
// below carry meaning; the driver leaves the others at 0.
struct FeaturesRecord : ByteRecord<520> {
    static constexpr int kGainEntries = 16;
    static constexpr std::size_t kGainTableOffset = 56;
    static constexpr std::size_t kGainEntrySize = 28;
    static constexpr std::size_t kRangeTextOffset = 12;  // within an entry
    static constexpr std::size_t kRangeTextWidth = 16;

    std::int16_t differential_channels() const { return get_i16(28); }
    void set_differential_channels(std::int16_t count) { set_i16(28, count); }
    std::int16_t single_ended_channels() const { return get_i16(30); }
    void set_single_ended_channels(std::int16_t count) { set_i16(30, count); }
    std::int16_t gain_count() const { return get_i16(52); }
    void set_gain_count(std::int16_t count) { set_i16(52, count); }

    // Gain table entry `index`, 0..15; any other index throws std::out_of_range
    // (a caller with an index from a list that may have no selection, -1, must
    // check it first).
    std::int16_t gain_code(int index) const { return get_i16(entry_offset(index)); }
    void set_gain_code(int index, std::int16_t code) { set_i16(entry_offset(index), code); }
    // The range text ("+/- 10V"): all 16 bytes, or up to the first NUL.
    std::string range_text(int index) const {
        return read_record_text(bytes.data() + entry_offset(index) + kRangeTextOffset,
                                kRangeTextWidth);
    }
    void set_range_text(int index, std::string_view text) {
        write_record_text(bytes.data() + entry_offset(index) + kRangeTextOffset, kRangeTextWidth,
                          text, false);
    }

    // Offset of gain entry `index` in the record; std::out_of_range outside 0..15.
    static std::size_t entry_offset(int index);
};

// Analog-input configuration record (8 bytes), filled by DRV_AIGetConfig. The
// 32-bit channel configuration at offset 4: its lower 16 bits choose the inputs
// (not 0: differential, 0: single-ended); for a module its upper 16 bits
// (offset 6) are the trigger mode. Offsets 0..3 are the driver's and unused.
struct AIConfigRecord : ByteRecord<8> {
    std::uint32_t channel_configuration() const { return get_u32(4); }
    void set_channel_configuration(std::uint32_t value) { set_u32(4, value); }
    std::uint16_t input_mode() const { return get_u16(4); }  // the lower 16 bits
    bool differential() const { return input_mode() != 0; }
    std::int16_t trigger_mode() const { return get_i16(6); }  // the upper 16 bits
};

// Request record (8 bytes: 32-bit buffer address at 0, 16-bit buffer size at 4,
// 2 bytes of padding), handed to DRV_DeviceGetFeatures and DRV_AIGetConfig. A
// size of 0 (as the program leaves it) lets the driver use the size registered
// with the address.
struct RequestRecord : ByteRecord<8> {
    std::uint32_t buffer_address() const { return get_u32(0); }
    void set_buffer_address(std::uint32_t address) { set_u32(0, address); }
    std::int16_t size() const { return get_i16(4); }
    void set_size(std::int16_t size) { set_i16(4, size); }
};

// Channel record (4 bytes), handed to DRV_AIConfig: channel at 0, gain code at 2.
struct ChannelRecord : ByteRecord<4> {
    std::int16_t channel() const { return get_i16(0); }
    void set_channel(std::int16_t channel) { set_i16(0, channel); }
    std::int16_t gain_code() const { return get_i16(2); }
    void set_gain_code(std::int16_t code) { set_i16(2, code); }
};

// Reading record (12 bytes), handed to DRV_AIVoltageIn for every reading:
// channel at 0, gain code at 2, trigger mode at 4, 2 bytes of padding, and at 8
// the address of the 32-bit float that receives the voltage.
struct ReadingRecord : ByteRecord<12> {
    std::int16_t channel() const { return get_i16(0); }
    void set_channel(std::int16_t channel) { set_i16(0, channel); }
    std::int16_t gain_code() const { return get_i16(2); }
    void set_gain_code(std::int16_t code) { set_i16(2, code); }
    std::int16_t trigger_mode() const { return get_i16(4); }
    void set_trigger_mode(std::int16_t mode) { set_i16(4, mode); }
    std::uint32_t value_address() const { return get_u32(8); }
    void set_value_address(std::uint32_t address) { set_u32(8, address); }
};

// The records are their bytes and nothing else, so that a record, or an array
// of them, can be handed to the driver as one buffer of sizeof bytes.
template <class Record, std::size_t Size>
inline constexpr bool kIsPlainRecord =
    sizeof(Record) == Size && alignof(Record) == 1 &&
    std::is_standard_layout_v<Record>&& std::is_trivially_copyable_v<Record>;
static_assert(kIsPlainRecord<DeviceRecord, 56>);
static_assert(kIsPlainRecord<FeaturesRecord, 520>);
static_assert(kIsPlainRecord<AIConfigRecord, 8>);
static_assert(kIsPlainRecord<RequestRecord, 8>);
static_assert(kIsPlainRecord<ChannelRecord, 4>);
static_assert(kIsPlainRecord<ReadingRecord, 12>);
static_assert(sizeof(DeviceList) == kDeviceListEntries * 56);

}  // namespace lumo
