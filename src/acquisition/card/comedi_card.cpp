/*
 * Implements the card-driver calls on top of the libcomedi table. The settings text is parsed into
 * devices first, and start() opens every device and records its subdevice, abilities, reference,
 * ranges and calibration in devices_. DRV_DeviceOpen only hands out a handle for a device that
 * start() left open. Each handle maps in handles_ to its device index and its configured channel.
 * DRV_AIConfig must succeed on a handle before DRV_AIVoltageIn reads, which goes data_read, then
 * volts_of, then deliver_voltage. Every record reaches the caller through tokens in addresses_.
 */
#include "acquisition/card/comedi_card.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "acquisition/card/driver_buffers.h"
#include "files/number_text.h"

namespace lumo {

namespace {

using namespace comedi_error;

// These are the refusal codes passed to the shared record writers and checkers, so that their
// refusals come back as this layer's negative codes.
constexpr CardRefusals kRefusals{kInvalidParameter, kInvalidAddress, kBufferTooSmall,
                                 kInvalidChannel, kInvalidGain};

// The gain table: range i with gain code i.
std::vector<GainEntry> gains_of(const ComediCardDriver::Device& device) {
    // The gain code is the range's index, so DRV_AIConfig and DRV_AIVoltageIn can cast a gain code
    // straight back to an index into device.ranges. The table is rebuilt on every call from the
    // ranges start() read.
    std::vector<GainEntry> gains;
    for (std::size_t i = 0; i < device.ranges.size(); ++i)
        gains.push_back({static_cast<std::int16_t>(i), comedi_range_text(device.ranges[i])});
    return gains;
}

// Gives texts only for this layer's negative codes. Any other code comes out as "Código de error
// desconocido" followed by its number.
std::string own_error_text(std::int32_t code) {
    switch (code) {
        case kInvalidParameter:
            return "Parámetro no válido";
        case kInvalidDeviceNumber:
            return "No hay ningún dispositivo con ese número";
        case kDeviceNotOpen:
            return "El dispositivo no está abierto";
        case kInvalidAddress:
            return "Dirección de memoria desconocida para el controlador";
        case kBufferTooSmall:
            return "Memoria insuficiente para los datos pedidos";
        case kInvalidChannel:
            return "Ese canal de entrada no existe en el dispositivo";
        case kInvalidGain:
            return "Ese rango de medida no existe en el dispositivo";
        case kNotConfigured:
            return "La entrada analógica no está configurada";
        case kLibraryError:
            return "Error de la biblioteca Comedi";
        case kNoScale:
            return "El convertidor de la tarjeta no da su escala";
        case kNotCalibrated:
            return "La calibración no cubre ese canal y rango: ejecute comedi_soft_calibrate";
    }
    return "Código de error desconocido " + std::to_string(code);
}

// Ground breaks out of the switch, so it and any value outside the enum both yield "masa".
std::string reference_name(ComediReference reference) {
    switch (reference) {
        case ComediReference::Common:
            return "común";
        case ComediReference::Differential:
            return "diferencial";
        case ComediReference::Ground:
            break;
    }
    return "masa";
}

// As in reference_name, ground and any value outside the enum fall through to the ground ability.
bool can(const ComediAbilities& a, ComediReference reference) {
    switch (reference) {
        case ComediReference::Common:
            return a.common;
        case ComediReference::Differential:
            return a.differential;
        case ComediReference::Ground:
            break;
    }
    return a.ground;
}

}  // namespace

// Splits at each comma. Each entry may end in "=reference", and rfind means only the last '='
// splits it. For example, "/dev/comedi0,/dev/comedi1=dif" gives two devices, the second one
// differential and the first with no reference. Duplicate paths are not rejected.
std::optional<std::vector<ComediDeviceSetting>> parse_comedi_devices(const std::string& text,
                                                                     std::string& error) {
    std::vector<ComediDeviceSetting> devices;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // With no comma left, the length is npos, so substr takes the rest of the text.
        std::string entry = text.substr(start, comma == std::string::npos ? comma : comma - start);
        ComediDeviceSetting device;
        if (const std::size_t equals = entry.rfind('='); equals != std::string::npos) {
            const std::string reference = entry.substr(equals + 1);
            entry.erase(equals);
            if (reference == "masa") {
                device.reference = ComediReference::Ground;
            } else if (reference == "comun" || reference == "común") {
                device.reference = ComediReference::Common;
            } else if (reference == "dif" || reference == "diferencial") {
                device.reference = ComediReference::Differential;
            } else {
                error = "referencia desconocida \"" + reference +
                        "\" (se admiten masa, comun y dif) en " + text;
                return std::nullopt;
            }
        }
        // Catches an empty entry such as the tail of "/dev/comedi0," or a bare "=dif", and fails
        // the whole text.
        if (entry.empty()) {
            error = "falta el dispositivo: comedi:/dev/comedi0[,/dev/comedi1...]";
            return std::nullopt;
        }
        device.path = entry;
        devices.push_back(device);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return devices;
}

// Volts under 1 V in magnitude switch to millivolts. For example, min -0.5 and max 0.5 give
// largest 0.5, a scale of 1000, and the text "+/- 500 mV". A 0–0 volt range stays in volts.
// MilliAmpere and None keep a scale of 1.
std::string comedi_range_text(const ComediRange& range) {
    double scale = 1;
    std::string unit;
    switch (range.unit) {
        case ComediRange::Unit::Volt: {
            const double largest = std::max(std::abs(range.min), std::abs(range.max));
            const bool milli = largest > 0 && largest < 1;
            scale = milli ? 1000 : 1;
            unit = milli ? " mV" : " V";
            break;
        }
        case ComediRange::Unit::MilliAmpere:
            unit = " mA";
            break;
        case ComediRange::Unit::None:
            break;
    }
    const double low = range.min * scale;
    const double high = range.max * scale;
    // The symmetric form needs high above zero, so a range of 0–0 is written as "low - high"
    // rather than "+/- 0".
    std::string text = (low == -high && high > 0) ? "+/- " + bare_text(high)
                                                  : bare_text(low) + " - " + bare_text(high);
    text += unit;
    // The text is cut to the record's field width, which can drop the unit of a long text.
    if (text.size() > FeaturesRecord::kRangeTextWidth) text.resize(FeaturesRecord::kRangeTextWidth);
    return text;
}

// Every channel counts as single-ended whenever the subdevice can measure against ground or
// common.
std::int16_t ComediCardDriver::Device::single_ended_channels() const {
    return (abilities.ground || abilities.common) ? static_cast<std::int16_t>(channels) : 0;
}

std::int16_t ComediCardDriver::Device::differential_channels() const {
    if (!abilities.differential) return 0;
    // Inputs pair up when single-ended is also possible: 16 channels give 8 pairs, and 15 give 7
    // by integer division.
    return static_cast<std::int16_t>(single_ended_channels() > 0 ? channels / 2 : channels);
}

std::int16_t ComediCardDriver::Device::usable_channels() const {
    return reference == ComediReference::Differential ? differential_channels()
                                                      : single_ended_channels();
}

// Keeps the settings' order so that device number i is the i-th setting. Nothing is opened until
// start().
ComediCardDriver::ComediCardDriver(ComediApi api, std::vector<ComediDeviceSetting> devices)
    : api_(std::move(api)) {
    for (ComediDeviceSetting& setting : devices) {
        Device device;
        device.setting = std::move(setting);
        devices_.push_back(std::move(device));
    }
}

ComediCardDriver::~ComediCardDriver() { close_all(); }

// Each calibration is freed before its device is closed, and both pointers are nulled, so a second
// call (for example from the destructor after a failed start) does nothing. Clearing handles_
// invalidates every handle given out.
void ComediCardDriver::close_all() {
    for (Device& device : devices_) {
        if (device.calibration != nullptr && api_.free_calibration)
            api_.free_calibration(device.calibration);
        device.calibration = nullptr;
        if (device.handle != nullptr) api_.close(device.handle);
        device.handle = nullptr;
    }
    handles_.clear();
}

// Stops at the first device that fails and closes all devices, including those already opened. The
// message is prefixed with the failing path.
std::string ComediCardDriver::start() {
    for (Device& device : devices_) {
        const std::string failure = open_device(device);
        if (!failure.empty()) {
            close_all();
            return device.setting.path + ": " + failure;
        }
    }
    return "";
}

std::string ComediCardDriver::open_device(Device& device) {
    // The handle is stored before the later checks, so close_all() closes it when any of those
    // checks fails.
    device.handle = api_.open(device.setting.path);
    if (device.handle == nullptr) {
        const std::string why = api_.error_text(api_.last_error());
        // Falls back to a fixed text when the library gives an empty reason.
        return why.empty() ? "no se puede abrir" : why;
    }
    std::string board = api_.board_name(device.handle);
    device.name = (board.empty() ? "Comedi" : board) + " (" + device.setting.path + ")";
    const int subdevice = api_.analog_input_subdevice(device.handle);
    if (subdevice < 0) return "la tarjeta no tiene entradas analógicas";
    device.subdevice = static_cast<unsigned>(subdevice);
    device.channels = api_.channel_count(device.handle, device.subdevice);
    const std::optional<ComediAbilities> abilities =
        api_.abilities(device.handle, device.subdevice);
    // A count of zero or below also catches channel_count's -1 on error.
    if (device.channels <= 0 || !abilities) return "no se leen los canales de la entrada analógica";
    // Capped because the counts are reported as int16.
    device.channels = std::min(device.channels, int{std::numeric_limits<std::int16_t>::max()});
    device.abilities = *abilities;
    // A reference named in the setting must be supported by the board. Without one, the first
    // supported of ground, common and differential is chosen, and ground if the board reports
    // none.
    if (device.setting.reference) {
        device.reference = *device.setting.reference;
        if (!can(device.abilities, device.reference)) {
            return "la tarjeta no admite la referencia " + reference_name(device.reference);
        }
    } else {
        device.reference = abilities->ground         ? ComediReference::Ground
                           : abilities->common       ? ComediReference::Common
                           : abilities->differential ? ComediReference::Differential
                                                     : ComediReference::Ground;
    }
    // Only channel 0's ranges are read, capped at kGainEntries. A range_count of -1 skips the loop
    // and ends in the empty-range failure below.
    const int ranges = std::min(api_.range_count(device.handle, device.subdevice, 0),
                                FeaturesRecord::kGainEntries);
    for (int r = 0; r < ranges; ++r) {
        const std::optional<ComediRange> range =
            api_.range(device.handle, device.subdevice, 0, static_cast<unsigned>(r));
        if (!range) return "no se leen los rangos de medida";
        device.ranges.push_back(*range);
    }
    if (device.ranges.empty()) return "la entrada analógica no tiene rangos de medida";
    // A calibration is loaded only for soft-calibrated boards, and only when the table supplies a
    // loader. A nullptr result is what notice() later reports.
    if (device.abilities.soft_calibrated && api_.load_calibration)
        device.calibration = api_.load_calibration(device.handle);
    return "";
}

// Writes one message per soft-calibrated device that has no calibration, joined by single spaces.
std::string ComediCardDriver::notice() const {
    std::string text;
    for (const Device& device : devices_) {
        if (!device.abilities.soft_calibrated || device.calibration != nullptr) continue;
        if (!text.empty()) text += " ";
        text += device.name +
                ": la tarjeta no está calibrada: ejecute comedi_soft_calibrate. Hasta entonces "
                "Lumo lee sus tensiones con el conversor ideal, sin corregir.";
    }
    return text;
}

// Returns a token for the caller's variable. The record writers later resolve list and request
// addresses through this table.
std::uint32_t ComediCardDriver::DRV_GetAddress(void* variable, std::size_t size) {
    return addresses_.add(variable, size);
}

void ComediCardDriver::forget_address(std::uint32_t token) { addresses_.forget(token); }

// The device number is the index into devices_, and every device has zero modules. The shared
// writer applies max_entries and sets `written`.
std::int32_t ComediCardDriver::DRV_DeviceGetList(std::uint32_t list_address,
                                                 std::int16_t max_entries, std::int16_t& written) {
    std::vector<DeviceRecord> records;
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        DeviceRecord record;
        record.set_device_number(static_cast<std::uint32_t>(i));
        record.set_name(devices_[i].name);
        record.set_num_modules(0);
        records.push_back(record);
    }
    return write_device_records(addresses_, list_address, max_entries, records, written, kRefusals);
}

