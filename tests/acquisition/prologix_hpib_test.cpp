// The HP-IB library over a Prologix-type adapter, against the adapter emulator on
// loopback (TCP) and on a pseudo-terminal pair (serial): the bytes on the wire, the
// readings, and the statuses of every way a connection fails.
#include "acquisition/hpib/prologix_hpib.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/hpib/simulated_hpib.h"
#include "support/adapter_scan.h"
#include "support/prologix_emulator.h"

namespace lumo {
namespace {

using namespace hpib_status;
using test::PrologixEmulator;

// Short waits, so the tests of a silent adapter take a fraction of a second (and a clear
// that waits long enough for a late answer on a loaded test machine).
PrologixHpib::Options quick(PrologixTarget target) {
    PrologixHpib::Options options = test::test_adapter_options(std::move(target));
    options.connect_timeout_ms = 2000;
    return options;
}

PrologixTarget tcp(int port) {
    PrologixTarget t;
    t.host = "127.0.0.1";
    t.port = port;
    return t;
}

PrologixTarget serial(const std::string& path) {
    PrologixTarget t;
    t.serial = true;
    t.device = path;
    return t;
}

// A port on loopback where nobody listens: bound, then let go.
int closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

// One adapter emulator with its bus, reached over TCP or the pseudo-terminal.
struct Rig {
    explicit Rig(bool over_serial) : emulator(bus) {
        PrologixTarget target =
            over_serial ? serial(emulator.open_pty()) : tcp(emulator.listen_tcp());
        hpib = std::make_unique<PrologixHpib>(quick(target));
        EXPECT_FALSE(hpib->connect()) << "the emulator is not reachable";
    }
    SimulatedHpib bus;
    PrologixEmulator emulator;
    std::unique_ptr<PrologixHpib> hpib;
};

class PrologixLink : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(TcpAndSerial, PrologixLink, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Serial" : "Tcp"; });

TEST_P(PrologixLink, OneOpenOneOutputOneEnterAreTheseBytes) {
    Rig rig(GetParam());
    std::int16_t handle = 0;
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    ASSERT_EQ(rig.hpib->HpibOutputs(handle, 716, "?1", 2), kNoError);
    float value = -1;
    ASSERT_EQ(rig.hpib->HpibEnter(handle, 716, value), kNoError);
    EXPECT_EQ(rig.emulator.received(),
              "++mode 1\n++auto 0\n++eoi 1\n++eos 3\n++eot_enable 1\n++eot_char 10\n"
              "++read_tmo_ms 50\n"
              "++addr 16\n?1\n"
              "++read eoi\n");
    // The reading is the instrument's, to the last bit of the float.
    const std::vector<HpibCallRecord>& calls = rig.bus.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().call, HpibCall::Enter);
    EXPECT_EQ(value, calls.back().value);
    EXPECT_GT(value, 0.0f);
}

TEST_P(PrologixLink, AddressIsSentOnlyWhenItChangesAndAClearIsAddressedFirst) {
    Rig rig(GetParam());
    std::int16_t handle = 0;
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    float value = 0;
    EXPECT_EQ(rig.hpib->HpibReset(handle, 7), kNoError);
    // The adapter clears one instrument, the one it is addressed to: before any address it
    // has none that it knows, and clears nothing.
    EXPECT_EQ(rig.hpib->HpibClear(handle, 7), kImproperAddressing);
    EXPECT_EQ(rig.hpib->HpibClear(handle, 723), kNoError);
    EXPECT_EQ(rig.hpib->HpibOutputs(handle, 723, "X1", 2), kNoError);
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 723, value), kNoError);
    EXPECT_EQ(rig.hpib->HpibOutputs(handle, 723, "X2", 2), kNoError);
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 723, value), kNoError);
    EXPECT_EQ(rig.hpib->HpibClear(handle, 7), kNoError);  // the instrument addressed now
    EXPECT_EQ(rig.emulator.received(),
              PrologixHpib::open_commands(50) +
                  "++ifc\n++addr 23\n++clr\nX1\n++read eoi\nX2\n++read eoi\n++clr\n");
    EXPECT_EQ(rig.emulator.clears(), (std::vector<int>{23, 23}));
    EXPECT_EQ(rig.hpib->HpibClose(handle), kNoError);
    EXPECT_EQ(rig.hpib->HpibOutputs(handle, 723, "X1", 2), kInvalidHandle);
}

