// The card driver over Comedi, with a stand-in for libcomedi: what the card dialog
// and the scan see of a board (its name, channels, ranges as gain-table texts, the
// reference), how a raw reading becomes volts, and the error texts.
#include "acquisition/card/comedi_card.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/card/card_backend.h"
#include "acquisition/card/card_records.h"

namespace lumo {
namespace {

using namespace comedi_error;
using Unit = ComediRange::Unit;

// A board as the stand-in library shows it.
struct FakeBoard {
    std::string name;
    int analog_input = 0;  // subdevice, -1: none
    int channels = 16;
    // Three reference abilities, all on by default. laboratory() turns some off, so that one board
    // refuses the common reference and another offers differential inputs only.
    ComediAbilities abilities{true, true, true};
    std::vector<ComediRange> ranges;
    // The largest raw value. to_phys divides by it, and a read with it at 0 is refused with
    // kNoScale, as the last reading test shows.
    unsigned maxdata = 65535;
    int open_error = 0;  // not 0: comedi_open fails with this errno
    // The file comedi_soft_calibrate writes: whether there is one, and its polynomials
    // by channel and range.
    bool calibration_file = false;
    // Keyed by (channel, range), the pair that softcal_converter looks up; a pair missing here
    // makes configuring it fail with kNotCalibrated.
    std::map<std::pair<unsigned, unsigned>, ComediPolynomial> polynomials{};
};

// What the library was asked to read.
struct ReadCall {
    // Recorded for every data_read, failing ones included, so a test can check which subdevice,
    // channel, range and reference the driver asked for.
    unsigned subdevice, channel, range;
    ComediReference reference;
};

// Stands in for libcomedi and counts what is held. Its lambdas capture this, so api() must be
// called on the FakeLibrary the test keeps, and the ComediApi must not outlive it.
struct FakeLibrary {
    std::map<std::string, FakeBoard> boards;
    // A raw value left out here reads as maxdata / 2, which is 32767 for a 16-bit board.
    std::map<unsigned, unsigned> raw_by_channel;  // what each channel reads; else maxdata / 2
    int read_error = 0;                           // not 0: comedi_data_read fails
    // Set by a failing open or data_read and handed back through api().last_error, which the
    // driver pairs with error_text.
    int last_error = 0;
    std::vector<ReadCall> reads;
    // Goes up on each successful open and down on each close, so 0 after a failed start means
    // nothing was left open.
    int open_count = 0;
    int calibrations_loaded = 0;

    // A device handle is the address of a FakeBoard inside boards. std::map nodes do not move, so
    // the handle stays valid while lib lives and the entry is not erased.
    FakeBoard& board(void* device) { return *static_cast<FakeBoard*>(device); }