std::int32_t ComediCardDriver::DRV_DeviceGetNumOfList(std::int16_t& count) {
    count = static_cast<std::int16_t>(
        std::min<std::size_t>(devices_.size(), std::numeric_limits<std::int16_t>::max()));
    return 0;
}

// The list address is ignored. Only the device number and a non-negative max_entries are checked.
std::int32_t ComediCardDriver::DRV_DeviceGetSubList(std::uint32_t device_number, std::uint32_t,
                                                    std::int16_t max_entries,
                                                    std::int16_t& written) {
    if (device_number >= devices_.size()) return kInvalidDeviceNumber;
    if (max_entries < 0) return kInvalidParameter;
    written = 0;  // a Comedi device has no modules
    return 0;
}

// The device must have been opened by start(). Handle numbers count up from 1 and are never
// reused. Reaching int32 max is refused rather than overflowing. A new handle starts with no
// configured channel.
std::int32_t ComediCardDriver::DRV_DeviceOpen(std::uint32_t device_number, std::int32_t& handle) {
    if (device_number >= devices_.size() || devices_[device_number].handle == nullptr) {
        return kInvalidDeviceNumber;
    }
    if (next_handle_ == std::numeric_limits<std::int32_t>::max()) return kInvalidParameter;
    handle = next_handle_++;
    handles_[handle] = Open{device_number, std::nullopt};
    return 0;
}

