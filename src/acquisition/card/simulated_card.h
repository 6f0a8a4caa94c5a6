// A simulated analog-input card driver, the default back end, so that the card
// dialog and a card scan run on a machine without the card, and tests can see
// each call and make any call fail.
//
// Installed devices (standard_simulated_devices(); a test may install others),
// by place in the device list, device number and name:
//
//   0  number 0  "DEMO Board I/O=0H": 8 single-ended inputs, range "+/- 5V".
//   1  number 1  "Tarjeta simulada 16 canales": 16 single-ended and 8 differential
//                inputs, channel configuration 0 (single-ended), ranges "+/- 10V",
//                "+/- 5V", "+/- 2.5V", "+/- 1.25V", "+/- 0.625V" (gain codes 0..4).
//   2  number 2  "Chasis simulado con módulos": no inputs of its own; 3 modules:
//        number 3  "Módulo simulado A (4 canales)": 4 differential, trigger mode 1
//        number 4  "Módulo simulado B (8 canales)": 8 differential, trigger mode 2
//        number 5  "Módulo simulado C (2 canales)": 2 differential, trigger mode 1
//
// The modules' configurations have lower 16 bits not 0 (differential inputs) and
// their trigger mode in the upper 16 bits; their ranges all include gain code 0.
// Module device numbers differ from their places in the module list, so a caller
// that confuses the two opens the wrong device.
//
// Behaviour:
//   - Any listed device or module can be opened, as often as asked; each open
//     gives a new handle (1001, 1002, ...), and open_handle_count() shows how many
//     are left open. DRV_DeviceClose leaves the caller's handle variable as it
//     is; the closed handle is refused from then on.
//   - DRV_AIConfig takes a channel below the device's channel count (differential
//     or single-ended by its configuration) and a gain code of its gain table.
//   - DRV_AIVoltageIn needs an open handle on which DRV_AIConfig has succeeded,
//     a valid channel and gain code, and, on a device whose trigger mode is not 0
//     (a module), that trigger mode; a device with trigger mode 0 ignores the
//     field. The configured channel reads the device's SyntheticSignal: the
//     driver's sample (samples.h; "lineas" from the seed unless another is given)
//     where the monochromator stands at that instant (monochromator.h; without
//     one attached, a monochromator that stands still at the start of its sweep),
//     at 0.55 V per unit of the sample (about 0.37..4.1 V for "lineas"), with the
//     device's own noise; any other channel has nothing wired to it and reads 0 V.
//     Voltages beyond the chosen range's full scale read as the full scale, as
//     the converter saturates.
//   - A request's size field of 0 lets the driver use the whole size registered
//     with the buffer's address; a size above 0 limits it further.
//   - Calls check, in this order: a failure injected by a test; the handle; the
//     arguments; the buffers' addresses and sizes. A failing call writes nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/card/address_table.h"
#include "acquisition/card/card_driver.h"
#include "acquisition/monochromator.h"
#include "acquisition/samples.h"
#include "acquisition/synthetic_signal.h"

namespace lumo {

// The simulated driver's error codes; DRV_GetErrorMessage gives their texts.
namespace card_error {
inline constexpr std::int32_t kInvalidParameter = 1;
inline constexpr std::int32_t kInvalidDeviceNumber = 2;
inline constexpr std::int32_t kDeviceNotOpen = 3;
inline constexpr std::int32_t kInvalidAddress = 4;
inline constexpr std::int32_t kBufferTooSmall = 5;
inline constexpr std::int32_t kInvalidChannel = 6;
inline constexpr std::int32_t kInvalidGain = 7;
inline constexpr std::int32_t kInvalidTrigger = 8;
inline constexpr std::int32_t kNotConfigured = 9;
inline constexpr std::int32_t kNoResponse = 10;  // for tests that make a call fail
}  // namespace card_error

// The driver's text of an error code (at most 79 characters, not padded); an
// unknown code gives "Unknown error code" and the number.
std::string simulated_card_error_text(std::int32_t code);

// One measuring range of a simulated device.
struct SimulatedRange {
    std::int16_t gain_code = 0;
    std::string text;          // the range text of the gain table, at most 16 bytes
    double full_scale = 10.0;  // volts; readings are clipped to ±full_scale
};

// One simulated device or module.
struct SimulatedDevice {
    std::uint32_t device_number = 0;
    std::string name;  // at most 49 bytes in the device record
    std::int16_t differential_channels = 0;
    std::int16_t single_ended_channels = 0;
    std::uint32_t channel_configuration = 0;  // lower 16 bits: inputs; upper 16: trigger mode
    std::vector<SimulatedRange> ranges;       // the first 16 reach the gain table
    std::vector<SimulatedDevice> modules;     // empty for a card or a module

    // The channels that DRV_AIConfig and DRV_AIVoltageIn accept.
    std::int16_t channel_count() const {
        return (channel_configuration & 0xFFFF) != 0 ? differential_channels
                                                     : single_ended_channels;
    }
    std::int16_t trigger_mode() const {
        return static_cast<std::int16_t>(channel_configuration >> 16);
    }
};

// The standard installation of the table above.
std::vector<SimulatedDevice> standard_simulated_devices();

enum class CardCall {
    DeviceGetList,
    DeviceGetNumOfList,
    DeviceGetSubList,
    DeviceOpen,
    DeviceClose,
    DeviceGetFeatures,
    AIGetConfig,
    AIConfig,
    AIVoltageIn,
};

// The driver's name of a call: "DRV_DeviceGetList" ...
const char* card_call_name(CardCall call);

class SimulatedCardDriver : public CardDriver {
  public:
    struct Options {
        std::uint32_t seed = 1;
        std::shared_ptr<const Sample> sample = nullptr;  // none: "lineas" from the seed
        std::vector<SimulatedDevice> devices = standard_simulated_devices();
    };

