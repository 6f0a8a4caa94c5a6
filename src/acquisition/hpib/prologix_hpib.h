// The HP-IB library over a Prologix-type GPIB adapter: a GPIB-Ethernet adapter
// (TCP, port 1234 unless another is given) or a GPIB-USB adapter (a serial port).
// The adapter takes its own commands, lines that begin with "++", and sends every
// other line to the instrument it is addressed to.
//
// The library's calls become these bytes (each line ended by LF):
//   HpibOpen(7)           ++mode 1 / ++auto 0 / ++eoi 1 / ++eos 3 / ++eot_enable 1 /
//                         ++eot_char 10 / ++read_tmo_ms T
//                         (controller, no automatic read-back, EOI with the last byte,
//                         nothing appended to a message; an answer that the instrument
//                         ends with EOI alone gets a line feed, so an answer ends at EOI
//                         or at its line feed, whichever comes first; the adapter's read
//                         timeout)
//   HpibReset(h, 7)       ++ifc
//   HpibClear(h, 7dd)     ++addr dd / ++clr: the instrument's own clear, addressed first
//   HpibClear(h, 7)       ++clr of the instrument the adapter is addressed to (status 8
//                         when none was addressed since HpibOpen: the adapter clears
//                         one instrument at a time, never one it does not know)
//   HpibOutputs(h, 7dd, text, n)
//                         ++addr dd (only when the address changes), then the first n
//                         characters of text; line ends at its end are left off, and
//                         CR, LF, ESC and '+' inside it go escaped with ESC, so a text
//                         never reaches the adapter as a command of its own
//   HpibEnter(h, 7dd, v)  ++addr dd (when it changes), ++read eoi, then one answer line
//                         read within T plus a margin (empty lines skipped); the answer
//                         is a reading only when it is one whole number
//                         (instrument_reply.h)
//   HpibClose(h)          nothing on the wire; the handle is refused from then on
// The select code 7 is the adapter; the address 7dd is GPIB address dd (0..30).
//
// The connection is kept in step with the queries: a reading is only ever the answer
// to its own query.
//   - Before a message goes to an instrument, whatever has arrived unasked is drained;
//     bytes other than line ends mean the instrument sends data nobody asked for, and
//     the message is not sent (status 1, fault Unasked). So it is when more bytes
//     follow an answer within 2 ms: that answer cannot be told from unasked lines.
//   - HpibClear drains what arrives after the clear until the line has been quiet for
//     60 ms, so an answer that comes late (after its reading timed out) is dropped with
//     it; when bytes keep coming, the clear fails the same way (status 1, Unasked).
//   - Every drain stops after 100 ms and 64 KiB, whatever the instrument does: a
//     flooding instrument never holds a call longer than that.
//
// The connection is made when the back end starts (bounded by the connection time,
// 2 s by default) and kept for the whole run. When it drops, every call gives
// 11 " Card is not open " until the next HpibOpen connects again. After any failed
// call HpibOpen (a new Lanzar) connects anew, so whatever an instrument sent on the
// old connection (a flood, late answers) cannot reach the new scan.
//
// Statuses, checked in this order (the texts are those of Texto_Estado_HPIB):
//   13 a handle that HpibOpen did not give out or that was closed;
//    2 a select code other than 7, or an address that is not 7dd with dd 0..30;
//    3 an HpibOutputs length below 0 or beyond the text, or an answer whose number
//      does not fit a 32-bit float;
//   10 HpibOpen that cannot connect (refused, no such host or device, no permission);
//   11 the connection dropped;
//    4 the adapter did not take the bytes, or sent no whole answer, in time;
//    1 bytes that nobody asked for (fault Unasked);
//    7 an answer that is not one number (fault NotANumber);
//    8 HpibClear of the interface before any instrument was addressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "acquisition/hpib/byte_link.h"
#include "acquisition/hpib/hpib.h"

namespace lumo {

// Where the adapter is: "HOST", "HOST:PORT", "[IPv6]:PORT" (TCP) or a device path
// beginning with '/' (serial).
struct PrologixTarget {
    bool serial = false;
    std::string host;    // TCP
    int port = 1234;     // TCP
    std::string device;  // serial

    // "HOST:PORT" or the device path, for messages.
    std::string text() const;
};

// The target of the text after "prologix:"; nullopt (with `error` set, in the
// program's language) when it names none.
std::optional<PrologixTarget> parse_prologix_target(const std::string& text, std::string& error);

class PrologixHpib : public HpibLibrary {
  public:
    struct Options {
        PrologixTarget target;
        int read_timeout_ms = 1000;     // the adapter's ++read_tmo_ms, 1..3000
        int connect_timeout_ms = 2000;  // a connection attempt
        int reply_margin_ms = 500;      // beyond read_timeout_ms, for the answer's way back
        int write_timeout_ms = 1000;    // the adapter takes every command within this
        int drain_quiet_ms = 60;        // a clear waits this long for a late answer
        int answer_quiet_ms = 2;        // after an answer, the line must stay quiet this long
        int drain_limit_ms = 100;       // no drain lasts longer
        std::size_t drain_limit_bytes = 64 * 1024;  // nor reads more
    };

    explicit PrologixHpib(Options options);

    // Connects to the adapter; the failure, if any (its reason for messages).
    LinkFailure connect();
    bool connected() const { return link_ != nullptr; }
    const Options& options() const { return options_; }

    std::int16_t HpibOpen(std::int32_t select_code, std::int16_t& handle) override;
    std::int16_t HpibReset(std::int16_t handle, std::int32_t select_code) override;
    std::int16_t HpibClear(std::int16_t handle, std::int32_t target) override;
    std::int16_t HpibOutputs(std::int16_t handle, std::int32_t address, const std::string& text,
                             std::int32_t length) override;
    std::int16_t HpibEnter(std::int16_t handle, std::int32_t address, float& value) override;
    std::int16_t HpibClose(std::int16_t handle) override;
    HpibFault last_fault() const override { return fault_; }

    // The adapter's commands of HpibOpen for a read timeout (the exact bytes).
    static std::string open_commands(int read_timeout_ms);
    // A message as it goes to the adapter: line ends at its end left off, CR, LF, ESC
    // and '+' escaped with ESC, and one LF after it.
    static std::string escaped_message(const std::string& text);

  private:
    std::int16_t check(std::int16_t handle, std::int32_t select_code) const;
    std::int16_t check_address(std::int16_t handle, std::int32_t address) const;
    std::int16_t send(const std::string& bytes);
    std::int16_t address(std::int32_t address);  // ++addr dd when it changes
    std::int16_t status_of(const LinkFailure& failure);
    // Drops what arrived unasked (waiting quiet_ms for more); status 1 with the fault
    // Unasked when bytes other than line ends came, or kept coming.
    std::int16_t drain(int quiet_ms, bool refuse_any);

    Options options_;
    std::unique_ptr<ByteLink> link_;
    std::set<std::int16_t> open_handles_;
    std::int16_t last_handle_ = 0;
    int current_device_ = -1;  // the GPIB address the adapter is set to; -1 unknown
    HpibFault fault_ = HpibFault::None;
    bool troubled_ = false;  // a call failed since the last HpibOpen
};

}  // namespace lumo
