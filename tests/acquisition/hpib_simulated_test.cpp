/*
 * Checks the simulated HP-IB bus against the call sequence a scan uses. Its two instruments answer
 * queries with readings taken from a synthetic signal at the monochromator's current position. The
 * helpers prepare and query reproduce the scan's order: open, reset, clear and set-up text, then
 * query-then-enter pairs. Wrong select codes, addresses, handles and texts give their own statuses
 * and change nothing. Every call is kept both as a text log and as records that carry the handle,
 * length and status. The last tests exercise injected statuses and fixed readings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/hpib/simulated_hpib.h"

namespace lumo {
namespace {

using namespace hpib_status;

// The two instruments as a scan prepares and queries them.
struct InstrumentCase {
    // Used only to label failures through SCOPED_TRACE.
    const char* name;
    std::int32_t address;
    const char* setup;  // nullptr: no set-up text
    const char* query1;
    const char* query2;
};
// HPIB-BC gets a clear and its set-up text after the reset; HPIB-LCK gets only the reset. The
// query texts read input 1 and input 2.
const InstrumentCase kInstruments[] = {
    {"HPIB-BC", kHpibAddressBC, "MR;I4;W25", "?1", "?2"},
    {"HPIB-LCK", kHpibAddressLCK, nullptr, "X1", "X2"},
};

std::int16_t send(SimulatedHpib& bus, std::int16_t handle, std::int32_t address,
                  const std::string& text) {
    // Sends the whole text: the length passed is the string's size.
    return bus.HpibOutputs(handle, address, text, static_cast<std::int32_t>(text.size()));
}

// Query and read one input; fails the test on a non-zero status.
float query(SimulatedHpib& bus, std::int16_t handle, std::int32_t address,
            const std::string& text) {
    EXPECT_EQ(send(bus, handle, address, text), kNoError) << text;
    // Starts at -1, so an Enter that writes nothing fails the tests that expect a positive
    // reading.
    float value = -1;
    EXPECT_EQ(bus.HpibEnter(handle, address, value), kNoError) << text;
    return value;
}

// A bus opened and prepared as the scan does for the instrument.
std::int16_t prepare(SimulatedHpib& bus, const InstrumentCase& instrument) {
    std::int16_t handle = 0;
    // kHpibSelectCode is the interface; the log shows it as 7.
    EXPECT_EQ(bus.HpibOpen(kHpibSelectCode, handle), kNoError);
    EXPECT_EQ(bus.HpibReset(handle, kHpibSelectCode), kNoError);
    if (instrument.setup != nullptr) {
        // The clear comes before the set-up text, and only for an instrument that has one.
        EXPECT_EQ(bus.HpibClear(handle, kHpibSelectCode), kNoError);
        EXPECT_EQ(send(bus, handle, instrument.address, instrument.setup), kNoError);
    }
    return handle;
}

// Runs the whole scan sequence on each instrument and requires the text log to match the calls
// exactly, in order.
TEST(SimulatedHpib, ScanSequenceOnEachInstrumentSucceedsAndIsLogged) {
    for (const InstrumentCase& instrument : kInstruments) {
        SCOPED_TRACE(instrument.name);
        SimulatedHpib bus;
        const std::int16_t handle = prepare(bus, instrument);
        EXPECT_TRUE(bus.is_open(handle));
        const float input1 = query(bus, handle, instrument.address, instrument.query1);
        const float input2 = query(bus, handle, instrument.address, instrument.query2);
        EXPECT_GT(input1, 0.0f);
        EXPECT_GT(input2, 0.0f);
        EXPECT_EQ(bus.HpibClose(handle), kNoError);
        EXPECT_EQ(bus.open_handle_count(), 0);

        const std::string at = std::to_string(instrument.address);
        // Log entries are the call name with its arguments; an Outputs entry shows the address and
        // the quoted text.
        std::vector<std::string> expected = {"HpibOpen(7)", "HpibReset(7)"};
        if (instrument.setup != nullptr) {
            expected.push_back("HpibClear(7)");
            expected.push_back("HpibOutputs(" + at + ",\"" + instrument.setup + "\")");
        }
        for (const char* text : {instrument.query1, instrument.query2}) {
            expected.push_back("HpibOutputs(" + at + ",\"" + text + "\")");
            expected.push_back("HpibEnter(" + at + ")");
        }
        expected.push_back("HpibClose()");
        EXPECT_EQ(bus.call_log(), expected);

        // Every record carries the scan's handle, including the HpibOpen record that produced it.
        const std::vector<HpibCallRecord>& calls = bus.calls();
        EXPECT_TRUE(std::all_of(calls.begin(), calls.end(),
                                [&](const HpibCallRecord& c) { return c.handle == handle; }));
        EXPECT_EQ(calls.back().status, kNoError);
    }
}

// Readings depend on where the monochromator stands, not on how many readings came before. The
// positions are visited out of order and checked against the signal the bus uses for that address.
TEST(SimulatedHpib, ReadingsAreTheSampleWhereTheMonochromatorStands) {
    for (const InstrumentCase& instrument : kInstruments) {
        SCOPED_TRACE(instrument.name);
        SimulatedHpib bus(SimulatedHpib::Options{.seed = 4, .sample = nullptr});
        FixedMonochromator monochromator;
        bus.set_monochromator(&monochromator);
        const std::int16_t handle = prepare(bus, instrument);
        // The signal for this address gives the noise-free value and the noise level at a point.
        const SyntheticSignal& signal = *bus.signal(instrument.address);
        // Wherever it stands, in any order: no count of readings decides the place.
        for (int k = 0; k < 120; ++k) {
            // 37 and 120 share no factor, so k from 0 to 119 visits each position 0.00 to 1.19
            // exactly once, scrambled: k = 1, 2, 3, 4 give 0.37, 0.74, 1.11 and 0.28.
            const SweepPoint at{0, ((k * 37) % 120) / 100.0};
            monochromator.move_to(at);
            const float input1 = query(bus, handle, instrument.address, instrument.query1);
            // Input 1 is noisy and must lie within 3.5 noise levels of the clean value; the 1e-5
            // keeps the bound above zero where the noise level is 0.
            ASSERT_NEAR(input1, signal.clean_value(at, 1), 3.5 * signal.noise_level(at) + 1e-5)
                << k;
            const float input2 = query(bus, handle, instrument.address, instrument.query2);
            // Input 2 carries no noise: it equals the clean value rounded to float.
            ASSERT_EQ(input2, static_cast<float>(signal.clean_value(at, 2))) << k;
        }
        // There were 120 input-1 queries and 120 input-2 queries. The count is 120, one per
        // input-1 reading, as in the reset test where three "?1" queries alone give 3.
        EXPECT_EQ(bus.readings_since_reset(instrument.address), 120);
    }
}

// With no monochromator set, readings are those at a default SweepPoint, the start of the sweep.
// Setting one moves them, and clearing it with nullptr brings them back to the start.
TEST(SimulatedHpib, WithoutAMonochromatorTheInstrumentsSeeTheStartOfTheSweep) {
    const auto ruby = std::make_shared<RubySample>(0.0);
    SimulatedHpib bus(SimulatedHpib::Options{.seed = 1, .sample = ruby});
    const std::int16_t handle = prepare(bus, kInstruments[1]);
    const SweepPoint start{};
    EXPECT_EQ(query(bus, handle, kHpibAddressLCK, "X2"),
              static_cast<float>(ruby->reference(start)));
    // Standing at kRubyR1Nm, input 1 reads above 7, while at the start it reads below 1.
    FixedMonochromator at_r1({kRubyR1Nm, 0.5});
    bus.set_monochromator(&at_r1);
    EXPECT_GT(query(bus, handle, kHpibAddressLCK, "X1"), 7.0f);
    bus.set_monochromator(nullptr);
    EXPECT_LT(query(bus, handle, kHpibAddressLCK, "X1"), 1.0f);
}

// Each instrument keeps its own reading count. Its set-up text restarts only that instrument, and
// the interface reset restarts both.
TEST(SimulatedHpib, ResetAndSetUpStartTheSweepAgain) {
    SimulatedHpib bus;
    const std::int16_t handle = prepare(bus, kInstruments[0]);
    // These queries also reach HPIB-LCK without its own preparation, and they count for that
    // address separately.
    for (int i = 0; i < 3; ++i) {
        query(bus, handle, kHpibAddressBC, "?1");
        query(bus, handle, kHpibAddressLCK, "X1");
    }
    EXPECT_EQ(bus.readings_since_reset(kHpibAddressBC), 3);

    // The set-up text restarts HPIB-BC only.
    EXPECT_EQ(send(bus, handle, kHpibAddressBC, "MR;I4;W25"), kNoError);
    EXPECT_EQ(bus.readings_since_reset(kHpibAddressBC), 0);
    EXPECT_EQ(bus.readings_since_reset(kHpibAddressLCK), 3);

    // The interface reset restarts both.
    query(bus, handle, kHpibAddressBC, "?1");
    // A reset at the select code, not at a device address, restarts every instrument.
    EXPECT_EQ(bus.HpibReset(handle, kHpibSelectCode), kNoError);
    EXPECT_EQ(bus.readings_since_reset(kHpibAddressBC), 0);
    EXPECT_EQ(bus.readings_since_reset(kHpibAddressLCK), 0);
}

// A 500-point sweep from 0 to 0.998 must vary by more than 3 within 0.3 to 8. The same seed must
// repeat it exactly, and another seed must change it.
TEST(SimulatedHpib, ASweepLooksLikeASpectrumAndRepeatsFromTheSeed) {
    const auto record_sweep = [](std::uint32_t seed, const InstrumentCase& instrument) {
        SimulatedHpib bus(SimulatedHpib::Options{.seed = seed, .sample = nullptr});
        FixedMonochromator monochromator;
        bus.set_monochromator(&monochromator);
        const std::int16_t handle = prepare(bus, instrument);
        std::vector<float> readings;
        for (int k = 0; k < 500; ++k) {
            monochromator.move_to({0, k / 500.0});
            readings.push_back(query(bus, handle, instrument.address, instrument.query1));
        }
        return readings;
    };
    for (const InstrumentCase& instrument : kInstruments) {
        SCOPED_TRACE(instrument.name);
        const std::vector<float> readings = record_sweep(21, instrument);
        const auto [low, high] = std::minmax_element(readings.begin(), readings.end());
        EXPECT_GE(*low, 0.3f);
        EXPECT_LE(*high, 8.0f);
        EXPECT_GT(*high - *low, 3.0f) << "not a constant reading";
        EXPECT_EQ(readings, record_sweep(21, instrument));
        EXPECT_NE(readings, record_sweep(22, instrument));
    }
    // With the same seed the two instruments still differ, so their noise is not shared.
    EXPECT_NE(record_sweep(21, kInstruments[0]), record_sweep(21, kInstruments[1]))
        << "each instrument has its own noise";
}

// A wrong select code gives status 2 for open, reset and clear. A failed open leaves the handle
// variable as it was and opens nothing.
TEST(SimulatedHpib, WrongSelectCodeOrAddressIsStatus2AndChangesNothing) {
    SimulatedHpib bus;
    std::int16_t handle = -5;
    EXPECT_EQ(bus.HpibOpen(8, handle), kInvalidAddress);
    EXPECT_EQ(handle, -5);
    EXPECT_EQ(bus.open_handle_count(), 0);

    ASSERT_EQ(bus.HpibOpen(kHpibSelectCode, handle), kNoError);
    EXPECT_EQ(bus.HpibReset(handle, 8), kInvalidAddress);
    EXPECT_EQ(bus.HpibClear(handle, 0), kInvalidAddress);

    // No instrument at these addresses: another device on bus 7, the right
    // devices on another bus, the select code alone, negative numbers.
    for (std::int32_t address : {717, 799, 700, 816, 623, 16, 7, -716, 7016}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(send(bus, handle, address, "?1"), kInvalidAddress);
        float value = 1.5f;
        EXPECT_EQ(bus.HpibEnter(handle, address, value), kInvalidAddress);
        // A refused Enter leaves the output untouched.
        EXPECT_EQ(value, 1.5f);
    }
}

// A closed handle and a handle never handed out both give status 13 for every call. Closing again
// is refused as well.
TEST(SimulatedHpib, HandleThatIsNotOpenIsStatus13ForEveryCall) {
    SimulatedHpib bus;
    std::int16_t closed = 0;
    ASSERT_EQ(bus.HpibOpen(kHpibSelectCode, closed), kNoError);
    ASSERT_EQ(bus.HpibClose(closed), kNoError);
    // Only one handle has ever been opened, so this value was never given out.
    const std::int16_t never_opened = static_cast<std::int16_t>(closed + 100);

    for (std::int16_t handle : {closed, never_opened, std::int16_t{0}}) {
        SCOPED_TRACE(handle);
        float value = 2.5f;
        EXPECT_EQ(bus.HpibReset(handle, kHpibSelectCode), kInvalidHandle);
        EXPECT_EQ(bus.HpibClear(handle, kHpibSelectCode), kInvalidHandle);
        EXPECT_EQ(send(bus, handle, kHpibAddressBC, "?1"), kInvalidHandle);
        EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressBC, value), kInvalidHandle);
        EXPECT_EQ(bus.HpibClose(handle), kInvalidHandle);
        EXPECT_EQ(value, 2.5f);
    }
    // Because the handle was refused, the "?1" sent above produced no reading.
    EXPECT_EQ(bus.readings_since_reset(kHpibAddressBC), 0) << "a refused query measures nothing";
}

// Each open gets a distinct handle. Closing one lowers the count of open handles by one and leaves
// the other usable.
TEST(SimulatedHpib, EachOpenGivesANewHandleAndLeftOpenHandlesAreCounted) {
    // A scan started twice opens the interface twice.
    SimulatedHpib bus;
    std::int16_t first = 0, second = 0;
    ASSERT_EQ(bus.HpibOpen(kHpibSelectCode, first), kNoError);
    ASSERT_EQ(bus.HpibOpen(kHpibSelectCode, second), kNoError);
    EXPECT_NE(first, second);
    EXPECT_EQ(bus.open_handle_count(), 2);
    EXPECT_EQ(bus.HpibClose(second), kNoError);
    EXPECT_EQ(bus.open_handle_count(), 1);
    EXPECT_EQ(bus.HpibReset(first, kHpibSelectCode), kNoError) << "the other handle still works";
}

// An Enter needs an answer pending from a query sent before to the same address. Reading the
// answer consumes it, and a clear of the select code drops it; in each of these cases the output
// stays unchanged.
TEST(SimulatedHpib, EnterWithoutAPendingAnswerTimesOut) {
    SimulatedHpib bus;
    const std::int16_t handle = prepare(bus, kInstruments[0]);
    float value = 9.0f;
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressBC, value), kTimeout) << "no query yet";
    EXPECT_EQ(value, 9.0f);

    query(bus, handle, kHpibAddressBC, "?1");
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressBC, value), kTimeout) << "answer already read";

    EXPECT_EQ(send(bus, handle, kHpibAddressBC, "?1"), kNoError);
    // The pending answer belongs to HPIB-BC, so HPIB-LCK has nothing to give.
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressLCK, value), kTimeout) << "the other one was asked";

    EXPECT_EQ(bus.HpibClear(handle, kHpibSelectCode), kNoError);
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressBC, value), kTimeout) << "cleared";
    EXPECT_EQ(value, 9.0f);
}

// A clear at a device address drops only that instrument's pending answer; an address with no
// instrument gives status 2.
TEST(SimulatedHpib, AClearOfOneAddressClearsThatInstrumentOnly) {
    SimulatedHpib bus;
    std::int16_t handle = 0;
    ASSERT_EQ(bus.HpibOpen(kHpibSelectCode, handle), kNoError);
    EXPECT_EQ(send(bus, handle, kHpibAddressBC, "?1"), kNoError);
    EXPECT_EQ(send(bus, handle, kHpibAddressLCK, "X1"), kNoError);
    EXPECT_EQ(bus.HpibClear(handle, kHpibAddressLCK), kNoError);
    float value = 9.0f;
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressLCK, value), kTimeout) << "cleared";
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressBC, value), kNoError) << "not cleared";
    EXPECT_EQ(bus.HpibClear(handle, 705), kInvalidAddress);  // no instrument there
    // Entries 0 to 2 are the open and the two queries, so entry 3 is the clear, logged with
    // HPIB-LCK's address.
    EXPECT_EQ(bus.call_log()[3], "HpibClear(723)");
}

// Outputs takes the first length characters of the text. The length must lie within 0 to the
// text's size, and the characters must be a command the addressed instrument knows, with case
// counting and trailing line ends allowed. Anything else is status 3.
TEST(SimulatedHpib, TextsTheInstrumentDoesNotTakeAreStatus3) {
    SimulatedHpib bus;
    std::int16_t handle = 0;
    ASSERT_EQ(bus.HpibOpen(kHpibSelectCode, handle), kNoError);
    struct Case {
        std::int32_t address;
        std::string text;
        std::int32_t length;
        std::int16_t status;
    };
    const Case cases[] = {
        // Length outside 0..size.
        {kHpibAddressBC, "MR;I4;W25", 10, kOutOfRange},
        {kHpibAddressBC, "MR;I4;W25", -1, kOutOfRange},
        {kHpibAddressBC, "?1", 1000, kOutOfRange},
        // Texts the instrument does not know (the length cuts "?1" to "?").
        {kHpibAddressBC, "?1", 1, kOutOfRange},
        {kHpibAddressBC, "", 0, kOutOfRange},
        {kHpibAddressBC, "?3", 2, kOutOfRange},
        {kHpibAddressBC, "X1", 2, kOutOfRange},
        {kHpibAddressLCK, "?1", 2, kOutOfRange},
        {kHpibAddressLCK, "MR;I4;W25", 9, kOutOfRange},
        {kHpibAddressLCK, "x1", 2, kOutOfRange},
        // Accepted: a longer text sent in part, and the bus's line ends.
        {kHpibAddressBC, "?1junk", 2, kNoError},
        {kHpibAddressLCK, "X2\r\n", 4, kNoError},
        {kHpibAddressBC, "MR;I4;W25\n", 10, kNoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " length " + std::to_string(c.length));
        EXPECT_EQ(bus.HpibOutputs(handle, c.address, c.text, c.length), c.status);
    }
}

// A refused text also throws away the answer the instrument still held from "?1".
TEST(SimulatedHpib, RefusedTextDropsTheAnswerTheInstrumentHeld) {
    SimulatedHpib bus;
    const std::int16_t handle = prepare(bus, kInstruments[0]);
    ASSERT_EQ(send(bus, handle, kHpibAddressBC, "?1"), kNoError);
    EXPECT_EQ(send(bus, handle, kHpibAddressBC, "?9"), kOutOfRange);
    float value = 0;
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressBC, value), kTimeout);
}

// The log shows only the characters sent: "?1junk" with length 2 appears as "?1". An out-of-range
// length is kept in the record while the logged text does not go past the string.
TEST(SimulatedHpib, LogShowsTheCharactersSentAndTheStatusOfEachCall) {
    SimulatedHpib bus;
    std::int16_t handle = 0;
    bus.HpibOpen(kHpibSelectCode, handle);
    bus.HpibOutputs(handle, kHpibAddressBC, "?1junk", 2);
    bus.HpibOutputs(handle, kHpibAddressBC, "?1", 5);
    bus.HpibOutputs(handle, 799, "?1", 2);
    EXPECT_EQ(bus.call_log(),
              (std::vector<std::string>{"HpibOpen(7)", "HpibOutputs(716,\"?1\")",
                                        "HpibOutputs(716,\"?1\")", "HpibOutputs(799,\"?1\")"}));
    ASSERT_EQ(bus.calls().size(), 4u);
    EXPECT_EQ(bus.calls()[1].status, kNoError);
    EXPECT_EQ(bus.calls()[2].status, kOutOfRange);
    EXPECT_EQ(bus.calls()[2].length, 5);
    EXPECT_EQ(bus.calls()[3].status, kInvalidAddress);
    // clear_log empties the text log.
    bus.clear_log();
    EXPECT_TRUE(bus.call_log().empty());
}

// fail_next_call makes the very next call, of any kind, return the given status with no effect,
// while still logging it with that status.
TEST(SimulatedHpib, InjectedStatusForTheNextCallOfAnyKind) {
    SimulatedHpib bus;
    std::int16_t handle = 0;
    bus.fail_next_call(kCannotOpenCard);
    EXPECT_EQ(bus.HpibOpen(kHpibSelectCode, handle), kCannotOpenCard);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(bus.open_handle_count(), 0);
    EXPECT_EQ(bus.HpibOpen(kHpibSelectCode, handle), kNoError) << "only the next call fails";
    EXPECT_EQ(bus.calls().front().status, kCannotOpenCard);
}

// Injections for one kind of call queue up and apply in order to that kind only. The failed Enters
// neither write the output nor consume the pending answer of "?2".
TEST(SimulatedHpib, InjectedStatusForTheNextCallOfAKindDoesNothing) {
    SimulatedHpib bus;
    const std::int16_t handle = prepare(bus, kInstruments[0]);
    ASSERT_EQ(send(bus, handle, kHpibAddressBC, "?1"), kNoError);
    bus.fail_next(HpibCall::Enter, kTimeout);
    bus.fail_next(HpibCall::Enter, kUnknownError);
    float value = -3.0f;
    EXPECT_EQ(send(bus, handle, kHpibAddressBC, "?2"), kNoError) << "another kind of call";
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressBC, value), kTimeout);
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressBC, value), kUnknownError);
    EXPECT_EQ(value, -3.0f);
    EXPECT_EQ(bus.HpibEnter(handle, kHpibAddressBC, value), kNoError) << "the answer was kept";
    EXPECT_GT(value, 0.0f);
}

// fail_every makes each call of that kind fail until clear_failures. Failed Outputs produce no
// reading.
TEST(SimulatedHpib, InjectedStatusForEveryCallOfAKindLastsUntilCleared) {
    SimulatedHpib bus;
    const std::int16_t handle = prepare(bus, kInstruments[1]);
    bus.fail_every(HpibCall::Outputs, kNotController);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(send(bus, handle, kHpibAddressLCK, "X1"), kNotController);
    EXPECT_EQ(bus.readings_since_reset(kHpibAddressLCK), 0);
    EXPECT_EQ(bus.HpibClose(handle), kNoError) << "other kinds still work";

    bus.clear_failures();
    std::int16_t again = 0;
    ASSERT_EQ(bus.HpibOpen(kHpibSelectCode, again), kNoError);
    EXPECT_EQ(send(bus, again, kHpibAddressLCK, "X1"), kNoError);
}

// fix_reading pins one input of one instrument to a value while the other input and the reading
// count carry on. release_reading returns the input to the signal.
TEST(SimulatedHpib, FixedReadingZeroOnInput2) {
    // The seam that lets a double-mode scan meet a reference of exactly 0.
    for (const InstrumentCase& instrument : kInstruments) {
        SCOPED_TRACE(instrument.name);
        SimulatedHpib bus;
        const std::int16_t handle = prepare(bus, instrument);
        bus.fix_reading(instrument.address, 2, 0.0f);
        for (int k = 0; k < 5; ++k) {
            EXPECT_GT(query(bus, handle, instrument.address, instrument.query1), 0.0f);
            EXPECT_EQ(query(bus, handle, instrument.address, instrument.query2), 0.0f);
        }
        EXPECT_EQ(bus.readings_since_reset(instrument.address), 5) << "the sweep goes on";

        bus.release_reading(instrument.address, 2);
        query(bus, handle, instrument.address, instrument.query1);
        EXPECT_GT(query(bus, handle, instrument.address, instrument.query2), 0.0f);
    }
}

// A fixed input 1 reads back exactly. A fix at the other instrument's address, and input 2 of this
// one, are left alone.
TEST(SimulatedHpib, FixedReadingOnInput1IsExact) {
    SimulatedHpib bus;
    const std::int16_t handle = prepare(bus, kInstruments[0]);
    bus.fix_reading(kHpibAddressBC, 1, 3.0f);
    bus.fix_reading(kHpibAddressLCK, 1, 7.0f);  // does not touch HPIB-BC
    EXPECT_EQ(query(bus, handle, kHpibAddressBC, "?1"), 3.0f);
    EXPECT_NE(query(bus, handle, kHpibAddressBC, "?2"), 0.0f);
}

}  // namespace
}  // namespace lumo