    SimulatedCardDriver();
    explicit SimulatedCardDriver(Options options);
    // Open handles point into the installed devices, and registered addresses
    // belong to one driver: a driver is not copied.
    SimulatedCardDriver(const SimulatedCardDriver&) = delete;
    SimulatedCardDriver& operator=(const SimulatedCardDriver&) = delete;

    std::int32_t DRV_DeviceGetList(std::uint32_t list_address, std::int16_t max_entries,
                                   std::int16_t& written) override;
    std::int32_t DRV_DeviceGetNumOfList(std::int16_t& count) override;
    std::int32_t DRV_DeviceGetSubList(std::uint32_t device_number, std::uint32_t list_address,
                                      std::int16_t max_entries, std::int16_t& written) override;
    std::int32_t DRV_DeviceOpen(std::uint32_t device_number, std::int32_t& handle) override;
    std::int32_t DRV_DeviceClose(std::int32_t& handle) override;
    std::int32_t DRV_DeviceGetFeatures(std::int32_t handle, RequestRecord& request) override;
    std::int32_t DRV_AIGetConfig(std::int32_t handle, RequestRecord& request) override;
    std::int32_t DRV_AIConfig(std::int32_t handle, const ChannelRecord& channel) override;
    std::int32_t DRV_AIVoltageIn(std::int32_t handle, const ReadingRecord& reading) override;
    void DRV_GetErrorMessage(std::int32_t code, std::string& buffer80) override;
    using CardDriver::DRV_GetAddress;
    std::uint32_t DRV_GetAddress(void* variable, std::size_t size) override;
    void forget_address(std::uint32_t token) override;

    // The monochromator the card's input looks through; nullptr: one that stands
    // still at the start of its sweep. It must outlive the driver or be detached.
    void set_monochromator(const Monochromator* monochromator);

    // --- Seams for tests -------------------------------------------------------

    // The next call of this kind returns `code` and does nothing (queued).
    void fail_next(CardCall call, std::int32_t code);
    // Every call of this kind returns `code` and does nothing, until
    // clear_failures().
    void fail_every(CardCall call, std::int32_t code);
    void clear_failures();

    // Every reading of a configured channel is exactly `volts` (not clipped)
    // while set; std::nullopt goes back to the simulated signal.
    void fix_voltage(std::optional<float> volts) { fixed_voltage_ = volts; }

    // --- What happened ----------------------------------------------------------

    // Each call but DRV_GetAddress, as "DRV_DeviceOpen(1)",
    // "DRV_AIConfig(1001,0,0)" (handle, channel, gain code),
    // "DRV_AIVoltageIn(1001,0,0,0)" (handle, channel, gain code, trigger mode),
    // "DRV_DeviceGetList(255)", "DRV_DeviceGetSubList(2,3)" (device, max entries),
    // "DRV_DeviceClose(1001)", "DRV_GetErrorMessage(3)" ..., then " -> " and the
    // result when it is not 0: "DRV_DeviceOpen(9) -> 2".
    const std::vector<std::string>& call_log() const { return log_; }
    void clear_log() { log_.clear(); }

    int open_handle_count() const { return static_cast<int>(handles_.size()); }
    bool is_open(std::int32_t handle) const { return handles_.count(handle) != 0; }
    // The handle given out by the last successful DRV_DeviceOpen (0 if none).
    std::int32_t last_handle() const { return last_handle_; }
    // The device number behind an open handle.
    std::optional<std::uint32_t> device_of(std::int32_t handle) const;
    // What DRV_AIConfig last set on an open handle (nullopt if nothing yet).
    std::optional<ChannelRecord> configuration_of(std::int32_t handle) const;
    // The signal behind an open handle, to compare readings with the clean curve
    // (nullptr for a handle that is not open).
    const SyntheticSignal* signal_of(std::int32_t handle) const;
    // Registered addresses in the driver's table.
    std::size_t registered_address_count() const { return addresses_.size(); }

  private:
    struct OpenDevice {
        const SimulatedDevice* device = nullptr;
        std::optional<ChannelRecord> configured;
        long long readings = 0;  // since the last DRV_AIConfig
        SyntheticSignal signal;
    };

    const SimulatedDevice* find_device(std::uint32_t device_number) const;
    std::optional<std::int32_t> injected(CardCall call);
    std::int32_t finish(std::string entry, std::int32_t result);
    std::int32_t write_list(const std::vector<SimulatedDevice>& devices, std::uint32_t list_address,
                            std::int16_t max_entries, std::int16_t& written);
    double full_scale(const SimulatedDevice& device, std::int16_t code) const;

    std::vector<SimulatedDevice> devices_;
    std::uint32_t seed_ = 1;
    std::shared_ptr<const Sample> sample_;
    FixedMonochromator still_;
    const Monochromator* monochromator_ = &still_;
    AddressTable addresses_;
    std::map<std::int32_t, OpenDevice> handles_;
    std::int32_t next_handle_ = 1001;
    std::int32_t last_handle_ = 0;
    std::optional<float> fixed_voltage_;

    std::map<CardCall, std::deque<std::int32_t>> fail_next_;
    std::map<CardCall, std::int32_t> fail_every_;
    std::vector<std::string> log_;
};

}  // namespace lumo