TEST_P(PrologixLink, ALateAnswerGoesWithTheClearAndNeverPassesForTheNextReading) {
    Rig rig(GetParam());
    std::int16_t handle = 0;
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    // The answer leaves 40 ms after the library stopped waiting for it (50 + 50 ms).
    rig.emulator.set_late(140, 1);
    float value = 12.5f;
    ASSERT_EQ(rig.hpib->HpibOutputs(handle, 716, "?1", 2), kNoError);
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 716, value), kTimeout);
    const float late = rig.bus.calls().back().value;
    EXPECT_EQ(rig.hpib->HpibClear(handle, 716), kNoError);
    ASSERT_EQ(rig.hpib->HpibOutputs(handle, 716, "?1", 2), kNoError);
    ASSERT_EQ(rig.hpib->HpibEnter(handle, 716, value), kNoError);
    EXPECT_EQ(value, rig.bus.calls().back().value);  // its own answer
    EXPECT_NE(value, late);
}

TEST_P(PrologixLink, LinesNobodyAskedForAreNeverReadings) {
    Rig rig(GetParam());
    std::int16_t handle = 0;
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    float value = 12.5f;
    // An answer with another line right behind it: neither can be trusted.
    rig.emulator.answer_next("1.5\r\n1.6");
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 716, value), kUnknownError);
    EXPECT_EQ(rig.hpib->last_fault(), HpibFault::Unasked);
    EXPECT_EQ(value, 12.5f);
    // A flood: the query is not sent, and the clear cannot bring the line back in step
    // while it lasts; each call ends within its bounds.
    rig.emulator.set_flood(true);
    EXPECT_EQ(rig.hpib->HpibClear(handle, 716), kUnknownError);
    EXPECT_EQ(rig.hpib->last_fault(), HpibFault::Unasked);
    // A query finds the lines waiting and is not sent; or, sent between two of them, its
    // answer has more lines behind it: either way no line becomes a reading.
    value = 12.5f;
    const std::int16_t sent = rig.hpib->HpibOutputs(handle, 716, "?1", 2);
    const std::int16_t read = sent == kNoError ? rig.hpib->HpibEnter(handle, 716, value) : sent;
    EXPECT_EQ(read, kUnknownError);
    EXPECT_EQ(rig.hpib->last_fault(), HpibFault::Unasked);
    EXPECT_EQ(value, 12.5f);
    // When it stops, a new open starts on a new connection, with nothing left over.
    rig.emulator.set_flood(false);
    if (!GetParam()) {
        std::int16_t again = 0;
        ASSERT_EQ(rig.hpib->HpibOpen(7, again), kNoError);
        ASSERT_EQ(rig.hpib->HpibOutputs(again, 716, "?1", 2), kNoError);
        ASSERT_EQ(rig.hpib->HpibEnter(again, 716, value), kNoError);
        EXPECT_EQ(value, rig.bus.calls().back().value);
        EXPECT_EQ(rig.hpib->last_fault(), HpibFault::None);
    }
}

TEST_P(PrologixLink, AnAnswerEndedByEoiAloneIsReadWhole) {
    Rig rig(GetParam());
    std::int16_t handle = 0;
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    rig.emulator.set_eoi_only(true);
    for (int k = 0; k < 3; ++k) {
        float value = 0;
        ASSERT_EQ(rig.hpib->HpibOutputs(handle, 723, "X1", 2), kNoError);
        ASSERT_EQ(rig.hpib->HpibEnter(handle, 723, value), kNoError);
        EXPECT_EQ(value, rig.bus.calls().back().value);
    }
}

TEST_P(PrologixLink, AnAdapterThatStaysSilentIsATimeoutAndTheNextReadingWorks) {
    Rig rig(GetParam());
    std::int16_t handle = 0;
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    rig.emulator.set_silent(true);
    float value = 12.5f;
    ASSERT_EQ(rig.hpib->HpibOutputs(handle, 716, "?1", 2), kNoError);
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 716, value), kTimeout);
    EXPECT_EQ(value, 12.5f);  // left as it was
    rig.emulator.set_silent(false);
    ASSERT_EQ(rig.hpib->HpibOutputs(handle, 716, "?1", 2), kNoError);
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 716, value), kNoError);
    EXPECT_EQ(value, rig.bus.calls().back().value);
}

