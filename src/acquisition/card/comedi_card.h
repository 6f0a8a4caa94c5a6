// The card driver over Comedi, the Linux drivers of analog-input cards: the card
// dialog and the scan run on a real card through the same calls as on the simulated
// one.
//
// The devices are those of the setting (comedi:/dev/comedi0,/dev/comedi1 ...), in its
// order: device number i is the i-th, with no modules, named by its board name and
// its path ("pci-6221 (/dev/comedi0)"). Each is opened when the back end starts and
// stays open for the run; DRV_DeviceOpen and DRV_DeviceClose give out and take back
// handles on it.
//
// What the dialog sees of a device is its first analog-input subdevice:
//   - the analog reference: the one the setting names for the device (=masa, =comun,
//     =dif), else ground where the board can, else common, else differential. The
//     configuration record says differential (lower 16 bits 1) for the differential
//     reference and single-ended (0) for the others; its trigger mode is 0.
//   - channels: single-ended, all the subdevice's channels where it can do ground or
//     common; differential, half of them where it can also do single-ended (the
//     inputs pair up) and all of them where it can only do differential.
//   - the gain table: the subdevice's ranges of channel 0, the first 16, gain code i
//     for range i, with their texts: "+/- 10 V", "+/- 500 mV", "0 - 5 V",
//     "-2 - 8 V", "4 - 20 mA" (numbers by the program's own rule, millivolts under
//     1 V).
// DRV_AIVoltageIn reads the configured channel with comedi_data_read at the chosen
// range and reference and turns it into volts:
//   - on a board whose converter is calibrated in software (SDF_SOFT_CALIBRATED, every
//     NI M-series board), with the polynomial of the channel and range from the file
//     that comedi_soft_calibrate wrote (comedi_get_softcal_converter,
//     comedi_to_physical). A board without that file says so once at start-up
//     (notice(): "la tarjeta no está calibrada: ejecute comedi_soft_calibrate") and
//     reads with the ideal converter; DRV_AIConfig refuses a channel and range that
//     the file does not cover.
//   - on any other board with comedi_to_phys, the ideal converter. A converter at
//     either end of its scale (which the library gives as NaN) reads as that end of
//     the range, as a saturated input does.
// A failing comedi_data_read, or a converter that gives no scale (comedi_get_maxdata
// 0), is a failed reading (an error code), never a value.
//
// Errors: a failing library call gives comedi_errno's code (above 0), whose text
// DRV_GetErrorMessage takes from comedi_strerror; the layer's own refusals (a closed
// handle, a channel or gain code out of range, an unknown address) have codes below 0.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/card/address_table.h"
#include "acquisition/card/card_driver.h"
#include "acquisition/card/comedi_api.h"

namespace lumo {

namespace comedi_error {
inline constexpr std::int32_t kInvalidParameter = -1;
inline constexpr std::int32_t kInvalidDeviceNumber = -2;
inline constexpr std::int32_t kDeviceNotOpen = -3;
inline constexpr std::int32_t kInvalidAddress = -4;
inline constexpr std::int32_t kBufferTooSmall = -5;
inline constexpr std::int32_t kInvalidChannel = -6;
inline constexpr std::int32_t kInvalidGain = -7;
inline constexpr std::int32_t kNotConfigured = -8;
inline constexpr std::int32_t kLibraryError = -9;    // the library failed and gave no code
inline constexpr std::int32_t kNoScale = -10;        // comedi_get_maxdata gave 0
inline constexpr std::int32_t kNotCalibrated = -11;  // no calibration for channel and range
}  // namespace comedi_error

// One device of the setting.
struct ComediDeviceSetting {
    std::string path;
    std::optional<ComediReference> reference;  // none: the board's first ability
};

// The devices of the text after "comedi:" ("/dev/comedi0,/dev/comedi1=dif"); nullopt
// (with `error` set) when it names none or a reference is unknown.
std::optional<std::vector<ComediDeviceSetting>> parse_comedi_devices(const std::string& text,
                                                                     std::string& error);

// The text of a range in the gain table, at most 16 characters.
std::string comedi_range_text(const ComediRange& range);

class ComediCardDriver : public CardDriver {
  public:
    ComediCardDriver(ComediApi api, std::vector<ComediDeviceSetting> devices);
    ~ComediCardDriver() override;
    ComediCardDriver(const ComediCardDriver&) = delete;
    ComediCardDriver& operator=(const ComediCardDriver&) = delete;

    // Opens every device and reads what the dialog will need; the reason, in the
    // program's language and naming the device, when one cannot be used ("" when all
    // can). Nothing stays open after a failure.
    std::string start();
    // What start-up must tell although every device can be used ("" when nothing): the
    // soft-calibrated boards without a calibration file.
    std::string notice() const;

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

    // What start() found, for tests and messages.
    struct Device {
        ComediDeviceSetting setting;
        void* handle = nullptr;
        std::string name;  // as the device list shows it
        unsigned subdevice = 0;
        int channels = 0;
        ComediAbilities abilities;
        ComediReference reference = ComediReference::Ground;
        std::vector<ComediRange> ranges;  // at most 16
        void* calibration = nullptr;      // the software calibration, when the board has one

        std::int16_t single_ended_channels() const;
        std::int16_t differential_channels() const;
        std::int16_t usable_channels() const;  // by the reference chosen
    };
    const std::vector<Device>& devices() const { return devices_; }

  private:
    struct Open {
        std::size_t device = 0;
        std::optional<ChannelRecord> configured;
    };

    std::string open_device(Device& device);
    void close_all();
    const Open* find_open(std::int32_t handle) const;
    std::int32_t library_error() const;
    // The volts of a raw value of `device` on channel and range.
    std::int32_t volts_of(const Device& device, unsigned channel, unsigned range, unsigned raw,
                          double& volts) const;

    ComediApi api_;
    std::vector<Device> devices_;
    AddressTable addresses_;
    std::map<std::int32_t, Open> handles_;
    std::int32_t next_handle_ = 1;
};

}  // namespace lumo