std::int32_t ComediCardDriver::DRV_DeviceClose(std::int32_t& handle) {
    // erase returns the number of entries removed, so an unknown or already closed handle gives
    // kDeviceNotOpen.
    return handles_.erase(handle) == 0 ? kDeviceNotOpen : 0;
}

// The pointer points into handles_ and stays valid until that handle is erased.
const ComediCardDriver::Open* ComediCardDriver::find_open(std::int32_t handle) const {
    auto open = handles_.find(handle);
    return open == handles_.end() ? nullptr : &open->second;
}

std::int32_t ComediCardDriver::DRV_DeviceGetFeatures(std::int32_t handle, RequestRecord& request) {
    const Open* open = find_open(handle);
    if (open == nullptr) return kDeviceNotOpen;
    const Device& device = devices_[open->device];
    // Reports both channel counts, whichever reference was chosen. The reference only shows in
    // DRV_AIGetConfig.
    const FeaturesRecord features = features_record(
        device.differential_channels(), device.single_ended_channels(), gains_of(device));
    return write_requested(addresses_, request, features.bytes.data(), features.kSize, kRefusals);
}

std::int32_t ComediCardDriver::DRV_AIGetConfig(std::int32_t handle, RequestRecord& request) {
    const Open* open = find_open(handle);
    if (open == nullptr) return kDeviceNotOpen;
    AIConfigRecord config;
    const bool differential = devices_[open->device].reference == ComediReference::Differential;
    // Writes 1 for the differential reference and 0 for ground or common.
    config.set_channel_configuration(differential ? 1u : 0u);
    return write_requested(addresses_, request, config.bytes.data(), config.kSize, kRefusals);
}