TEST_P(PrologixLink, AnAnswerIsAReadingOnlyWhenItIsOneWholeNumber) {
    struct Case {
        const char* answer;
        std::int16_t status;
        float value;  // when the status is 0; else the value is left at 7
    };
    const Case cases[] = {
        {"1.5", kNoError, 1.5f},
        {" -2.25E-3", kNoError, -0.00225f},
        {"9.9E+37", kNoError, 9.9e37f},  // the overload code: a number, told apart by the scan
        {"+.5V", kInvalidNumber, 7},     // a unit after the number
        {"3,7", kInvalidNumber, 7},
        {"1.#INF", kInvalidNumber, 7},
        {"-1.#IND", kInvalidNumber, 7},
        {"12abc", kInvalidNumber, 7},
        {"OVLD", kInvalidNumber, 7},  // an overload text
        {"-", kInvalidNumber, 7},     // a sign alone
        {"", kTimeout, 7},            // an empty line is no answer
        {"1E39", kOutOfRange, 7},     // beyond a 32-bit float
        {"1E400", kOutOfRange, 7},    // beyond a double
    };
    Rig rig(GetParam());
    std::int16_t handle = 0;
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        rig.emulator.set_answer(c.answer);
        float value = 7;
        EXPECT_EQ(rig.hpib->HpibEnter(handle, 716, value), c.status);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(rig.hpib->last_fault(),
                  c.status == kInvalidNumber ? HpibFault::NotANumber : HpibFault::None);
    }
}

TEST_P(PrologixLink, ADroppedConnectionIsCardNotOpenUntilTheNextOpenConnectsAgain) {
    Rig rig(GetParam());
    std::int16_t handle = 0;
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    rig.emulator.drop_at_read(1);
    float value = 0;
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 716, value), kCardNotOpen);
    EXPECT_FALSE(rig.hpib->connected());
    EXPECT_EQ(rig.hpib->HpibOutputs(handle, 716, "?1", 2), kCardNotOpen);
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 716, value), kCardNotOpen);
    if (!GetParam()) {
        // The Ethernet adapter takes a new connection: the next open gets it.
        std::int16_t again = 0;
        EXPECT_EQ(rig.hpib->HpibOpen(7, again), kNoError);
        EXPECT_EQ(rig.hpib->HpibOutputs(again, 716, "?1", 2), kNoError);
        EXPECT_EQ(rig.hpib->HpibEnter(again, 716, value), kNoError);
    }
}

TEST(PrologixHpib, ARefusedConnectionCannotOpenTheCard) {
    PrologixHpib hpib(quick(tcp(closed_port())));
    const LinkFailure failure = hpib.connect();
    EXPECT_EQ(failure.error, LinkError::Refused);
    EXPECT_EQ(failure.reason, "conexión rechazada");
    std::int16_t handle = 99;
    EXPECT_EQ(hpib.HpibOpen(7, handle), kCannotOpenCard);
    EXPECT_EQ(handle, 99);
    EXPECT_EQ(hpib.HpibReset(handle, 7), kInvalidHandle);
}