    ComediApi api() {
        ComediApi a;
        a.open = [this](const std::string& path) -> void* {
            auto found = boards.find(path);
            if (found == boards.end()) {
                // An unknown path fails the way a missing device file would.
                last_error = 2;  // ENOENT
                return nullptr;
            }
            // A board that exists but fails on open, as /dev/comedi4 does with 13 (shown as
            // "Permission denied").
            if (found->second.open_error != 0) {
                last_error = found->second.open_error;
                return nullptr;
            }
            ++open_count;
            return &found->second;
        };
        a.close = [this](void*) { --open_count; };
        a.board_name = [this](void* d) { return board(d).name; };
        a.analog_input_subdevice = [this](void* d) { return board(d).analog_input; };
        // The subdevice argument is ignored: each board has one analog input, whatever its number.
        a.channel_count = [this](void* d, unsigned) { return board(d).channels; };
        a.abilities = [this](void* d, unsigned) -> std::optional<ComediAbilities> {
            return board(d).abilities;
        };
        a.range_count = [this](void* d, unsigned, unsigned) {
            return static_cast<int>(board(d).ranges.size());
        };
        a.range = [this](void* d, unsigned, unsigned, unsigned r) -> std::optional<ComediRange> {
            // Past the last range there is nothing, which is how the driver can learn the count
            // from range_count and find each range.
            if (r >= board(d).ranges.size()) return std::nullopt;
            return board(d).ranges[r];
        };
        a.maxdata = [this](void* d, unsigned, unsigned) { return board(d).maxdata; };
        a.data_read = [this](void* d, unsigned sub, unsigned chan, unsigned range,
                             ComediReference reference, unsigned& raw) {
            // Recorded before the error check, so reads.size() counts attempts and not successes.
            reads.push_back({sub, chan, range, reference});
            if (read_error != 0) {
                last_error = read_error;
                return false;
            }
            auto fixed = raw_by_channel.find(chan);
            raw = fixed != raw_by_channel.end() ? fixed->second : board(d).maxdata / 2;
            return true;
        };
        // The library's rule, with its default for a converter at either end: NaN.
        a.to_phys = [](unsigned raw, const ComediRange& r, unsigned maxdata) {
            // The ends of the scale give NaN here. Yet the reading cases below expect raw 65535 to
            // read as 0.2 and raw 0 as -1.0, so the driver must not hand this NaN back as the
            // reading.
            if (raw == 0 || raw == maxdata) return std::numeric_limits<double>::quiet_NaN();
            // raw * (max - min) is done in double. For example, range -5..5 with raw 49152 gives
            // -5 + 10 * 49152 / 65535 = 2.500114442664225.
            return r.min + (r.max - r.min) * raw / maxdata;
        };
        // nullptr stands for "no calibration file". Otherwise the board itself is the handle, and
        // each load is counted so that freeing it can be checked.
        a.load_calibration = [this](void* d) -> void* {
            if (!board(d).calibration_file) return nullptr;
            ++calibrations_loaded;
            return d;  // the board stands for its parsed file
        };
        a.free_calibration = [this](void*) { --calibrations_loaded; };
        a.softcal_converter = [this](void* calibration, unsigned, unsigned channel,
                                     unsigned range) -> std::optional<ComediPolynomial> {
            const auto& table = board(calibration).polynomials;
            auto found = table.find({channel, range});
            if (found == table.end()) return std::nullopt;
            return found->second;
        };
        // comedilib's comedi_to_physical.
        a.to_physical = [](unsigned raw, const ComediPolynomial& p) {
            // Sums coefficients[i] * (raw - expansion_origin)^i for i from 0 to order. raw turns
            // into double before the subtraction, so a raw value below the origin gives a negative
            // term instead of wrapping.
            double value = 0, term = 1;
            for (unsigned i = 0; i <= p.order; ++i) {
                value += p.coefficients[i] * term;
                term *= raw - p.expansion_origin;
            }
            return value;
        };
        a.last_error = [this] { return last_error; };
        // Only the three codes the tests use have texts.
        a.error_text = [](int code) -> std::string {
            switch (code) {
                case 2:
                    return "No such file or directory";
                case 5:
                    return "Input/output error";
                case 13:
                    return "Permission denied";
            }
            return "";
        };
        return a;
    }
};

// Five boards. comedi0 is a 16-bit board with 16 channels and four bipolar voltage ranges. comedi1
// has 8 channels and lacks one reference. comedi2 is a 12-bit board with its analog input on
// subdevice 1, differential inputs only and mixed units. comedi3 has no analog input. comedi4 is
// like comedi0 but cannot be opened.
FakeLibrary laboratory() {
    FakeLibrary lib;
    lib.boards["/dev/comedi0"] = {
        "pci-6221",
        0,
        16,
        {true, true, true},
        {{-10, 10, Unit::Volt}, {-5, 5, Unit::Volt}, {-1, 1, Unit::Volt}, {-0.2, 0.2, Unit::Volt}},
        65535,
        0};
    lib.boards["/dev/comedi1"] = {
        "comedi_test", 0, 8, {true, false, true}, {{-10, 10, Unit::Volt}, {-5, 5, Unit::Volt}},
        65535,         0};
    lib.boards["/dev/comedi2"] = {
        "pcl-711",
        1,
        4,
        {false, false, true},
        {{0, 5, Unit::Volt}, {4, 20, Unit::MilliAmpere}, {-2, 8, Unit::Volt}, {0, 1, Unit::None}},
        4095,
        0};
    // Subdevice -1: no analog input at all, which start() must turn into a failure.
    lib.boards["/dev/comedi3"] = {"dio-only", -1, 0, {}, {}, 1, 0};
    lib.boards["/dev/comedi4"] = {"pci-6221", 0, 16, {true, true, true}, {{-10, 10, Unit::Volt}},
                                  65535,      13};
    return lib;
}

// Parses each setting separately and keeps its first device. A setting that does not parse fails
// the test and is skipped, so the result can be shorter than paths.
std::vector<ComediDeviceSetting> devices(std::initializer_list<const char*> paths) {
    std::vector<ComediDeviceSetting> out;
    for (const char* p : paths) {
        std::string error;
        auto parsed = parse_comedi_devices(p, error);
        EXPECT_TRUE(parsed) << error;
        if (parsed) out.push_back(parsed->front());
    }
    return out;
}

TEST(ComediCard, DevicesAreListedByBoardNameAndPathWithoutModules) {
    FakeLibrary lib = laboratory();
    ComediCardDriver driver(lib.api(), devices({"/dev/comedi0", "/dev/comedi1"}));
    ASSERT_EQ(driver.start(), "");
    DeviceList list{};
    std::int16_t written = 0;
    // A token registered with the driver that stands for list. The driver writes the entries
    // through it, and forget_address releases it at the end.
    const std::uint32_t address = driver.DRV_GetAddress(list);
    // 255 is the room given for entries; written reports how many were filled, one per configured
    // device.
    ASSERT_EQ(driver.DRV_DeviceGetList(address, 255, written), 0);
    ASSERT_EQ(written, 2);
    EXPECT_EQ(list[0].name(), "pci-6221 (/dev/comedi0)");
    EXPECT_EQ(list[1].name(), "comedi_test (/dev/comedi1)");
    EXPECT_EQ(list[1].device_number(), 1u);
    EXPECT_EQ(list[0].num_modules(), 0);
    std::int16_t count = 0;
    EXPECT_EQ(driver.DRV_DeviceGetNumOfList(count), 0);
    EXPECT_EQ(count, 2);
    // Comedi boards have no modules, so the sublist of device 0 is empty.
    EXPECT_EQ(driver.DRV_DeviceGetSubList(0, address, 255, written), 0);
    EXPECT_EQ(written, 0);
    driver.forget_address(address);
}

TEST(ComediCard, ChannelsRangesAndReferenceReachTheDialogsRecords) {
    struct Case {
        const char* setting;
        std::int16_t single_ended, differential;
        bool differential_chosen;
        std::vector<std::string> ranges;
    };
    const Case cases[] = {
        // ground where the board can; differential inputs pair up the single-ended ones
        {"/dev/comedi0", 16, 8, false, {"+/- 10 V", "+/- 5 V", "+/- 1 V", "+/- 200 mV"}},
        {"/dev/comedi0=dif", 16, 8, true, {"+/- 10 V", "+/- 5 V", "+/- 1 V", "+/- 200 mV"}},
        {"/dev/comedi0=comun", 16, 8, false, {"+/- 10 V", "+/- 5 V", "+/- 1 V", "+/- 200 mV"}},
        {"/dev/comedi1", 8, 4, false, {"+/- 10 V", "+/- 5 V"}},
        // a board with differential inputs only: all its channels, differential
        {"/dev/comedi2", 0, 4, true, {"0 - 5 V", "4 - 20 mA", "-2 - 8 V", "0 - 1"}},
    };
    // Each case gets a fresh library and driver, so no open device or configuration carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        FakeLibrary lib = laboratory();
        ComediCardDriver driver(lib.api(), devices({c.setting}));
        ASSERT_EQ(driver.start(), "");
        std::int32_t handle = 0;
        // Device 0 is the only device configured by the case's setting.
        ASSERT_EQ(driver.DRV_DeviceOpen(0, handle), 0);
        FeaturesRecord features;
        // Registers features with the driver for the scope; the request carries the token, and
        // DRV_DeviceGetFeatures fills features through it.
        ScopedAddress features_address(driver, features);
        RequestRecord request;
        request.set_buffer_address(features_address.token());
        ASSERT_EQ(driver.DRV_DeviceGetFeatures(handle, request), 0);
        EXPECT_EQ(features.single_ended_channels(), c.single_ended);
        // A board with both references reports half as many differential channels (16 gives 8). A
        // differential-only board reports all its channels as differential and none single-ended.
        EXPECT_EQ(features.differential_channels(), c.differential);
        ASSERT_EQ(features.gain_count(), static_cast<std::int16_t>(c.ranges.size()));
        for (int i = 0; i < features.gain_count(); ++i) {
            // Gain codes are simply the range indices, which are what the readings later pass to
            // the library as the range.
            EXPECT_EQ(features.gain_code(i), i);
            EXPECT_EQ(features.range_text(i), c.ranges[static_cast<std::size_t>(i)]);
        }
        AIConfigRecord config;
        ScopedAddress config_address(driver, config);
        request.set_buffer_address(config_address.token());
        ASSERT_EQ(driver.DRV_AIGetConfig(handle, request), 0);
        // "=dif" and a differential-only board choose differential; ground and "=comun" do not.
        EXPECT_EQ(config.differential(), c.differential_chosen);
        EXPECT_EQ(config.trigger_mode(), 0);
    }
}

TEST(ComediCard, RangeTextsFitTheGainTable) {
    struct Case {
        ComediRange range;
        const char* text;
    };
    // Symmetric ranges print as "+/- max", others as "min - max". Voltages under 1 V switch to
    // millivolts (0.05 gives "50 mV"). The text never exceeds 16 characters, even if that cuts the
    // unit.
    const Case cases[] = {
        {{-10.24, 10.24, Unit::Volt}, "+/- 10.24 V"},
        {{-0.05, 0.05, Unit::Volt}, "+/- 50 mV"},
        {{-1.25, 1.25, Unit::Volt}, "+/- 1.25 V"},
        {{0, 0.5, Unit::Volt}, "0 - 500 mV"},
        {{0, 20, Unit::MilliAmpere}, "0 - 20 mA"},
        {{-123456.789, 123456.789, Unit::Volt}, "+/- 123456.789 V"},    // 16 characters
        {{-1234567.891, 1234567.891, Unit::Volt}, "+/- 1234567.891 "},  // cut at 16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(comedi_range_text(c.range), c.text);
    }
}

// An open, configured handle on the first device, and the reading of one channel.
struct Reading {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void and a
    // constructor is not one.
    Reading(FakeLibrary& lib, const char* setting) : driver(lib.api(), devices({setting})) {
        EXPECT_EQ(driver.start(), "");
        EXPECT_EQ(driver.DRV_DeviceOpen(0, handle), 0);
    }
    // Chooses channel and range on the open handle. It does not reach the library, so the reading
    // tests see exactly one data_read.
    std::int32_t configure(std::int16_t channel, std::int16_t gain) {
        ChannelRecord record;
        record.set_channel(channel);
        record.set_gain_code(gain);
        return driver.DRV_AIConfig(handle, record);
    }
    std::int32_t read(std::int16_t channel, std::int16_t gain, float& volts) {
        // The driver writes the float result through this token; the registration ends when read
        // returns.
        ScopedAddress address(driver, volts);
        ReadingRecord record;
        record.set_channel(channel);
        record.set_gain_code(gain);
        record.set_value_address(address.token());
        return driver.DRV_AIVoltageIn(handle, record);
    }
    ComediCardDriver driver;
    std::int32_t handle = 0;
};

TEST(ComediCard, AReadingIsTheRawValueInVoltsThroughTheChosenRangeAndReference) {
    struct Case {
        const char* setting;
        std::int16_t channel, gain;
        unsigned raw;
        ComediReference reference;
        unsigned subdevice;
        // The expected value, worked out by hand in double and then rounded to float, is compared
        // exactly.
        float volts;  // by hand: min + (max - min) * raw / maxdata, as a float
    };
    const Case cases[] = {
        // -5 + 10 * 49152 / 65535 = 2.500114442664225
        {"/dev/comedi0", 3, 1, 49152, ComediReference::Ground, 0, 2.500114442664225f},
        // -10 + 20 * 1 / 65535 = -9.999694819562066
        {"/dev/comedi0=dif", 7, 0, 1, ComediReference::Differential, 0, -9.999694819562066f},
        // 0 + 5 * 4094 / 4095 = 4.998778998778999, on subdevice 1
        {"/dev/comedi2", 2, 0, 4094, ComediReference::Differential, 1, 4.998778998778999f},
        // the converter at the top of its scale: the top of the range
        {"/dev/comedi0", 0, 3, 65535, ComediReference::Ground, 0, 0.2f},
        // and at the bottom
        {"/dev/comedi0=comun", 0, 2, 0, ComediReference::Common, 0, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        FakeLibrary lib = laboratory();
        // Only the channel under test is fixed, so a read of any other channel would give a
        // different value and fail.
        lib.raw_by_channel[static_cast<unsigned>(c.channel)] = c.raw;
        Reading r(lib, c.setting);
        ASSERT_EQ(r.configure(c.channel, c.gain), 0);
        // 99 is outside every range, so an unwritten result shows.
        float volts = 99;
        ASSERT_EQ(r.read(c.channel, c.gain, volts), 0);
        EXPECT_EQ(volts, c.volts);
        // One read per reading: configuring does not touch the converter.
        ASSERT_EQ(lib.reads.size(), 1u);
        EXPECT_EQ(lib.reads[0].channel, static_cast<unsigned>(c.channel));
        EXPECT_EQ(lib.reads[0].range, static_cast<unsigned>(c.gain));
        EXPECT_EQ(lib.reads[0].reference, c.reference);
        // comedi2 keeps its analog input on subdevice 1, and the driver must pass that through
        // rather than assume 0.
        EXPECT_EQ(lib.reads[0].subdevice, c.subdevice);
    }
}

TEST(ComediCard, RefusalsAndLibraryErrorsComeBackWithTheirTexts) {
    FakeLibrary lib = laboratory();
    Reading r(lib, "/dev/comedi0=dif");  // 8 differential channels, 4 ranges
    float volts = 0;
    struct Case {
        const char* what;
        std::int32_t result;
        const char* text;
    };
    // The calls run here, in initializer order, which braced lists guarantee. The read comes
    // first, before any configure; then the refused channel and range; then a good configure; then
    // an open of a device number past the list.
    const Case cases[] = {
        {"read before configuring", r.read(0, 0, volts),
         "La entrada analógica no está configurada"},
        {"channel 8 of 8", r.configure(8, 0), "Ese canal de entrada no existe en el dispositivo"},
        {"range 4 of 4", r.configure(0, 4), "Ese rango de medida no existe en el dispositivo"},
        {"configured", r.configure(0, 0), "No error"},
        {"unknown device", r.driver.DRV_DeviceOpen(5, r.handle),
         "No hay ningún dispositivo con ese número"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string buffer;
        // The one case expected to succeed: it must return 0 and has no message to check.
        if (std::string(c.text) == "No error") {
            EXPECT_EQ(c.result, 0);
            continue;
        }
        // The driver's own refusals are negative, while the library's errors below come back as
        // their positive errno.
        EXPECT_LT(c.result, 0);
        r.driver.DRV_GetErrorMessage(c.result, buffer);
        std::string expected = c.text;
        // DRV_GetErrorMessage fills a fixed 80-character field, padded with spaces.
        expected.resize(80, ' ');
        EXPECT_EQ(buffer, expected);
    }
    // The library's own failure: its code and comedi_strerror's text.
    lib.read_error = 5;
    const std::int32_t code = r.read(0, 0, volts);
    EXPECT_EQ(code, 5);
    std::string buffer;
    r.driver.DRV_GetErrorMessage(code, buffer);
    // "Input/output error" is 18 characters; the rest of the field is padding.
    EXPECT_EQ(buffer.substr(0, 18), "Input/output error");
    EXPECT_EQ(buffer.size(), 80u);
    // A closed handle is refused.
    std::int32_t handle = r.handle;
    EXPECT_EQ(r.driver.DRV_DeviceClose(handle), 0);
    EXPECT_EQ(r.read(0, 0, volts), kDeviceNotOpen);
}

// An NI M-series board: its converter corrected in software, from the file that
// comedi_soft_calibrate writes.
FakeLibrary soft_calibrated(bool with_file) {
    // Only channel 3, range 1 is covered. with_file decides whether load_calibration finds the
    // file at all.
    FakeLibrary lib = laboratory();
    FakeBoard& board = lib.boards["/dev/comedi0"];
    board.abilities.soft_calibrated = true;
    board.calibration_file = with_file;
    // Channel 3, range 1 (+/- 5 V): a second-order polynomial about mid-scale.
    ComediPolynomial p;
    // With order 2, only the first three coefficients enter the sum.
    p.coefficients = {0.0012, 1.52590219e-4, -2e-13, 0};
    // Mid-scale of a 16-bit converter: 65535 / 2.
    p.expansion_origin = 32767.5;
    p.order = 2;
    board.polynomials[{3, 1}] = p;
    return lib;
}

TEST(ComediCard, ASoftCalibratedBoardReadsThroughItsCalibration) {
    FakeLibrary lib = soft_calibrated(true);
    lib.raw_by_channel[3] = 49152;
    {
        Reading r(lib, "/dev/comedi0");
        // With the file present there is nothing to warn about.
        EXPECT_EQ(r.driver.notice(), "");
        ASSERT_EQ(r.configure(3, 1), 0);
        float volts = 99;
        ASSERT_EQ(r.read(3, 1, volts), 0);
        // By hand: x = 49152 - 32767.5 = 16384.5;
        //   0.0012 + 1.52590219e-4 x - 2e-13 x^2 = 2.5012607528374495 V, as a float
        //   (python3: c0 + c1*x + c2*x*x), where the ideal converter gives
        //   -5 + 10 x 49152 / 65535 = 2.5001144426642252 V.
        EXPECT_EQ(volts, 2.5012607528374495f);
        EXPECT_NE(volts, 2.5001144426642252f);
        // A channel and range the file does not cover cannot be configured.
        EXPECT_EQ(r.configure(3, 0), kNotCalibrated);
        std::string buffer;
        r.driver.DRV_GetErrorMessage(kNotCalibrated, buffer);
        std::string expected =
            "La calibración no cubre ese canal y rango: ejecute comedi_soft_calibrate";
        expected.resize(80, ' ');
        EXPECT_EQ(buffer, expected);
        // Loaded once per driver, not once per configure or read.
        EXPECT_EQ(lib.calibrations_loaded, 1);
    }
    EXPECT_EQ(lib.calibrations_loaded, 0) << "the calibration is given back with the driver";
}

TEST(ComediCard, ASoftCalibratedBoardWithoutItsFileSaysSoOnceAndReadsIdeally) {
    FakeLibrary lib = soft_calibrated(false);
    lib.raw_by_channel[3] = 49152;
    // The setting and the name of where it came from. "--tarjeta" shows up in the texts the
    // backend builds.
    const CardBackend backend = open_card_backend({"comedi:/dev/comedi0", "--tarjeta"}, lib.api());
    ASSERT_NE(backend.driver, nullptr);
    // No failure message: the real driver is still used, and only the notice warns that readings
    // are uncorrected.
    EXPECT_EQ(backend.message, "");
    EXPECT_EQ(backend.notice,
              "pci-6221 (/dev/comedi0): la tarjeta no está calibrada: ejecute "
              "comedi_soft_calibrate. Hasta entonces Lumo lee sus tensiones con el conversor "
              "ideal, sin corregir.");
    // A second driver on the same library, also without the file, to show the reading.
    Reading r(lib, "/dev/comedi0");
    ASSERT_EQ(r.configure(3, 1), 0);
    float volts = 99;
    ASSERT_EQ(r.read(3, 1, volts), 0);
    // Without the file the ideal converter is used: -5 + 10 * 49152 / 65535.
    EXPECT_EQ(volts, 2.5001144426642252f);
    // A board without software calibration has nothing to say.
    FakeLibrary plain = laboratory();
    EXPECT_EQ(open_card_backend({"comedi:/dev/comedi0", "--tarjeta"}, plain.api()).notice, "");
}

TEST(ComediCard, AFailedConversionIsAFailedReadingNeverTheEndOfTheRange) {
    struct Case {
        const char* what;
        int read_error;
        unsigned maxdata;
        std::int32_t code;
    };
    const Case cases[] = {
        {"comedi_data_read below 0", 5, 65535, 5},
        {"comedi_get_maxdata 0", 0, 0, kNoScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLibrary lib = laboratory();
        lib.read_error = c.read_error;
        Reading r(lib, "/dev/comedi0");
        ASSERT_EQ(r.configure(0, 0), 0);
        // Changed after configuring, so configure succeeds and only the read meets the zero scale.
        // data_read then gives raw 0 / 2 = 0.
        lib.boards["/dev/comedi0"].maxdata = c.maxdata;
        float volts = 99;
        EXPECT_EQ(r.read(0, 0, volts), c.code);
        // A failed read leaves the caller's float untouched, rather than giving an end of the
        // range or NaN.
        EXPECT_EQ(volts, 99.0f) << "nothing written";
    }
}

TEST(ComediCard, ABoardThatCannotBeUsedLeavesTheSimulatedCardWithAMessage) {
    struct Case {
        const char* setting;
        std::string failure;
    };
    // The failure is the device path followed by the library's error text or the driver's own
    // reason.
    const Case cases[] = {
        {"comedi:/dev/comedi9", "/dev/comedi9: No such file or directory"},
        {"comedi:/dev/comedi4", "/dev/comedi4: Permission denied"},
        {"comedi:/dev/comedi3", "/dev/comedi3: la tarjeta no tiene entradas analógicas"},
        {"comedi:/dev/comedi1=comun", "/dev/comedi1: la tarjeta no admite la referencia común"},
        // one bad device of two: nothing half-real
        {"comedi:/dev/comedi0,/dev/comedi9", "/dev/comedi9: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        FakeLibrary lib = laboratory();
        const CardBackend backend = open_card_backend({c.setting, "LUMO_TARJETA"}, lib.api());
        EXPECT_EQ(backend.driver, nullptr);
        EXPECT_EQ(backend.failure, c.failure);
        // The message quotes the setting as it came from LUMO_TARJETA and says the simulated card
        // is used instead.
        EXPECT_EQ(backend.message, "No se ha podido usar la tarjeta de LUMO_TARJETA=" +
                                       std::string(c.setting) + " (" + c.failure +
                                       "). Lumo sigue con la tarjeta simulada: sus lecturas no "
                                       "son medidas reales.");
        EXPECT_EQ(backend.status, "Tarjeta simulada: falló LUMO_TARJETA=" + std::string(c.setting));
        // Devices opened before the failing one are closed again, so open_count returns to 0.
        EXPECT_EQ(lib.open_count, 0) << "a device was left open";
    }
    // Without the library at all.
    const CardBackend missing =
        open_card_backend({"comedi:/dev/comedi0", "--tarjeta"}, std::nullopt, "sin libcomedi");
    EXPECT_EQ(missing.failure, "sin libcomedi");
    EXPECT_NE(missing.message.find("--tarjeta comedi:/dev/comedi0"), std::string::npos);
}

TEST(ComediCard, SettingsNameDevicesAndReferencesOrSayWhatIsWrong) {
    struct Case {
        const char* value;
        bool ok;
        std::size_t devices;
    };
    // Valid are device lists, "simulada" and an empty value. Refused are an empty or
    // trailing-comma list, an unknown reference such as "tierra", and any other scheme.
    const Case cases[] = {
        {"comedi:/dev/comedi0", true, 1},
        {"comedi:/dev/comedi0,/dev/comedi1=dif", true, 2},
        {"simulada", true, 0},
        {"", true, 0},
        {"comedi:", false, 0},
        {"comedi:/dev/comedi0,", false, 0},
        {"comedi:/dev/comedi0=tierra", false, 0},
        {"advantech:0", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string error = card_setting_error({c.value, "--tarjeta"});
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (!c.ok) {
            // rfind at position 0 tests for the prefix: every error starts with the setting's
            // source name.
            EXPECT_EQ(error.rfind("--tarjeta: ", 0), 0u) << error;
        }
    }
}

}  // namespace
}  // namespace lumo