std::int32_t ComediCardDriver::DRV_AIConfig(std::int32_t handle, const ChannelRecord& channel) {
    // Uses the iterator rather than find_open because it stores into the entry.
    auto open = handles_.find(handle);
    if (open == handles_.end()) return kDeviceNotOpen;
    const Device& device = devices_[open->second.device];
    // The channel is checked against the count for the chosen reference, and the gain code against
    // the gain table.
    if (const std::int32_t refused =
            check_channel(channel.channel(), channel.gain_code(), device.usable_channels(),
                          gains_of(device), kRefusals))
        return refused;
    // With a calibration loaded, a channel and range that the file lacks are refused here, so
    // later readings do not fail with kNotCalibrated. On any refusal, the earlier configuration
    // stays in place.
    if (device.calibration != nullptr &&
        !api_.softcal_converter(device.calibration, device.subdevice,
                                static_cast<unsigned>(channel.channel()),
                                static_cast<unsigned>(channel.gain_code())))
        return kNotCalibrated;
    open->second.configured = channel;
    return 0;
}

// Uses comedi's positive errno when one is set. Zero or a negative value becomes kLibraryError.
std::int32_t ComediCardDriver::library_error() const {
    const int code = api_.last_error();
    return code > 0 ? code : kLibraryError;
}

