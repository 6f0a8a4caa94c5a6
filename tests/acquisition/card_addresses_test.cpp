// The driver's 32-bit addresses: what a token lets the driver write, and for how
// long.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "acquisition/card/simulated_card.h"

namespace lumo {
namespace {

using namespace card_error;

// The byte that fills the whole buffer, so that any write outside the registered part changes it.
constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kMargin = 40;

// A buffer with guard bytes on both sides of the part handed to the driver.
struct GuardedBuffer {
    // 16000 bytes hold the largest case, 256 records of 56 bytes (14336 bytes), plus the 40-byte
    // margin.
    std::array<std::uint8_t, 16000> bytes;
    GuardedBuffer() { bytes.fill(kGuard); }
    std::uint8_t* inside() { return bytes.data() + kMargin; }
    // True when every byte outside [kMargin, kMargin + used) still holds the guard.
    bool untouched_outside(std::size_t used) const {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if ((i < kMargin || i >= kMargin + used) && bytes[i] != kGuard) return false;
        }
        return true;
    }
};

enum class Filling { Features, Configuration, Reading, DeviceList, ModuleList };

class CardAddresses : public ::testing::Test {
  protected:
    // Device 1 is opened and its analog input configured before each test; an ASSERT here ends the
    // test before any fill.
    void SetUp() override {
        ASSERT_EQ(driver.DRV_DeviceOpen(1, handle), 0);
        ASSERT_EQ(driver.DRV_AIConfig(handle, ChannelRecord{}), 0);
    }

    // The call that writes at `token`; `max_entries` for the lists, the request's
    // size field for the features and the configuration.
    std::int32_t fill(Filling filling, std::uint32_t token, std::int16_t argument) {
        // Both records carry the same token, and the switch hands only one of them to the driver.
        // `argument` becomes the request's size field, or the list's maximum entry count.
        RequestRecord request;
        request.set_buffer_address(token);
        request.set_size(argument);
        ReadingRecord reading;
        reading.set_value_address(token);
        std::int16_t written = 0;
        switch (filling) {
            case Filling::Features:
                return driver.DRV_DeviceGetFeatures(handle, request);
            case Filling::Configuration:
                return driver.DRV_AIGetConfig(handle, request);
            case Filling::Reading:
                return driver.DRV_AIVoltageIn(handle, reading);
            case Filling::DeviceList:
                return driver.DRV_DeviceGetList(token, argument, written);
            case Filling::ModuleList:
                return driver.DRV_DeviceGetSubList(2, token, argument, written);
        }
        // Reached only for a value outside the enum.
        return -1;
    }

