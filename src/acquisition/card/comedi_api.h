// The few calls of libcomedi (the Linux driver library of analog-input cards) that
// the card layer makes, as a table, so that the Comedi back end runs against the
// real library in the program and against a stand-in in the tests.
//
// The table speaks this program's own small types, not the library's: a device is an
// opaque pointer, a range is its limits and its unit, and the analog reference and the
// subdevice's abilities are named below. comedi_library() fills the table with the
// library itself, converting at that one place.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace lumo {

// An analog reference of a reading (comedi's "aref").
enum class ComediReference { Ground, Common, Differential };

// What an analog-input subdevice can do (its subdevice flags, in our terms).
struct ComediAbilities {
    bool ground = false;        // single-ended, against ground
    bool common = false;        // single-ended, against a common reference
    bool differential = false;  // differential pairs
    // The board's converter is corrected in software, from a calibration file that
    // comedi_soft_calibrate writes (every NI M-series board): its raw values are not
    // volts until that correction is applied.
    bool soft_calibrated = false;
};

// A conversion polynomial of a software calibration (comedilib's comedi_polynomial_t):
//   value = sum over i = 0..order of coefficients[i] x (raw - expansion_origin)^i.
struct ComediPolynomial {
    std::array<double, 4> coefficients{};
    double expansion_origin = 0;
    unsigned order = 0;
};

// A measuring range: its limits in its unit.
struct ComediRange {
    enum class Unit { Volt, MilliAmpere, None };
    double min = 0;
    double max = 0;
    Unit unit = Unit::Volt;
};

struct ComediApi {
    // comedi_open: the device, or nullptr (the reason in last_error).
    std::function<void*(const std::string& path)> open;
    std::function<void(void* device)> close;
    // comedi_get_board_name; empty when the driver gives none.
    std::function<std::string(void* device)> board_name;
    // The first analog-input subdevice (comedi_find_subdevice_by_type), or -1.
    std::function<int(void* device)> analog_input_subdevice;
    std::function<int(void* device, unsigned subdevice)> channel_count;  // -1 on error
    std::function<std::optional<ComediAbilities>(void* device, unsigned subdevice)> abilities;
    std::function<int(void* device, unsigned subdevice, unsigned channel)> range_count;
    std::function<std::optional<ComediRange>(void* device, unsigned subdevice, unsigned channel,
                                             unsigned range)>
        range;
    // comedi_get_maxdata: the largest raw value of the converter; 0 on error.
    std::function<unsigned(void* device, unsigned subdevice, unsigned channel)> maxdata;
    // comedi_data_read: false on error (the reason in last_error).
    std::function<bool(void* device, unsigned subdevice, unsigned channel, unsigned range,
                       ComediReference reference, unsigned& raw)>
        data_read;
    // comedi_to_phys: the raw value in the range's unit (NaN when the converter was
    // at either end of its scale and the library is told so).
    std::function<double(unsigned raw, const ComediRange& range, unsigned maxdata)> to_phys;
    // The software calibration of a device: the file comedi_soft_calibrate wrote for it
    // (comedi_get_default_calibration_path, then comedi_parse_calibration_file), as an
    // opaque handle; nullptr when there is none.
    std::function<void*(void* device)> load_calibration;
    // comedi_cleanup_calibration.
    std::function<void(void* calibration)> free_calibration;
    // comedi_get_softcal_converter(subdevice, channel, range, COMEDI_TO_PHYSICAL): the
    // polynomial from raw values to the range's unit; nullopt when the file has none.
    std::function<std::optional<ComediPolynomial>(void* calibration, unsigned subdevice,
                                                  unsigned channel, unsigned range)>
        softcal_converter;
    // comedi_to_physical: a raw value through such a polynomial.
    std::function<double(unsigned raw, const ComediPolynomial& polynomial)> to_physical;
    // comedi_errno and comedi_strerror.
    std::function<int()> last_error;
    std::function<std::string(int code)> error_text;
};

// The table over the installed libcomedi; nullopt when this program was built without
// it (the reason then goes to `why`).
std::optional<ComediApi> comedi_library(std::string& why);

}  // namespace lumo
