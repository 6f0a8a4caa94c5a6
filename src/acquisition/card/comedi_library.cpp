// The Comedi table over the real libcomedi. This is the one file that includes the
// library's header; without the library the program still builds and the table is
// missing, so a Comedi setting falls back to the simulated card with a message.
#include "acquisition/card/comedi_api.h"

#if defined(LUMO_HAVE_COMEDI)
#include <comedilib.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#endif

namespace lumo {

#if defined(LUMO_HAVE_COMEDI)

namespace {

// The two std::copy calls below move the library's whole coefficient array into and out of
// ComediPolynomial, so the build stops here if the library's count is not the four those copies
// rely on.
static_assert(COMEDI_MAX_NUM_POLYNOMIAL_COEFFICIENTS == 4,
              "ComediPolynomial holds the library's coefficients");

// Every lambda below receives the device as the void* that api.open returned and turns it back
// into the library's handle here.
comedi_t* as_device(void* device) { return static_cast<comedi_t*>(device); }

// Ground, and any value outside the three enumerators, falls through to AREF_GROUND after the
// switch.
int aref_of(ComediReference reference) {
    switch (reference) {
        case ComediReference::Common:
            return AREF_COMMON;
        case ComediReference::Differential:
            return AREF_DIFF;
        case ComediReference::Ground:
            break;
    }
    return AREF_GROUND;
}

// Rebuilds a library comedi_range for comedi_to_phys; a unit other than Volt or MilliAmpere
// becomes UNIT_none, the reverse of the mapping in api.range.
comedi_range library_range(const ComediRange& r) {
    comedi_range out{};
    out.min = r.min;
    out.max = r.max;
    out.unit = r.unit == ComediRange::Unit::Volt          ? UNIT_volt
               : r.unit == ComediRange::Unit::MilliAmpere ? UNIT_mA
                                                          : UNIT_none;
    return out;
}

}  // namespace

// Captureless lambdas over libcomedi fill the table; in this build the table is always returned,
// so `why` is left untouched.
std::optional<ComediApi> comedi_library(std::string&) {
    // The library prints its errors on stderr unless told not to; the layer reports them.
    static std::once_flag quiet;
    // The log level applies to the whole process, so call_once sets it on the first call only,
    // even when several threads ask for the table at once.
    std::call_once(quiet, [] { comedi_loglevel(0); });
    ComediApi api;
    // comedi_open gives null when the device cannot be opened; the caller receives that null and
    // reads the reason through last_error.
    api.open = [](const std::string& path) -> void* { return comedi_open(path.c_str()); };
    api.close = [](void* device) { comedi_close(as_device(device)); };
    // A null board name becomes an empty string instead of building a std::string from nullptr.
    api.board_name = [](void* device) {
        const char* name = comedi_get_board_name(as_device(device));
        return std::string(name != nullptr ? name : "");
    };
    // The search starts at subdevice 0, so this is the first analog-input subdevice; the library's
    // negative result for none is passed through unchanged.
    api.analog_input_subdevice = [](void* device) {
        return comedi_find_subdevice_by_type(as_device(device), COMEDI_SUBD_AI, 0);
    };
    api.channel_count = [](void* device, unsigned subdevice) {
        return comedi_get_n_channels(as_device(device), subdevice);
    };
    // A negative flag word is the library's error and gives nullopt; otherwise the four booleans
    // are the ground, common, differential and soft-calibrated bits, in the order of
    // ComediAbilities' fields.
    api.abilities = [](void* device, unsigned subdevice) -> std::optional<ComediAbilities> {
        const int flags = comedi_get_subdevice_flags(as_device(device), subdevice);
        if (flags < 0) return std::nullopt;
        return ComediAbilities{(flags & SDF_GROUND) != 0, (flags & SDF_COMMON) != 0,
                               (flags & SDF_DIFF) != 0, (flags & SDF_SOFT_CALIBRATED) != 0};
    };
    api.range_count = [](void* device, unsigned subdevice, unsigned channel) {
        return comedi_get_n_ranges(as_device(device), subdevice, channel);
    };
    api.range = [](void* device, unsigned subdevice, unsigned channel,
                   unsigned range) -> std::optional<ComediRange> {
        // The library's range is read field by field into a ComediRange, so the caller keeps no
        // pointer into the library.
        const comedi_range* r = comedi_get_range(as_device(device), subdevice, channel, range);
        if (r == nullptr) return std::nullopt;
        const ComediRange::Unit unit = r->unit == UNIT_volt ? ComediRange::Unit::Volt
                                       : r->unit == UNIT_mA ? ComediRange::Unit::MilliAmpere
                                                            : ComediRange::Unit::None;
        return ComediRange{r->min, r->max, unit};
    };
    api.maxdata = [](void* device, unsigned subdevice, unsigned channel) {
        return static_cast<unsigned>(comedi_get_maxdata(as_device(device), subdevice, channel));
    };
    api.data_read = [](void* device, unsigned subdevice, unsigned channel, unsigned range,
                       ComediReference reference, unsigned& raw) {
        lsampl_t data = 0;
        const int done = comedi_data_read(as_device(device), subdevice, channel, range,
                                          aref_of(reference), &data);
        if (done < 0) return false;
        raw = static_cast<unsigned>(data);
        return true;
    };
    // An uncalibrated linear conversion, min + (max - min) * raw / maxdata: raw 32768 on -10..10 V
    // with maxdata 65535 gives about 0.00015 V.
    api.to_phys = [](unsigned raw, const ComediRange& range, unsigned maxdata) {
        comedi_range r = library_range(range);
        return comedi_to_phys(static_cast<lsampl_t>(raw), &r, static_cast<lsampl_t>(maxdata));
    };
    // The default path is freed with std::free once parsed; a missing path or a failed parse gives
    // null, and a non-null result must later go to free_calibration.
    api.load_calibration = [](void* device) -> void* {
        char* path = comedi_get_default_calibration_path(as_device(device));
        if (path == nullptr) return nullptr;
        comedi_calibration_t* calibration = comedi_parse_calibration_file(path);
        std::free(path);
        return calibration;
    };
    api.free_calibration = [](void* calibration) {
        comedi_cleanup_calibration(static_cast<comedi_calibration_t*>(calibration));
    };
    // Asks for the raw-to-physical polynomial of this subdevice, channel and range; a negative
    // result, such as no entry for that range, gives nullopt.
    api.softcal_converter = [](void* calibration, unsigned subdevice, unsigned channel,
                               unsigned range) -> std::optional<ComediPolynomial> {
        comedi_polynomial_t p{};
        if (comedi_get_softcal_converter(subdevice, channel, range, COMEDI_TO_PHYSICAL,
                                         static_cast<comedi_calibration_t*>(calibration), &p) < 0)
            return std::nullopt;
        ComediPolynomial out;
        std::copy(std::begin(p.coefficients), std::end(p.coefficients), out.coefficients.begin());
        out.expansion_origin = p.expansion_origin;
        out.order = p.order;
        return out;
    };
    // Copies the stored polynomial back into a library struct so comedi_to_physical can evaluate
    // it for this raw value.
    api.to_physical = [](unsigned raw, const ComediPolynomial& polynomial) {
        comedi_polynomial_t p{};
        std::copy(polynomial.coefficients.begin(), polynomial.coefficients.end(),
                  std::begin(p.coefficients));
        p.expansion_origin = polynomial.expansion_origin;
        p.order = polynomial.order;
        return comedi_to_physical(static_cast<lsampl_t>(raw), &p);
    };
    // comedi_errno reports the library's last failure; error_text turns such a code into text,
    // empty when the library gives null.
    api.last_error = [] { return comedi_errno(); };
    api.error_text = [](int code) {
        const char* text = comedi_strerror(code);
        return std::string(text != nullptr ? text : "");
    };
    return api;
}

#else

std::optional<ComediApi> comedi_library(std::string& why) {
    // The text names the development package so that the fallback message tells the user what the
    // build lacked.
    why = "este Lumo se compiló sin libcomedi (paquete libcomedi-dev)";
    return std::nullopt;
}

#endif

}  // namespace lumo
