/*
 * Implements the simulated card driver. Each DRV_ call first builds its log entry, then returns
 * any failure a test has queued or fixed. Only after that does it look up the handle in handles_
 * and check its arguments with the shared helpers of driver_buffers. Every result passes through
 * finish, which logs it. Open handles keep pointers into devices_, which nothing here changes
 * after construction. Readings come from each handle's SyntheticSignal at the monochromator's
 * current position, clipped to the gain's full scale. Caller buffers are reached only through the
 * tokens that DRV_GetAddress puts in the address table.
 */
#include "acquisition/card/simulated_card.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "acquisition/card/driver_buffers.h"

namespace lumo {

namespace {

using namespace card_error;

// The card reads the sample scaled to volts (about 0.37..4.1 V for "lineas"), so
// that with the amplifier factor of 2 it stays inside the plot.
constexpr double kVoltsPerUnit = 0.55;

// A range as written in the tables below; its gain code comes from its position, given by
// ranges().
struct RangeEntry {
    const char* text;
    double full_scale;
};

// The shared helpers' refusals mapped onto this driver's card_error codes, in the field order of
// CardRefusals.
constexpr CardRefusals kRefusals{kInvalidParameter, kInvalidAddress, kBufferTooSmall,
                                 kInvalidChannel, kInvalidGain};

// Rebuilt on every call from the device's ranges; only the codes and texts are needed by the
// helpers.
std::vector<GainEntry> gains_of(const SimulatedDevice& device) {
    std::vector<GainEntry> gains;
    for (const SimulatedRange& range : device.ranges)
        gains.push_back({range.gain_code, range.text});
    return gains;
}

// A gain table with the codes 0, 1, 2 ... in the order given.
std::vector<SimulatedRange> ranges(std::initializer_list<RangeEntry> entries) {
    std::vector<SimulatedRange> table;
    // Codes follow position, so the five ranges of device 1 get codes 0 to 4 and the demo board's
    // single range gets 0.
    std::int16_t code = 0;
    for (const RangeEntry& entry : entries) table.push_back({code++, entry.text, entry.full_scale});
    return table;
}

}  // namespace

std::string simulated_card_error_text(std::int32_t code) {
    switch (code) {
        case 0:
            return "No error";
        case kInvalidParameter:
            return "Invalid parameter";
        case kInvalidDeviceNumber:
            return "No device with this device number is installed";
        case kDeviceNotOpen:
            return "Device not open";
        case kInvalidAddress:
            return "Buffer address not known to the driver";
        case kBufferTooSmall:
            return "Buffer too small for the data requested";
        case kInvalidChannel:
            return "Input channel not available on this device";
        case kInvalidGain:
            return "Gain code not supported by this device";
        case kInvalidTrigger:
            return "Trigger mode not supported by this device";
        case kNotConfigured:
            return "Analog input not configured";
        case kNoResponse:
            return "Device does not respond";
    }
    // For example, code 42 gives "Unknown error code 42".
    return "Unknown error code " + std::to_string(code);
}

std::vector<SimulatedDevice> standard_simulated_devices() {
    const auto device = [](std::uint32_t number, const char* name, std::int16_t differential,
                           std::int16_t single_ended, std::uint32_t configuration,
                           std::vector<SimulatedRange> gains) {
        SimulatedDevice made;
        made.device_number = number;
        made.name = name;
        made.differential_channels = differential;
        made.single_ended_channels = single_ended;
        made.channel_configuration = configuration;
        made.ranges = std::move(gains);
        return made;
    };
    // Configuration of a module: differential inputs (lower 16 bits not 0) and
    // its trigger mode in the upper 16 bits.
    const auto module_configuration = [](std::uint32_t trigger_mode, std::uint32_t inputs) {
        // Trigger mode 2 with inputs 1 gives 0x20001; channel_count() then picks the differential
        // count, since the lower bits are not 0, and trigger_mode() gives 2.
        return (trigger_mode << 16) | inputs;
    };

    // Configuration 0 makes both cards single-ended, so device 1 accepts 16 channels even though
    // it lists 8 differential ones.
    SimulatedDevice demo = device(0, "DEMO Board I/O=0H", 0, 8, 0, ranges({{"+/- 5V", 5}}));
    SimulatedDevice card = device(1, "Tarjeta simulada 16 canales", 8, 16, 0,
                                  ranges({{"+/- 10V", 10},
                                          {"+/- 5V", 5},
                                          {"+/- 2.5V", 2.5},
                                          {"+/- 1.25V", 1.25},
                                          {"+/- 0.625V", 0.625}}));
    // The chassis has 0 single-ended channels and no ranges, so DRV_AIConfig on it refuses every
    // channel.
    SimulatedDevice chassis = device(2, "Chasis simulado con módulos", 0, 0, 0, {});
    chassis.modules = {
        device(3, "Módulo simulado A (4 canales)", 4, 8, module_configuration(1, 1),
               ranges({{"+/- 10V", 10}, {"+/- 1V", 1}, {"+/- 100mV", 0.1}})),
        device(4, "Módulo simulado B (8 canales)", 8, 16, module_configuration(2, 1),
               ranges({{"+/- 5V", 5}, {"+/- 500mV", 0.5}})),
        device(5, "Módulo simulado C (2 canales)", 2, 4, module_configuration(1, 3),
               ranges({{"+/- 10V", 10}})),
    };
    return {demo, card, chassis};
}

const char* card_call_name(CardCall call) {
    switch (call) {
        case CardCall::DeviceGetList:
            return "DRV_DeviceGetList";
        case CardCall::DeviceGetNumOfList:
            return "DRV_DeviceGetNumOfList";
        case CardCall::DeviceGetSubList:
            return "DRV_DeviceGetSubList";
        case CardCall::DeviceOpen:
            return "DRV_DeviceOpen";
        case CardCall::DeviceClose:
            return "DRV_DeviceClose";
        case CardCall::DeviceGetFeatures:
            return "DRV_DeviceGetFeatures";
        case CardCall::AIGetConfig:
            return "DRV_AIGetConfig";
        case CardCall::AIConfig:
            return "DRV_AIConfig";
        case CardCall::AIVoltageIn:
            return "DRV_AIVoltageIn";
    }
    // Reached only for a value outside the enumerators.
    return "DRV_?";
}

SimulatedCardDriver::SimulatedCardDriver() : SimulatedCardDriver(Options{}) {}

// Without a given sample, a LinesSample is built from the same seed that later offsets each
// handle's signal seed.
SimulatedCardDriver::SimulatedCardDriver(Options options)
    : devices_(std::move(options.devices)),
      seed_(options.seed),
      sample_(options.sample ? std::move(options.sample)
                             : std::make_shared<LinesSample>(options.seed)) {}

void SimulatedCardDriver::set_monochromator(const Monochromator* monochromator) {
    // Resetting to the member still_ keeps monochromator_ non-null, so DRV_AIVoltageIn can always
    // dereference it.
    monochromator_ = monochromator != nullptr ? monochromator : &still_;
}

// --- Driver calls ------------------------------------------------------------------

std::int32_t SimulatedCardDriver::DRV_DeviceGetList(std::uint32_t list_address,
                                                    std::int16_t max_entries,
                                                    std::int16_t& written) {
    // The entry is built before the injected check, so an injected failure is logged as well, with
    // its code.
    std::string entry = "DRV_DeviceGetList(" + std::to_string(max_entries) + ")";
    if (auto code = injected(CardCall::DeviceGetList)) return finish(entry, *code);
    return finish(entry, write_list(devices_, list_address, max_entries, written));
}

std::int32_t SimulatedCardDriver::DRV_DeviceGetNumOfList(std::int16_t& count) {
    std::string entry = "DRV_DeviceGetNumOfList()";
    if (auto code = injected(CardCall::DeviceGetNumOfList)) return finish(entry, *code);
    // Clamped to 32767 so that a very long device list cannot wrap into a negative count.
    count = static_cast<std::int16_t>(
        std::min<std::size_t>(devices_.size(), std::numeric_limits<std::int16_t>::max()));
    return finish(entry, 0);
}

std::int32_t SimulatedCardDriver::DRV_DeviceGetSubList(std::uint32_t device_number,
                                                       std::uint32_t list_address,
                                                       std::int16_t max_entries,
                                                       std::int16_t& written) {
    std::string entry = "DRV_DeviceGetSubList(" + std::to_string(device_number) + "," +
                        std::to_string(max_entries) + ")";
    if (auto code = injected(CardCall::DeviceGetSubList)) return finish(entry, *code);
    // find_device also finds modules, so a sublist asked of a module succeeds with 0 entries,
    // since its module list is empty.
    const SimulatedDevice* device = find_device(device_number);
    if (device == nullptr) return finish(entry, kInvalidDeviceNumber);
    return finish(entry, write_list(device->modules, list_address, max_entries, written));
}

std::int32_t SimulatedCardDriver::DRV_DeviceOpen(std::uint32_t device_number,
                                                 std::int32_t& handle) {
    std::string entry = "DRV_DeviceOpen(" + std::to_string(device_number) + ")";
    if (auto code = injected(CardCall::DeviceOpen)) return finish(entry, *code);
    const SimulatedDevice* device = find_device(device_number);
    if (device == nullptr) return finish(entry, kInvalidDeviceNumber);
    // At the largest int32 the driver refuses with kNoResponse instead of incrementing past it.
    if (next_handle_ == std::numeric_limits<std::int32_t>::max()) {
        return finish(entry, kNoResponse);
    }
    const std::int32_t opened = next_handle_++;
    // The signal seed depends on the driver's seed and the device number, not on the handle: seed
    // 1 and device 3 give 1004. A new handle starts unconfigured with no readings.
    handles_.emplace(
        opened,
        OpenDevice{device, std::nullopt, 0,
                   SyntheticSignal(sample_, seed_ + 1000u + device->device_number, kVoltsPerUnit)});
    handle = opened;
    last_handle_ = opened;
    return finish(entry, 0);
}

std::int32_t SimulatedCardDriver::DRV_DeviceClose(std::int32_t& handle) {
    std::string entry = "DRV_DeviceClose(" + std::to_string(handle) + ")";
    if (auto code = injected(CardCall::DeviceClose)) return finish(entry, *code);
    // erase returns 0 for an unknown or already closed handle, so closing the same handle twice
    // fails the second time.
    if (handles_.erase(handle) == 0) return finish(entry, kDeviceNotOpen);
    return finish(entry, 0);
}

std::int32_t SimulatedCardDriver::DRV_DeviceGetFeatures(std::int32_t handle,
                                                        RequestRecord& request) {
    std::string entry = "DRV_DeviceGetFeatures(" + std::to_string(handle) + ")";
    if (auto code = injected(CardCall::DeviceGetFeatures)) return finish(entry, *code);
    auto open = handles_.find(handle);
    if (open == handles_.end()) return finish(entry, kDeviceNotOpen);
    const SimulatedDevice& device = *open->second.device;
    // The record is built afresh on each call from the device's tables; write_requested may still
    // refuse it for the buffer.
    const FeaturesRecord features = features_record(device.differential_channels,
                                                    device.single_ended_channels, gains_of(device));
    return finish(entry, write_requested(addresses_, request, features.bytes.data(), features.kSize,
                                         kRefusals));
}

std::int32_t SimulatedCardDriver::DRV_AIGetConfig(std::int32_t handle, RequestRecord& request) {
    std::string entry = "DRV_AIGetConfig(" + std::to_string(handle) + ")";
    if (auto code = injected(CardCall::AIGetConfig)) return finish(entry, *code);
    auto open = handles_.find(handle);
    if (open == handles_.end()) return finish(entry, kDeviceNotOpen);

    AIConfigRecord config;
    // Only the channel configuration is set; the rest of the record stays as AIConfigRecord
    // constructs it.
    config.set_channel_configuration(open->second.device->channel_configuration);
    return finish(
        entry, write_requested(addresses_, request, config.bytes.data(), config.kSize, kRefusals));
}

std::int32_t SimulatedCardDriver::DRV_AIConfig(std::int32_t handle, const ChannelRecord& channel) {
    std::string entry = "DRV_AIConfig(" + std::to_string(handle) + "," +
                        std::to_string(channel.channel()) + "," +
                        std::to_string(channel.gain_code()) + ")";
    if (auto code = injected(CardCall::AIConfig)) return finish(entry, *code);
    auto open = handles_.find(handle);
    if (open == handles_.end()) return finish(entry, kDeviceNotOpen);
    const SimulatedDevice& device = *open->second.device;
    // The channel count follows the configuration: module A's lower bits are 1, so it has 4
    // differential channels, and channel 4 is refused with kInvalidChannel.
    if (const std::int32_t refused =
            check_channel(channel.channel(), channel.gain_code(), device.channel_count(),
                          gains_of(device), kRefusals))
        return finish(entry, refused);
    // A later DRV_AIConfig replaces this one and restarts the reading count.
    open->second.configured = channel;
    open->second.readings = 0;
    return finish(entry, 0);
}

std::int32_t SimulatedCardDriver::DRV_AIVoltageIn(std::int32_t handle,
                                                  const ReadingRecord& reading) {
    std::string entry = "DRV_AIVoltageIn(" + std::to_string(handle) + "," +
                        std::to_string(reading.channel()) + "," +
                        std::to_string(reading.gain_code()) + "," +
                        std::to_string(reading.trigger_mode()) + ")";
    if (auto code = injected(CardCall::AIVoltageIn)) return finish(entry, *code);
    auto open = handles_.find(handle);
    if (open == handles_.end()) return finish(entry, kDeviceNotOpen);
    OpenDevice& state = open->second;
    const SimulatedDevice& device = *state.device;
    // Checked before the channel, so an unconfigured handle reports kNotConfigured even when the
    // channel is also bad.
    if (!state.configured) return finish(entry, kNotConfigured);
    if (const std::int32_t refused =
            check_channel(reading.channel(), reading.gain_code(), device.channel_count(),
                          gains_of(device), kRefusals))
        return finish(entry, refused);
    // Module B has trigger mode 2, so a reading with trigger mode 1 is refused; devices with mode
    // 0 accept any field.
    if (device.trigger_mode() != 0 && reading.trigger_mode() != device.trigger_mode()) {
        return finish(entry, kInvalidTrigger);
    }
    // Every refusal comes before readings is counted or anything is written, so a failing call
    // changes nothing.
    if (const std::int32_t refused = check_value_address(addresses_, reading, kRefusals))
        return finish(entry, refused);

    float volts = 0.0f;  // a channel with nothing wired to it
    // Only the configured channel advances the count; a valid but other channel still reads 0 V.
    if (reading.channel() == state.configured->channel()) {
        ++state.readings;
        if (fixed_voltage_) {
            volts = *fixed_voltage_;
        } else {
            // check_channel has passed, so the gain code exists. On device 1 gain code 4 gives
            // 0.625, and a signal of 2.0 reads 0.625 while -3.0 reads -0.625.
            const double limit = full_scale(device, reading.gain_code());
            volts = static_cast<float>(
                std::clamp(state.signal.value(monochromator_->position(), 1), -limit, limit));
        }
    }
    deliver_voltage(addresses_, reading, volts);
    return finish(entry, 0);
}

void SimulatedCardDriver::DRV_GetErrorMessage(std::int32_t code, std::string& buffer80) {
    // Logged directly, without finish, since this call returns no result.
    log_.push_back("DRV_GetErrorMessage(" + std::to_string(code) + ")");
    buffer80 = simulated_card_error_text(code);
    // Padded with spaces to kCardMessageLength; resize would cut a longer text to that length.
    buffer80.resize(kCardMessageLength, ' ');
}

std::uint32_t SimulatedCardDriver::DRV_GetAddress(void* variable, std::size_t size) {
    // Not logged, unlike the other calls.
    return addresses_.add(variable, size);
}

void SimulatedCardDriver::forget_address(std::uint32_t token) { addresses_.forget(token); }

// --- Seams -----------------------------------------------------------------------

void SimulatedCardDriver::fail_next(CardCall call, std::int32_t code) {
    // Codes for one call kind queue up and are used first in, first out, one per call.
    fail_next_[call].push_back(code);
}

// A second fail_every for the same call replaces the earlier code.
void SimulatedCardDriver::fail_every(CardCall call, std::int32_t code) { fail_every_[call] = code; }

void SimulatedCardDriver::clear_failures() {
    fail_next_.clear();
    fail_every_.clear();
}

std::optional<std::uint32_t> SimulatedCardDriver::device_of(std::int32_t handle) const {
    auto open = handles_.find(handle);
    if (open == handles_.end()) return std::nullopt;
    return open->second.device->device_number;
}

std::optional<ChannelRecord> SimulatedCardDriver::configuration_of(std::int32_t handle) const {
    auto open = handles_.find(handle);
    if (open == handles_.end()) return std::nullopt;
    return open->second.configured;
}

const SyntheticSignal* SimulatedCardDriver::signal_of(std::int32_t handle) const {
    auto open = handles_.find(handle);
    return open == handles_.end() ? nullptr : &open->second.signal;
}

// --- Inside ----------------------------------------------------------------------

const SimulatedDevice* SimulatedCardDriver::find_device(std::uint32_t device_number) const {
    for (const SimulatedDevice& device : devices_) {
        if (device.device_number == device_number) return &device;
        for (const SimulatedDevice& module : device.modules) {
            if (module.device_number == device_number) return &module;
        }
    }
    return nullptr;
}

std::optional<std::int32_t> SimulatedCardDriver::injected(CardCall call) {
    // Queued failures come before a fixed one. With fail_every(DeviceOpen, 10) and
    // fail_next(DeviceOpen, 3), the next open returns 3 and later ones return 10. An emptied queue
    // stays in the map and is skipped.
    if (auto queue = fail_next_.find(call); queue != fail_next_.end() && !queue->second.empty()) {
        const std::int32_t code = queue->second.front();
        queue->second.pop_front();
        return code;
    }
    if (auto every = fail_every_.find(call); every != fail_every_.end()) return every->second;
    return std::nullopt;
}

// The entry arrives by value so it can be extended and moved into the log without another copy.
std::int32_t SimulatedCardDriver::finish(std::string entry, std::int32_t result) {
    if (result != 0) entry += " -> " + std::to_string(result);
    log_.push_back(std::move(entry));
    return result;
}

std::int32_t SimulatedCardDriver::write_list(const std::vector<SimulatedDevice>& devices,
                                             std::uint32_t list_address, std::int16_t max_entries,
                                             std::int16_t& written) {
    // Records are built for all devices, and write_device_records then trims them to max_entries;
    // each module count is clamped to the int16 field.
    std::vector<DeviceRecord> records;
    records.reserve(devices.size());
    for (const SimulatedDevice& device : devices) {
        DeviceRecord record;
        record.set_device_number(device.device_number);
        record.set_name(device.name);
        record.set_num_modules(static_cast<std::int16_t>(std::min<std::size_t>(
            device.modules.size(), std::numeric_limits<std::int16_t>::max())));
        records.push_back(record);
    }
    return write_device_records(addresses_, list_address, max_entries, records, written, kRefusals);
}

double SimulatedCardDriver::full_scale(const SimulatedDevice& device, std::int16_t code) const {
    for (const SimulatedRange& range : device.ranges) {
        // std::abs keeps a negative table value from reversing the clamp's limits; an unknown code
        // gives 0.0, which would clip any reading to 0 V.
        if (range.gain_code == code) return std::abs(range.full_scale);
    }
    return 0.0;
}

}  // namespace lumo
