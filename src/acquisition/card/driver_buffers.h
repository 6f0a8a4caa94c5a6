// What every card driver of this program does the same way, whatever is behind it (the
// simulated card, Comedi): it writes its records into the caller's buffers, found by
// their tokens in its address table (card_driver.h), never beyond the size registered;
// it builds the features record with its table of ranges; and it checks a reading's
// record and hands the voltage over. Each driver keeps its own error codes, which it
// names here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/card/address_table.h"
#include "acquisition/card/card_records.h"

namespace lumo {

// A driver's own codes for the refusals below.
struct CardRefusals {
    std::int32_t invalid_parameter;
    std::int32_t invalid_address;
    std::int32_t buffer_too_small;
    std::int32_t invalid_channel;
    std::int32_t invalid_gain;
};

// One entry of the gain table: its code and the text of its measuring range.
struct GainEntry {
    std::int16_t code = 0;
    std::string text;
};

// DRV_DeviceGetList and DRV_DeviceGetSubList: at most max_entries of `records` at the
// list's address; `written` receives how many. 0 or the refusal.
std::int32_t write_device_records(const AddressTable& addresses, std::uint32_t list_address,
                                  std::int16_t max_entries,
                                  const std::vector<DeviceRecord>& records, std::int16_t& written,
                                  const CardRefusals& codes);

// DRV_DeviceGetFeatures and DRV_AIGetConfig: `size` bytes into the request's buffer; a
// request size above 0 limits the room further. 0 or the refusal.
std::int32_t write_requested(const AddressTable& addresses, const RequestRecord& request,
                             const std::uint8_t* data, std::size_t size, const CardRefusals& codes);

// The features record: the channels and the gain table (its first 16 entries).
FeaturesRecord features_record(std::int16_t differential_channels,
                               std::int16_t single_ended_channels,
                               const std::vector<GainEntry>& gains);

// The checks of DRV_AIConfig and DRV_AIVoltageIn common to every driver: the channel
// among the device's `channels` and the gain code among `gains`. 0 or the refusal.
std::int32_t check_channel(std::int16_t channel, std::int16_t gain_code, std::int16_t channels,
                           const std::vector<GainEntry>& gains, const CardRefusals& codes);

// Room for a 32-bit float at the reading's value address. 0 or the refusal.
std::int32_t check_value_address(const AddressTable& addresses, const ReadingRecord& reading,
                                 const CardRefusals& codes);

// The voltage written, as a 32-bit float, at the reading's value address (checked).
void deliver_voltage(const AddressTable& addresses, const ReadingRecord& reading, float volts);

}  // namespace lumo