// A loaded calibration takes precedence: the polynomial for the channel and range converts the raw
// value, and a non-finite result is an error. Otherwise the ideal converter is used, with maxdata
// as the scale.
std::int32_t ComediCardDriver::volts_of(const Device& device, unsigned channel,
                                        unsigned range_index, unsigned raw, double& volts) const {
    if (device.calibration != nullptr) {
        const std::optional<ComediPolynomial> polynomial =
            api_.softcal_converter(device.calibration, device.subdevice, channel, range_index);
        if (!polynomial) return kNotCalibrated;
        volts = api_.to_physical(raw, *polynomial);
        return std::isfinite(volts) ? 0 : kLibraryError;
    }
    const unsigned maxdata = api_.maxdata(device.handle, device.subdevice, channel);
    if (maxdata == 0) return kNoScale;
    // The range of this channel (the gain table shows channel 0's, which most boards
    // share across channels).
    const ComediRange range = api_.range(device.handle, device.subdevice, channel, range_index)
                                  .value_or(device.ranges[range_index]);
    volts = api_.to_phys(raw, range, maxdata);
    // A NaN or infinity at either end of the scale is set to the nearer end of the range. For
    // example, with maxdata 65535, raw 0 gives range.min and raw 65535 gives range.max.
    if (!std::isfinite(volts))
        volts = 2.0 * raw < static_cast<double>(maxdata) ? range.min : range.max;
    return 0;
}

std::int32_t ComediCardDriver::DRV_AIVoltageIn(std::int32_t handle, const ReadingRecord& reading) {
    const Open* open = find_open(handle);
    if (open == nullptr) return kDeviceNotOpen;
    // Requires only that some channel was configured. The channel and gain code actually read are
    // the reading's own, and they are checked again below.
    if (!open->configured) return kNotConfigured;
    const Device& device = devices_[open->device];
    if (const std::int32_t refused =
            check_channel(reading.channel(), reading.gain_code(), device.usable_channels(),
                          gains_of(device), kRefusals))
        return refused;
    if (const std::int32_t refused = check_value_address(addresses_, reading, kRefusals))
        return refused;

    const auto channel = static_cast<unsigned>(reading.channel());
    const auto range_index = static_cast<unsigned>(reading.gain_code());
    unsigned raw = 0;
    if (!api_.data_read(device.handle, device.subdevice, channel, range_index, device.reference,
                        raw)) {
        return library_error();
    }
    double volts = 0;
    if (const std::int32_t failed = volts_of(device, channel, range_index, raw, volts))
        return failed;
    // The value is clamped to about ±3e38, just inside float's range, before narrowing, so an
    // extreme polynomial result cannot become infinity.
    deliver_voltage(addresses_, reading, static_cast<float>(std::clamp(volts, -3.0e38, 3.0e38)));
    return 0;
}

void ComediCardDriver::DRV_GetErrorMessage(std::int32_t code, std::string& buffer80) {
    // Negative codes get this layer's texts, and all others get comedi_strerror. An empty library
    // text falls back to kLibraryError's text. The result is padded with spaces or cut to
    // kCardMessageLength.
    buffer80 = code < 0 ? own_error_text(code) : api_.error_text(static_cast<int>(code));
    if (buffer80.empty()) buffer80 = own_error_text(kLibraryError);
    buffer80.resize(kCardMessageLength, ' ');
}

}  // namespace lumo