TEST(PrologixHpib, ASerialPortThatIsMissingOrNotATerminalIsRefused) {
    struct Case {
        std::string path;
        LinkError error;
    };
    const Case cases[] = {
        {"/dev/ttyUSB-lumo-no-such-port", LinkError::NotFound},
        {"/dev/null", LinkError::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PrologixHpib hpib(quick(serial(c.path)));
        EXPECT_EQ(hpib.connect().error, c.error);
        std::int16_t handle = 0;
        EXPECT_EQ(hpib.HpibOpen(7, handle), kCannotOpenCard);
    }
}

TEST(PrologixHpib, CallsAreCheckedBeforeAnythingIsSent) {
    Rig rig(false);
    std::int16_t handle = 0;
    EXPECT_EQ(rig.hpib->HpibOpen(8, handle), kInvalidAddress);
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    struct Case {
        std::int16_t handle;
        std::int32_t address;
        std::int32_t length;
        std::int16_t status;
    };
    const Case cases[] = {
        {static_cast<std::int16_t>(handle + 1), 716, 2, kInvalidHandle},
        {handle, 816, 2, kInvalidAddress},  // another select code
        {handle, 731, 2, kInvalidAddress},  // GPIB addresses end at 30
        {handle, -716, 2, kInvalidAddress},
        {handle, 716, 3, kOutOfRange},   // longer than the text
        {handle, 716, -1, kOutOfRange},  // below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.address) + " " + std::to_string(c.length));
        EXPECT_EQ(rig.hpib->HpibOutputs(c.handle, c.address, "?1", c.length), c.status);
    }
    EXPECT_EQ(rig.hpib->HpibReset(handle, 6), kInvalidAddress);
    float value = 0;
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 700 + 31, value), kInvalidAddress);
    // A last call that goes through shows that nothing else went before it.
    EXPECT_EQ(rig.hpib->HpibOutputs(handle, 716, "?1", 2), kNoError);
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 716, value), kNoError);
    EXPECT_EQ(rig.emulator.received(),
              PrologixHpib::open_commands(50) + "++addr 16\n?1\n++read eoi\n");
}

TEST(PrologixHpib, MessagesNeverReachTheAdapterAsCommands) {
    struct Case {
        std::string text;
        std::string sent;
    };
    const std::string esc(1, '\x1B');
    const Case cases[] = {
        {"MR;I4;W25", "MR;I4;W25\n"},
        {"?1\r\n", "?1\n"},                     // line ends at the end are the bus's
        {"++ifc", esc + "+" + esc + "+ifc\n"},  // a text, not the adapter's command
        {"A\nB", "A" + esc + "\nB\n"},          // a line end inside is data
        {"x" + esc, "x" + esc + esc + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PrologixHpib::escaped_message(c.text), c.sent);
    }
    // And the emulated instrument receives the text itself.
    Rig rig(false);
    std::int16_t handle = 0;
    ASSERT_EQ(rig.hpib->HpibOpen(7, handle), kNoError);
    rig.bus.clear_log();
    EXPECT_EQ(rig.hpib->HpibOutputs(handle, 716, "++ifc", 5), kNoError);
    EXPECT_EQ(rig.hpib->HpibOutputs(handle, 716, "?1", 2), kNoError);
    float value = 0;
    EXPECT_EQ(rig.hpib->HpibEnter(handle, 716, value), kNoError);  // a round trip: all arrived
    EXPECT_EQ(rig.bus.call_log(),
              (std::vector<std::string>{"HpibOutputs(716,\"++ifc\")", "HpibOutputs(716,\"?1\")",
                                        "HpibEnter(716)"}));
}

TEST(PrologixTarget, SettingsNameAnAdapterOrSayWhatIsWrong) {
    struct Case {
        std::string text;
        bool ok;
        bool serial;
        std::string host;
        int port;
        std::string shown;
    };
    const Case cases[] = {
        {"192.168.1.20", true, false, "192.168.1.20", 1234, "192.168.1.20:1234"},
        {"gpib-lab:5025", true, false, "gpib-lab", 5025, "gpib-lab:5025"},
        {"[fe80::1]:1234", true, false, "fe80::1", 1234, "[fe80::1]:1234"},
        {"[::1]", true, false, "::1", 1234, "[::1]:1234"},
        {"/dev/ttyUSB0", true, true, "", 0, "/dev/ttyUSB0"},
        {"", false, false, "", 0, ""},
        {"host:", false, false, "", 0, ""},
        {"host:0", false, false, "", 0, ""},
        {"host:65536", false, false, "", 0, ""},
        {"host:12a", false, false, "", 0, ""},
        {":1234", false, false, "", 0, ""},
        {"fe80::1", false, false, "", 0, ""},  // IPv6 without brackets
        {"[::1", false, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto target = parse_prologix_target(c.text, error);
        ASSERT_EQ(target.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(target->serial, c.serial);
        if (!c.serial) {
            EXPECT_EQ(target->host, c.host);
            EXPECT_EQ(target->port, c.port);
        }
        EXPECT_EQ(target->text(), c.shown);
    }
}

}  // namespace
}  // namespace lumo
