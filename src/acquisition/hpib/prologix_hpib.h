// The HP-IB library over a Prologix-type GPIB adapter: a GPIB-Ethernet adapter
// (TCP, port 1234 unless another is given) or a GPIB-USB adapter (a serial port).
// The adapter takes its own commands, lines that begin with "++", and sends every
// other line to the instrument it is addressed to.
//
// The library's calls become these bytes (each line ended by LF):
//   HpibOpen(7)           ++mode 1 / ++auto 0 / ++eoi 1 / ++eos 3 / ++read_tmo_ms T
//                         (controller, no automatic read-back, EOI with the last byte,
//                         nothing appended to a message, the adapter's read timeout)
//   HpibReset(h, 7)       ++ifc
//   HpibClear(h, 7)       ++clr
//   HpibOutputs(h, 7dd, text, n)
//                         ++addr dd (only when the address changes), then the first n
//                         characters of text; line ends at its end are left off, and
//                         CR, LF, ESC and '+' inside it go escaped with ESC, so a text
//                         never reaches the adapter as a command of its own
//   HpibEnter(h, 7dd, v)  ++addr dd (when it changes), ++read eoi, then one answer line
//                         read within T plus a margin, whose value is that of the text
//                         (the program's own rule: the number at its start)
//   HpibClose(h)          nothing on the wire; the handle is refused from then on
// The select code 7 is the adapter; the address 7dd is GPIB address dd (0..30).
//
// The connection is made when the back end starts (bounded by the connection time,
// 2 s by default) and kept for the whole run. When it drops, every call gives
// 11 " Card is not open " until the next HpibOpen connects again.
//
// Statuses, checked in this order (the texts are those of Texto_Estado_HPIB):
//   13 a handle that HpibOpen did not give out or that was closed;
//    2 a select code other than 7, or an address that is not 7dd with dd 0..30;
//    3 an HpibOutputs length below 0 or beyond the text, or an answer whose number
//      does not fit a 32-bit float;
//   10 HpibOpen that cannot connect (refused, no such host or device, no permission);
//   11 the connection dropped;
//    4 the adapter did not take the bytes, or sent no whole answer, in time;
//    7 an answer that does not begin with a number.
#pragma once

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
    };

    explicit PrologixHpib(Options options);

    // Connects to the adapter; the failure, if any (its reason for messages).
    LinkFailure connect();
    bool connected() const { return link_ != nullptr; }
    const Options& options() const { return options_; }

    std::int16_t HpibOpen(std::int32_t select_code, std::int16_t& handle) override;
    std::int16_t HpibReset(std::int16_t handle, std::int32_t select_code) override;
    std::int16_t HpibClear(std::int16_t handle, std::int32_t select_code) override;
    std::int16_t HpibOutputs(std::int16_t handle, std::int32_t address, const std::string& text,
                             std::int32_t length) override;
    std::int16_t HpibEnter(std::int16_t handle, std::int32_t address, float& value) override;
    std::int16_t HpibClose(std::int16_t handle) override;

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

    Options options_;
    std::unique_ptr<ByteLink> link_;
    std::set<std::int16_t> open_handles_;
    std::int16_t last_handle_ = 0;
    int current_device_ = -1;  // the GPIB address the adapter is set to; -1 unknown
};

// A number as an instrument answers it: blanks skipped, then a sign and a digit,
// or a point and a digit, or a digit. The value then follows the program's rule.
bool starts_with_number(const std::string& answer);

}  // namespace lumo