    SimulatedCardDriver driver;
    std::int32_t handle = 0;
};

// Worked sizes: features take 520 bytes, the configuration 8, a reading 4, and each list record
// 56. "All devices into the whole list" writes 3 · 56 = 168 bytes, so three devices are listed. A
// failing call must write nothing at all.
TEST_F(CardAddresses, EveryCallWritesOnlyWhatFitsTheRegisteredSize) {
    struct Case {
        const char* what;
        Filling filling;
        std::size_t registered;
        std::int16_t argument;
        std::int32_t result;
        std::size_t written;  // bytes written from the start of the registered part
    };
    const Case cases[] = {
        {"features into 520 bytes", Filling::Features, 520, 0, 0, 520},
        {"features into 519 bytes", Filling::Features, 519, 0, kBufferTooSmall, 0},
        {"features into 600 bytes", Filling::Features, 600, 0, 0, 520},
        {"features, size field below the record", Filling::Features, 600, 519, kBufferTooSmall, 0},
        {"features, size field beyond the registration", Filling::Features, 519, 600,
         kBufferTooSmall, 0},
        {"features, negative size field", Filling::Features, 600, -1, kInvalidParameter, 0},
        {"configuration into 8 bytes", Filling::Configuration, 8, 0, 0, 8},
        {"configuration into 7 bytes", Filling::Configuration, 7, 0, kBufferTooSmall, 0},
        {"configuration into 16 bytes", Filling::Configuration, 16, 0, 0, 8},
        {"a reading into a float", Filling::Reading, 4, 0, 0, 4},
        {"a reading into 2 bytes", Filling::Reading, 2, 0, kBufferTooSmall, 0},
        {"a reading into 8 bytes", Filling::Reading, 8, 0, 0, 4},
        {"3 devices into 3 records", Filling::DeviceList, 3 * 56, 255, 0, 3 * 56},
        {"3 devices into 2 records", Filling::DeviceList, 2 * 56, 255, kBufferTooSmall, 0},
        {"2 devices asked into 2 records", Filling::DeviceList, 2 * 56, 2, 0, 2 * 56},
        {"all devices into the whole list", Filling::DeviceList, 256 * 56, 255, 0, 3 * 56},
        {"3 modules into 167 bytes", Filling::ModuleList, 3 * 56 - 1, 3, kBufferTooSmall, 0},
        {"1 module asked into 1 record", Filling::ModuleList, 56, 1, 0, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuardedBuffer buffer;
        // The driver is told c.registered bytes, not the buffer's size; that registration alone
        // bounds what it may write.
        const std::uint32_t token = driver.DRV_GetAddress(buffer.inside(), c.registered);
        EXPECT_EQ(fill(c.filling, token, c.argument), c.result);
        EXPECT_TRUE(buffer.untouched_outside(c.written));
        // Each case forgets its token, so the next one starts with no registration.
        driver.forget_address(token);
    }
}

TEST_F(CardAddresses, TokensThatTheDriverDoesNotKnowAreRefused) {
    FeaturesRecord features;
    const std::uint32_t forgotten = driver.DRV_GetAddress(features);
    driver.forget_address(forgotten);
    // Zero, a forgotten token, one far past it and the top value must each be refused by every
    // call, and the features record must stay at its default.
    for (std::uint32_t token : {0u, forgotten, forgotten + 1000, 0xFFFFFFFFu}) {
        SCOPED_TRACE(token);
        for (Filling filling : {Filling::Features, Filling::Configuration, Filling::Reading,
                                Filling::DeviceList, Filling::ModuleList}) {
            EXPECT_EQ(fill(filling, token, 3), kInvalidAddress);
        }
    }
    EXPECT_EQ(features, FeaturesRecord{});
}

// A null pointer or a size of 0 gets token 0 and adds no registration.
TEST_F(CardAddresses, NullOrEmptyVariableGetsTokenZero) {
    float volts = 0;
    EXPECT_EQ(driver.DRV_GetAddress(nullptr, 4), 0u);
    EXPECT_EQ(driver.DRV_GetAddress(&volts, 0), 0u);
    EXPECT_EQ(driver.registered_address_count(), 0u);
}

TEST_F(CardAddresses, SameVariableSameTokenUntilEveryRegistrationIsForgotten) {
    // The scan asks for the address of its reading at every tick.
    float volts = 0;
    // Registering the same variable at the same size returns the same token and keeps the count at
    // one.
    const std::uint32_t token = driver.DRV_GetAddress(volts);
    EXPECT_NE(token, 0u);
    EXPECT_EQ(driver.DRV_GetAddress(volts), token);
    EXPECT_EQ(driver.registered_address_count(), 1u);
    const std::uint32_t half = driver.DRV_GetAddress(&volts, 2);
    EXPECT_NE(half, token) << "another size is another registration";
    driver.forget_address(half);

    // The token stays valid until it has been forgotten as many times as it was registered: here
    // twice.
    driver.forget_address(token);
    EXPECT_EQ(fill(Filling::Reading, token, 0), 0) << "registered twice, forgotten once";
    driver.forget_address(token);
    EXPECT_EQ(fill(Filling::Reading, token, 0), kInvalidAddress);
    EXPECT_EQ(driver.registered_address_count(), 0u);

    // A new registration of the same variable gets a fresh token, so a stale token stays invalid.
    EXPECT_NE(driver.DRV_GetAddress(volts), token) << "a forgotten token is not given out again";
}

TEST_F(CardAddresses, ScopedAddressForgetsItsTokenAtTheEndOfItsScope) {
    std::uint32_t token = 0;
    float volts = -2;
    {
        // The scoped registration lets the reading write volts; the value is no longer −2.
        ScopedAddress address(driver, volts);
        token = address.token();
        EXPECT_EQ(fill(Filling::Reading, token, 0), 0);
        EXPECT_NE(volts, -2.0f);
    }
    EXPECT_EQ(fill(Filling::Reading, token, 0), kInvalidAddress);
    EXPECT_EQ(driver.registered_address_count(), 0u);

    // Moved, the registration lives as long as the object it was moved to.
    ScopedAddress outer(driver, nullptr, 0);
    {
        ScopedAddress inner(driver, &volts, sizeof volts);
        token = inner.token();
        outer = std::move(inner);
    }
    EXPECT_EQ(outer.token(), token);
    EXPECT_EQ(fill(Filling::Reading, token, 0), 0);
}

}  // namespace
}  // namespace lumo
