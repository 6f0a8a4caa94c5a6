/*
 * Exercises the simulated card driver through its DRV_ calls the way the card dialog and the scan
 * use them: listing devices and modules into DeviceList buffers, opening handles, reading features
 * and configuration, configuring a channel and gain, and reading voltages. Buffers reach the
 * driver as 32-bit address tokens carried in request records rather than as pointers, and
 * ScopedAddress ties a buffer to such a token in the fixture's helpers. Other tests cover the
 * synthetic spectrum signal behind the readings, seeded noise, refusal codes that leave outputs
 * untouched, error texts padded with blanks to 80 characters, injected failures and the call log.
 * A standard installation has a demo board, a 16-input card and a chassis with three modules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/card/simulated_card.h"

namespace lumo {
namespace {

using namespace card_error;

// The driver with the device and module lists registered, as the card dialog
// keeps them.
class SimulatedCard : public ::testing::Test {
  protected:
    // Options default to the standard installation; the installation tests build their own.
    explicit SimulatedCard(SimulatedCardDriver::Options options = {})
        : driver(std::move(options)) {}

    // written starts at -1 so a call that never sets the count shows up as -1.
    std::int16_t list_devices() {
        std::int16_t written = -1;
        EXPECT_EQ(driver.DRV_DeviceGetList(driver.DRV_GetAddress(Lista_Tarjetas), 255, written), 0);
        return written;
    }

    // handle starts at 0; a refused open leaves it there, as later tests check.
    std::int32_t open(std::uint32_t device_number) {
        std::int32_t handle = 0;
        EXPECT_EQ(driver.DRV_DeviceOpen(device_number, handle), 0);
        return handle;
    }

    // The record's token goes into a RequestRecord, and the driver fills the record through that
    // token.
    FeaturesRecord features(std::int32_t handle) {
        FeaturesRecord record;
        RequestRecord request;
        ScopedAddress address(driver, record);
        request.set_buffer_address(address.token());
        EXPECT_EQ(driver.DRV_DeviceGetFeatures(handle, request), 0);
        return record;
    }

    AIConfigRecord configuration(std::int32_t handle) {
        AIConfigRecord record;
        RequestRecord request;
        ScopedAddress address(driver, record);
        request.set_buffer_address(address.token());
        EXPECT_EQ(driver.DRV_AIGetConfig(handle, request), 0);
        return record;
    }

    // Returns the driver's code so tests can check refusals as well as successes.
    std::int32_t configure(std::int32_t handle, std::int16_t channel, std::int16_t gain) {
        ChannelRecord record;
        record.set_channel(channel);
        record.set_gain_code(gain);
        return driver.DRV_AIConfig(handle, record);
    }

    // One reading as the scan takes it; `volts` keeps its value on an error.
    std::int32_t read(std::int32_t handle, std::int16_t channel, std::int16_t gain,
                      std::int16_t trigger, float& volts) {
        // The address is registered first so the token in the request is valid while
        // DRV_AIVoltageIn writes volts.
        ScopedAddress address(driver, volts);
        ReadingRecord request;
        request.set_channel(channel);
        request.set_gain_code(gain);
        request.set_trigger_mode(trigger);
        request.set_value_address(address.token());
        return driver.DRV_AIVoltageIn(handle, request);
    }

    SimulatedCardDriver driver;
    // Fixture copies of the dialog's two lists, zero-initialised so unwritten records compare
    // equal to DeviceRecord{}.
    DeviceList Lista_Tarjetas{};
    DeviceList Lista_Modulos{};
};

TEST_F(SimulatedCard, ListsTheInstalledDevicesWithTheDemoBoardFirst) {
    EXPECT_EQ(list_devices(), 3);
    std::int16_t count = 0;
    EXPECT_EQ(driver.DRV_DeviceGetNumOfList(count), 0);
    EXPECT_EQ(count, 3);

    EXPECT_NE(Lista_Tarjetas[0].name().find("DEMO"), std::string::npos);
    EXPECT_EQ(Lista_Tarjetas[1].name(), "Tarjeta simulada 16 canales");
    EXPECT_EQ(Lista_Tarjetas[2].name(), "Chasis simulado con módulos");
    // In the standard installation device numbers equal list positions 0, 1 and 2.
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Lista_Tarjetas[i].device_number(), i);
    EXPECT_EQ(Lista_Tarjetas[0].num_modules(), 0);
    EXPECT_EQ(Lista_Tarjetas[1].num_modules(), 0);
    EXPECT_EQ(Lista_Tarjetas[2].num_modules(), 3);
    EXPECT_EQ(Lista_Tarjetas[3], DeviceRecord{}) << "nothing written past the devices";
}

TEST_F(SimulatedCard, CardWithoutModulesHas16SingleEndedInputsAndFiveRanges) {
    list_devices();
    const std::int32_t handle = open(Lista_Tarjetas[1].device_number());
    const FeaturesRecord record = features(handle);
    EXPECT_EQ(record.single_ended_channels(), 16);
    // The card reports 8 differential inputs next to its 16 single-ended ones.
    EXPECT_EQ(record.differential_channels(), 8);
    ASSERT_EQ(record.gain_count(), 5);
    const char* texts[] = {"+/- 10V", "+/- 5V", "+/- 2.5V", "+/- 1.25V", "+/- 0.625V"};
    for (int i = 0; i < 5; ++i) {
        // Gain codes equal table positions, 0 to 4.
        EXPECT_EQ(record.gain_code(i), i);
        EXPECT_EQ(record.range_text(i), texts[i]);
    }
    const AIConfigRecord config = configuration(handle);
    // A configuration word of 0 means input mode 0, so this card's inputs are not differential,
    // and trigger mode 0.
    EXPECT_EQ(config.channel_configuration(), 0u);

    // Single-ended: channels 0..15 are accepted, 16 is not.
    EXPECT_EQ(configure(handle, 15, 4), 0);
    // Channel limits follow the single-ended count: 15 is the last accepted input.
    EXPECT_EQ(configure(handle, 16, 0), kInvalidChannel);
}

TEST_F(SimulatedCard, ChassisListsItsModulesEachWithItsOwnInputsAndTrigger) {
    list_devices();
    std::int16_t written = 0;
    // The module list is asked for at most 3 entries, the chassis's module count.
    ASSERT_EQ(driver.DRV_DeviceGetSubList(Lista_Tarjetas[2].device_number(),
                                          driver.DRV_GetAddress(Lista_Modulos), 3, written),
              0);
    ASSERT_EQ(written, 3);

    struct Expected {
        std::uint32_t number;
        const char* name;
        std::int16_t channels;
        std::int16_t trigger;
    };
    // Module numbers follow the three top-level devices: 3, 4 and 5.
    const Expected modules[] = {{3, "Módulo simulado A (4 canales)", 4, 1},
                                {4, "Módulo simulado B (8 canales)", 8, 2},
                                {5, "Módulo simulado C (2 canales)", 2, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(modules[i].name);
        const DeviceRecord& module = Lista_Modulos[i];
        EXPECT_EQ(module.device_number(), modules[i].number);
        EXPECT_EQ(module.name(), modules[i].name);
        EXPECT_EQ(module.num_modules(), 0);

        const std::int32_t handle = open(module.device_number());
        const AIConfigRecord config = configuration(handle);
        EXPECT_TRUE(config.differential());
        EXPECT_EQ(config.trigger_mode(), modules[i].trigger);
        const FeaturesRecord record = features(handle);
        EXPECT_EQ(record.differential_channels(), modules[i].channels);
        // The single-ended count is larger, but the configure checks below follow the differential
        // count.
        EXPECT_GT(record.single_ended_channels(), modules[i].channels)
            << "the differential count is the one that counts";
        EXPECT_GE(record.gain_count(), 1);
        EXPECT_EQ(record.gain_code(0), 0);

        // The last differential input is accepted and the next one refused.
        EXPECT_EQ(configure(handle, modules[i].channels - 1, 0), 0);
        EXPECT_EQ(configure(handle, modules[i].channels, 0), kInvalidChannel);
    }
    EXPECT_EQ(Lista_Modulos[3], DeviceRecord{});
}

TEST_F(SimulatedCard, SubListOfOtherDevices) {
    const std::uint32_t list = driver.DRV_GetAddress(Lista_Modulos);
    struct Case {
        std::uint32_t device;
        std::int16_t max_entries;
        std::int32_t result;
        std::int16_t written;  // -1: left as it was
    };
    // Asking for fewer entries than exist writes only that many; devices with no modules and
    // module devices give 0; failures leave written untouched.
    const Case cases[] = {
        {2, 2, 0, 2},    // fewer asked than there are
        {2, 0, 0, 0},    //
        {1, 255, 0, 0},  // a card without modules
        {3, 255, 0, 0},  // a module
        {99, 255, kInvalidDeviceNumber, -1},
        {2, -1, kInvalidParameter, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.device) + " max " + std::to_string(c.max_entries));
        // The list is cleared for each case so filled records can be counted.
        Lista_Modulos = {};
        std::int16_t written = -1;
        EXPECT_EQ(driver.DRV_DeviceGetSubList(c.device, list, c.max_entries, written), c.result);
        EXPECT_EQ(written, c.written);
        const auto filled =
            std::count_if(Lista_Modulos.begin(), Lista_Modulos.end(),
                          [](const DeviceRecord& r) { return r != DeviceRecord{}; });
        // The number of filled records must equal written, with -1 counted as none.
        EXPECT_EQ(filled, std::max<int>(c.written, 0));
    }
}

TEST_F(SimulatedCard, ReadingsOfTheConfiguredChannelFollowASpectrumInVolts) {
    // Readings follow the monochromator's position, so a fixed one lets the test set each point.
    FixedMonochromator monochromator;
    driver.set_monochromator(&monochromator);
    const std::int32_t handle = open(1);
    ASSERT_EQ(configure(handle, 2, 0), 0);
    const SyntheticSignal& signal = *driver.signal_of(handle);
    std::vector<float> sweep;
    for (int k = 0; k < 500; ++k) {
        // The sweep steps the position from 0 to 0.998 in 500 steps.
        const SweepPoint at{0, k / 500.0};
        monochromator.move_to(at);
        float volts = -1;
        ASSERT_EQ(read(handle, 2, 0, 0, volts), 0);
        // The reading must lie within 3.5 noise levels of the clean value; the small floor covers
        // points where the noise level is zero.
        ASSERT_NEAR(volts, signal.clean_value(at, 1), 3.5 * signal.noise_level(at) + 1e-5);
        sweep.push_back(volts);
    }
    // The spectrum must stay above 0.2 V, below 4.5 V and span more than 1.5 V over the sweep.
    const auto [low, high] = std::minmax_element(sweep.begin(), sweep.end());
    EXPECT_GE(*low, 0.2f);
    EXPECT_LE(*high, 4.5f);
    EXPECT_GT(*high - *low, 1.5f);
    // The clean value at a point is 0.55 volts for each unit of light the sample gives there.
    EXPECT_DOUBLE_EQ(signal.clean_value({0, 0.3}, 1),
                     0.55 * signal.sample().light({0, 0.3}));  // volts per unit
}

TEST(SimulatedCardSeed, ReadingsRepeatFromTheSeed) {
    const auto record = [](std::uint32_t seed) {
        // Only the seed differs between the runs compared below.
        SimulatedCardDriver driver(SimulatedCardDriver::Options{.seed = seed});
        std::int32_t handle = 0;
        driver.DRV_DeviceOpen(1, handle);
        ChannelRecord channel;
        // A default ChannelRecord selects channel 0 with gain code 0.
        driver.DRV_AIConfig(handle, channel);
        float volts = 0;
        ReadingRecord request;
        request.set_value_address(driver.DRV_GetAddress(volts));
        std::vector<float> readings;
        for (int k = 0; k < 200; ++k) {
            EXPECT_EQ(driver.DRV_AIVoltageIn(handle, request), 0);
            readings.push_back(volts);
        }
        return readings;
    };
    // The same seed must give the same 200 readings, and another seed different ones.
    EXPECT_EQ(record(8), record(8));
    EXPECT_NE(record(8), record(9));
}

TEST_F(SimulatedCard, NarrowRangeSaturatesAndAnUnwiredChannelReadsZero) {
    FixedMonochromator monochromator;
    driver.set_monochromator(&monochromator);
    const std::int32_t handle = open(1);
    ASSERT_EQ(configure(handle, 0, 3), 0);  // "+/- 1.25V"
    float highest = 0;
    for (int k = 0; k < 500; ++k) {
        monochromator.move_to({0, k / 500.0});
        float volts = 0;
        ASSERT_EQ(read(handle, 0, 3, 0, volts), 0);
        highest = std::max(highest, volts);
    }
    // Full scale clips exactly: the highest reading equals the range limit of 1.25 V.
    EXPECT_EQ(highest, 1.25f) << "the lines go beyond the range and stop at its full scale";

    // Volts starts at 5 to show that the read writes 0 for a channel other than the configured
    // one.
    float volts = 5;
    ASSERT_EQ(read(handle, 1, 3, 0, volts), 0);
    EXPECT_EQ(volts, 0.0f);
}

TEST_F(SimulatedCard, ReadingsThatTheDriverRefuses) {
    const std::int32_t card = open(1);
    const std::int32_t module = open(4);  // trigger mode 2, 8 differential inputs
    // Opened but never configured, so every read on it is refused.
    const std::int32_t unconfigured = open(1);
    ASSERT_EQ(configure(card, 0, 0), 0);
    ASSERT_EQ(configure(module, 0, 1), 0);
    struct Case {
        const char* what;
        std::int32_t handle;
        std::int16_t channel, gain, trigger;
        std::int32_t result;
    };
    const Case cases[] = {
        {"card", card, 0, 0, 0, 0},
        {"card ignores the trigger field", card, 0, 4, 7, 0},
        {"module with its trigger", module, 7, 1, 2, 0},
        {"not configured", unconfigured, 0, 0, 0, kNotConfigured},
        {"no such handle", 4242, 0, 0, 0, kDeviceNotOpen},
        {"channel -1", card, -1, 0, 0, kInvalidChannel},
        {"channel 16", card, 16, 0, 0, kInvalidChannel},
        {"module channel 8", module, 8, 1, 2, kInvalidChannel},
        {"gain 5", card, 0, 5, 0, kInvalidGain},
        {"gain -1", card, 0, -1, 0, kInvalidGain},
        {"module gain 2", module, 0, 2, 2, kInvalidGain},
        {"module without its trigger", module, 0, 1, 0, kInvalidTrigger},
        {"module with another trigger", module, 0, 1, 1, kInvalidTrigger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // -7.5 is a sentinel: a refused read must leave volts as it was.
        float volts = -7.5f;
        EXPECT_EQ(read(c.handle, c.channel, c.gain, c.trigger, volts), c.result);
        if (c.result != 0) {
            EXPECT_EQ(volts, -7.5f);
        }
    }
}

TEST_F(SimulatedCard, ReadingsAreRefusedOnceTheDeviceIsClosed) {
    std::int32_t handle = open(1);
    ASSERT_EQ(configure(handle, 0, 0), 0);
    float volts = 0;
    ASSERT_EQ(read(handle, 0, 0, 0, volts), 0);

    const std::int32_t kept = handle;
    // DRV_DeviceClose takes the handle by reference but does not reset it, so the stale value can
    // be reused below.
    EXPECT_EQ(driver.DRV_DeviceClose(handle), 0);
    EXPECT_EQ(handle, kept) << "the caller's handle variable is left as it was";
    EXPECT_EQ(driver.open_handle_count(), 0);

    volts = -1;
    // Every call on the closed handle gives kDeviceNotOpen, including a second close, and writes
    // nothing.
    EXPECT_EQ(read(handle, 0, 0, 0, volts), kDeviceNotOpen);
    EXPECT_EQ(volts, -1.0f);
    EXPECT_EQ(configure(handle, 0, 0), kDeviceNotOpen);
    EXPECT_EQ(driver.DRV_DeviceClose(handle), kDeviceNotOpen);
    FeaturesRecord record;
    RequestRecord request;
    request.set_buffer_address(driver.DRV_GetAddress(record));
    EXPECT_EQ(driver.DRV_DeviceGetFeatures(handle, request), kDeviceNotOpen);
    EXPECT_EQ(driver.DRV_AIGetConfig(handle, request), kDeviceNotOpen);
}

TEST_F(SimulatedCard, EveryOpenGivesANewHandleAndOpenHandlesAreCounted) {
    const std::int32_t first = open(1);
    const std::int32_t second = open(1);
    const std::int32_t module = open(3);
    // Every open gives a new handle, even for the same device number.
    EXPECT_NE(first, second);
    EXPECT_NE(second, module);
    EXPECT_EQ(driver.open_handle_count(), 3);
    EXPECT_EQ(driver.device_of(module), 3u);
    // last_handle reports the most recent handle handed out.
    EXPECT_EQ(driver.last_handle(), module);

    std::int32_t handle = second;
    EXPECT_EQ(driver.DRV_DeviceClose(handle), 0);
    EXPECT_EQ(driver.open_handle_count(), 2);
    EXPECT_FALSE(driver.is_open(second));
    EXPECT_TRUE(driver.is_open(first));

    std::int32_t untouched = 55;
    // An unknown device number is refused without touching the handle or the open count.
    EXPECT_EQ(driver.DRV_DeviceOpen(77, untouched), kInvalidDeviceNumber);
    EXPECT_EQ(untouched, 55);
    EXPECT_EQ(driver.open_handle_count(), 2);
}

TEST_F(SimulatedCard, ErrorTextsArePaddedWithBlanksTo80Characters) {
    // Known codes, success, a negative code and the largest int32 all must get a text.
    const std::int32_t codes[] = {0,
                                  kInvalidParameter,
                                  kInvalidDeviceNumber,
                                  kDeviceNotOpen,
                                  kInvalidAddress,
                                  kBufferTooSmall,
                                  kInvalidChannel,
                                  kInvalidGain,
                                  kInvalidTrigger,
                                  kNotConfigured,
                                  kNoResponse,
                                  -1,
                                  2147483647};
    std::vector<std::string> texts;
    for (std::int32_t code : codes) {
        SCOPED_TRACE(code);
        // The buffer starts longer than 80 characters with leftover text, so the call must replace
        // and shorten it.
        std::string buffer =
            "left over from an earlier, much longer message than this one......"
            "...........................";
        driver.DRV_GetErrorMessage(code, buffer);
        ASSERT_EQ(buffer.size(), 80u);
        const std::string text = simulated_card_error_text(code);
        EXPECT_FALSE(text.empty());
        // At most 79 characters, so every padded text ends in at least one blank.
        EXPECT_LE(text.size(), 79u);
        EXPECT_EQ(buffer, text + std::string(80 - text.size(), ' '));
        texts.push_back(text);
    }
    EXPECT_EQ(simulated_card_error_text(kDeviceNotOpen), "Device not open");
    // A code without its own text must name the code itself.
    EXPECT_NE(simulated_card_error_text(2147483647).find("2147483647"), std::string::npos);
    std::sort(texts.begin(), texts.end());
    // After sorting, no two adjacent texts may be equal.
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "every code its own text";
    EXPECT_EQ(driver.call_log().back(), "DRV_GetErrorMessage(2147483647)");
}

TEST_F(SimulatedCard, InjectedFailureOfTheNextCallDoesNothing) {
    const std::int32_t handle = open(1);
    ASSERT_EQ(configure(handle, 1, 1), 0);
    driver.fail_next(CardCall::AIConfig, kNoResponse);
    EXPECT_EQ(configure(handle, 5, 2), kNoResponse);
    ASSERT_TRUE(driver.configuration_of(handle));
    // The injected failure happens before any change, so the earlier channel 1 is kept.
    EXPECT_EQ(driver.configuration_of(handle)->channel(), 1) << "the failed call changed nothing";
    EXPECT_EQ(configure(handle, 5, 2), 0) << "only the next call fails";
    EXPECT_EQ(driver.configuration_of(handle)->channel(), 5);

    driver.fail_next(CardCall::DeviceOpen, kNoResponse);
    std::int32_t other = 0;
    EXPECT_EQ(driver.DRV_DeviceOpen(1, other), kNoResponse);
    // The refused open leaves the caller's handle at 0 and opens nothing.
    EXPECT_EQ(other, 0);
    EXPECT_EQ(driver.open_handle_count(), 1);

    driver.fail_next(CardCall::DeviceGetList, kInvalidParameter);
    std::int16_t written = -1;
    EXPECT_EQ(driver.DRV_DeviceGetList(driver.DRV_GetAddress(Lista_Tarjetas), 255, written),
              kInvalidParameter);
    // A refused list call leaves both the count and the buffer untouched.
    EXPECT_EQ(written, -1);
    EXPECT_EQ(Lista_Tarjetas[0], DeviceRecord{});
}

TEST_F(SimulatedCard, InjectedFailureOfEveryCallOfAKindLastsUntilCleared) {
    const std::int32_t handle = open(1);
    ASSERT_EQ(configure(handle, 0, 0), 0);
    // fail_every refuses every AIVoltageIn until clear_failures.
    driver.fail_every(CardCall::AIVoltageIn, kNoResponse);
    for (int i = 0; i < 3; ++i) {
        float volts = 9;
        EXPECT_EQ(read(handle, 0, 0, 0, volts), kNoResponse);
        // Volts starts at 9 to show each refused read leaves it unchanged.
        EXPECT_EQ(volts, 9.0f);
    }
    // The log keeps a refused call's arguments followed by " -> " and its returned code.
    EXPECT_EQ(driver.call_log().back(),
              "DRV_AIVoltageIn(" + std::to_string(handle) + ",0,0,0) -> 10");
    // Only the kind named in fail_every fails.
    EXPECT_EQ(configure(handle, 0, 0), 0) << "other kinds still work";
    driver.clear_failures();
    float volts = 9;
    EXPECT_EQ(read(handle, 0, 0, 0, volts), 0);
}

TEST_F(SimulatedCard, FixedVoltageIsReadExactly) {
    const std::int32_t handle = open(1);
    ASSERT_EQ(configure(handle, 0, 4), 0);  // "+/- 0.625V" does not clip a fixed voltage
    // A fixed voltage is returned as it is, even outside the configured range.
    driver.fix_voltage(1.5f);
    float volts = 0;
    ASSERT_EQ(read(handle, 0, 4, 0, volts), 0);
    EXPECT_EQ(volts, 1.5f);
    // std::nullopt goes back to the synthetic signal, which is clipped to the range.
    driver.fix_voltage(std::nullopt);
    ASSERT_EQ(read(handle, 0, 4, 0, volts), 0);
    EXPECT_LE(volts, 0.625f);
}

TEST_F(SimulatedCard, CallLogOfADialogAndAScan) {
    list_devices();
    std::int16_t count = 0;
    driver.DRV_DeviceGetNumOfList(count);
    std::int32_t handle = open(1);
    features(handle);
    configuration(handle);
    configure(handle, 0, 0);
    float volts = 0;
    read(handle, 0, 0, 0, volts);
    read(handle, 0, 9, 0, volts);
    driver.DRV_DeviceClose(handle);
    const std::string h = std::to_string(handle);
    // Successful calls are logged with their arguments only; the refused read with gain 9 adds its
    // code.
    EXPECT_EQ(driver.call_log(),
              (std::vector<std::string>{
                  "DRV_DeviceGetList(255)", "DRV_DeviceGetNumOfList()", "DRV_DeviceOpen(1)",
                  "DRV_DeviceGetFeatures(" + h + ")", "DRV_AIGetConfig(" + h + ")",
                  "DRV_AIConfig(" + h + ",0,0)", "DRV_AIVoltageIn(" + h + ",0,0,0)",
                  "DRV_AIVoltageIn(" + h + ",0,9,0) -> 7", "DRV_DeviceClose(" + h + ")"}));
    // clear_log empties the log without touching the driver's state.
    driver.clear_log();
    EXPECT_TRUE(driver.call_log().empty());
}

// Installations other than the standard one.
TEST(SimulatedCardInstallation, ManyDevicesAreListedUpTo255AndGainTablesStopAt16) {
    SimulatedCardDriver::Options options;
    options.devices.clear();
    for (std::uint32_t i = 0; i < 300; ++i) {
        SimulatedDevice device;
        device.device_number = i;
        device.name = "Tarjeta " + std::to_string(i);
        device.single_ended_channels = 4;
        // Only device 0 gets ranges, 20 of them, more than the table's 16 entries hold.
        for (std::int16_t g = 0; g < (i == 0 ? 20 : 0); ++g) {
            device.ranges.push_back({g, "R" + std::to_string(g), 1.0});
        }
        options.devices.push_back(device);
    }
    SimulatedCardDriver driver(std::move(options));
    DeviceList list{};
    std::int16_t written = 0;
    ASSERT_EQ(driver.DRV_DeviceGetList(driver.DRV_GetAddress(list), 255, written), 0);
    // The list stops at the 255 records asked for, while the count reports all 300 devices.
    EXPECT_EQ(written, 255);
    EXPECT_EQ(list[254].name(), "Tarjeta 254");
    EXPECT_EQ(list[255], DeviceRecord{});
    std::int16_t count = 0;
    ASSERT_EQ(driver.DRV_DeviceGetNumOfList(count), 0);
    EXPECT_EQ(count, 300);

    std::int32_t handle = 0;
    ASSERT_EQ(driver.DRV_DeviceOpen(0, handle), 0);
    FeaturesRecord features;
    RequestRecord request;
    request.set_buffer_address(driver.DRV_GetAddress(features));
    ASSERT_EQ(driver.DRV_DeviceGetFeatures(handle, request), 0);
    // The gain count stops at 16, with entry 15 as the last one written.
    EXPECT_EQ(features.gain_count(), 16);
    EXPECT_EQ(features.range_text(15), "R15");

    // A card that reports no gain entries.
    ASSERT_EQ(driver.DRV_DeviceOpen(1, handle), 0);
    // The same request still carries the token of features, so it is refilled for the second
    // device; the first handle stays open.
    ASSERT_EQ(driver.DRV_DeviceGetFeatures(handle, request), 0);
    EXPECT_EQ(features.gain_count(), 0);
    ChannelRecord channel;
    // With no gain entries, even the default gain code 0 is refused.
    EXPECT_EQ(driver.DRV_AIConfig(handle, channel), kInvalidGain);
}

TEST(SimulatedCardInstallation, NoDevicesInstalled) {
    SimulatedCardDriver driver(SimulatedCardDriver::Options{.devices = {}});
    DeviceList list{};
    std::int16_t written = -1, count = -1;
    // With no devices the calls still succeed and set the counts to 0 instead of leaving -1.
    EXPECT_EQ(driver.DRV_DeviceGetList(driver.DRV_GetAddress(list), 255, written), 0);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(driver.DRV_DeviceGetNumOfList(count), 0);
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace lumo
