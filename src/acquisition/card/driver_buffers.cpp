/*
 * Gives the card drivers their shared buffer writes and argument checks. Each function finds the
 * caller's token in the AddressTable and refuses with the driver's own code from CardRefusals when
 * the token is unknown or its registered size is too small. It copies bytes only after every check
 * has passed, so a refused call leaves the buffer as it was. The features builder and the channel
 * check read the same gain table, so a gain code is accepted exactly when it appears in the
 * features.
 */
#include "acquisition/card/driver_buffers.h"

#include <algorithm>
#include <cstring>

namespace lumo {

std::int32_t write_device_records(const AddressTable& addresses, std::uint32_t list_address,
                                  std::int16_t max_entries,
                                  const std::vector<DeviceRecord>& records, std::int16_t& written,
                                  const CardRefusals& codes) {
    // A negative limit is refused before the lookup; a limit of 0 succeeds with written set to 0.
    if (max_entries < 0) return codes.invalid_parameter;
    const auto target = addresses.find(list_address);
    if (!target) return codes.invalid_address;
    // With 3 records and max_entries 2, two records are written and the buffer needs room for 2 *
    // DeviceRecord::kSize bytes.
    const std::size_t count = std::min(records.size(), static_cast<std::size_t>(max_entries));
    // The room for every record is checked before the first memcpy, so no list is ever half
    // written; `written` changes only on success.
    if (target->size < count * DeviceRecord::kSize) return codes.buffer_too_small;
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(target->data + i * DeviceRecord::kSize, records[i].bytes.data(),
                    DeviceRecord::kSize);
    written = static_cast<std::int16_t>(count);
    return 0;
}

std::int32_t write_requested(const AddressTable& addresses, const RequestRecord& request,
                             const std::uint8_t* data, std::size_t size,
                             const CardRefusals& codes) {
    if (request.size() < 0) return codes.invalid_parameter;
    const auto target = addresses.find(request.buffer_address());
    if (!target) return codes.invalid_address;
    std::size_t room = target->size;
    // A size of 0 means the whole registered size. With 100 bytes registered, a request size of 40
    // and 60 bytes to write, room is 40, so the call is refused with buffer_too_small.
    if (request.size() > 0) room = std::min(room, static_cast<std::size_t>(request.size()));
    if (room < size) return codes.buffer_too_small;
    std::memcpy(target->data, data, size);
    return 0;
}

FeaturesRecord features_record(std::int16_t differential_channels,
                               std::int16_t single_ended_channels,
                               const std::vector<GainEntry>& gains) {
    FeaturesRecord features;
    features.set_differential_channels(differential_channels);
    features.set_single_ended_channels(single_ended_channels);
    // Gains beyond kGainEntries are dropped, and the gain count matches the number of entries
    // written.
    const int count = static_cast<int>(std::min<std::size_t>(
        gains.size(), static_cast<std::size_t>(FeaturesRecord::kGainEntries)));
    features.set_gain_count(static_cast<std::int16_t>(count));
    for (int i = 0; i < count; ++i) {
        features.set_gain_code(i, gains[static_cast<std::size_t>(i)].code);
        features.set_range_text(i, gains[static_cast<std::size_t>(i)].text);
    }
    return features;
}

std::int32_t check_channel(std::int16_t channel, std::int16_t gain_code, std::int16_t channels,
                           const std::vector<GainEntry>& gains, const CardRefusals& codes) {
    // The channel must lie in 0..channels-1, so a device with 0 channels refuses every channel;
    // the gain code only has to appear somewhere in the table.
    if (channel < 0 || channel >= channels) return codes.invalid_channel;
    const bool known = std::any_of(gains.begin(), gains.end(),
                                   [&](const GainEntry& g) { return g.code == gain_code; });
    return known ? 0 : codes.invalid_gain;
}

std::int32_t check_value_address(const AddressTable& addresses, const ReadingRecord& reading,
                                 const CardRefusals& codes) {
    const auto target = addresses.find(reading.value_address());
    if (!target) return codes.invalid_address;
    if (target->size < sizeof(float)) return codes.buffer_too_small;
    return 0;
}

// Repeats the lookup and size check and writes nothing if they fail, which is why callers run
// check_value_address first to get a refusal code.
void deliver_voltage(const AddressTable& addresses, const ReadingRecord& reading, float volts) {
    const auto target = addresses.find(reading.value_address());
    if (target && target->size >= sizeof volts) std::memcpy(target->data, &volts, sizeof volts);
}

}  // namespace lumo
