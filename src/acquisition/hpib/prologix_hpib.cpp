/*
 * Implements the HpibLibrary calls over a ByteLink to a Prologix-type adapter, turning each call
 * into adapter command lines and reading answer lines back. parse_prologix_target turns the
 * setting text into a TCP or serial target, and connect opens the link. HpibOpen reconnects when
 * the link is gone or when a call failed since the last open (troubled_), drains leftovers and
 * sends the set-up commands. Each call first clears fault_ and checks its handle and address.
 * Every link failure goes through status_of, which maps it to a status and drops the link unless
 * it was a timeout. current_device_ caches the last ++addr.
 */
#include "acquisition/hpib/prologix_hpib.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>

#include "acquisition/hpib/instrument_reply.h"
#include "files/number_text.h"

namespace lumo {

namespace {

using namespace hpib_status;

constexpr char kEscape = 0x1B;

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "1234" as a TCP port: 1..65535, digits only.
std::optional<int> port_of(const std::string& text) {
    // The five-digit cap keeps the sum well inside int; "0" and "65536" still fail the range check
    // below.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (!is_digit(c)) return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::string PrologixTarget::text() const {
    if (serial) return device;
    // A colon in the host means an IPv6 literal, which is bracketed so the port stays readable:
    // host "::1" with port 1234 gives "[::1]:1234".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<PrologixTarget> parse_prologix_target(const std::string& text, std::string& error) {
    PrologixTarget target;
    if (text.empty()) {
        error = "falta el adaptador: prologix:EQUIPO[:PUERTO] o prologix:/dev/ttyUSB0";
        return std::nullopt;
    }
    // A leading '/' makes the whole text a serial device path, taken as it stands.
    if (text.front() == '/') {
        target.serial = true;
        target.device = text;
        return target;
    }
    std::string host = text;
    std::string port;
    if (text.front() == '[') {  // [IPv6]:PORT
        const std::size_t close = text.find(']');
        if (close == std::string::npos) {
            error = "falta el ']' de la dirección " + text;
            return std::nullopt;
        }
        // For "[::1]:5025" the host is "::1" and the rest ":5025"; "[::1]" alone keeps the default
        // port 1234.
        host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                error = "después de ']' solo puede venir :PUERTO en " + text;
                return std::nullopt;
            }
            port = rest.substr(1);
            // An empty port after the colon becomes "-", which port_of rejects, so "[::1]:" fails
            // instead of quietly using 1234.
            if (port.empty()) port = "-";
        }
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
        // Without brackets, more than one colon means an IPv6 literal such as "fe80::1", which
        // splitting at the last colon would break, so it is refused.
        if (text.find(':') != colon) {
            error = "una dirección IPv6 va entre corchetes: [" + text + "]:1234";
            return std::nullopt;
        }
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        // As with brackets, "lab:" is refused rather than given port 1234.
        if (port.empty()) port = "-";
    }
    // Catches "[]", ":1234" and "[]:1234".
    if (host.empty()) {
        error = "falta el nombre del equipo en " + text;
        return std::nullopt;
    }
    if (!port.empty()) {
        const std::optional<int> number = port_of(port);
        if (!number) {
            error = "el puerto debe ser un número de 1 a 65535 en " + text;
            return std::nullopt;
        }
        target.port = *number;
    }
    target.host = host;
    return target;
}

PrologixHpib::PrologixHpib(Options options) : options_(std::move(options)) {}

std::string PrologixHpib::open_commands(int read_timeout_ms) {
    return "++mode 1\n++auto 0\n++eoi 1\n++eos 3\n++eot_enable 1\n++eot_char 10\n++read_tmo_ms " +
           bare_text(read_timeout_ms) + "\n";
}

std::string PrologixHpib::escaped_message(const std::string& text) {
    std::string message = text;
    // Trailing line ends go first, so the message ends with exactly the one LF appended below:
    // "*IDN?\r\n" goes out as "*IDN?" plus LF.
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n')) {
        message.pop_back();
    }
    std::string out;
    out.reserve(message.size() + 1);
    for (char c : message) {
        // "a+b" goes out as "a", ESC, "+b", so the adapter passes the '+' on instead of reading it
        // as the start of a command.
        if (c == '\r' || c == '\n' || c == kEscape || c == '+') out += kEscape;
        out += c;
    }
    out += '\n';
    return out;
}

LinkFailure PrologixHpib::connect() {
    // The old link is dropped before the new attempt, and the address is marked unknown because a
    // new connection may find the adapter set to another one.
    link_.reset();
    current_device_ = -1;
    LinkFailure failure;
    const PrologixTarget& t = options_.target;
    link_ = t.serial ? ByteLink::open_serial(t.device, failure)
                     : ByteLink::connect_tcp(t.host, t.port, options_.connect_timeout_ms, failure);
    return failure;
}

std::int16_t PrologixHpib::status_of(const LinkFailure& failure) {
    // Any failure marks the connection as troubled, so the next HpibOpen starts a new one; a
    // timeout alone keeps the current link until then.
    if (failure.error != LinkError::None) troubled_ = true;
    switch (failure.error) {
        case LinkError::None:
            return kNoError;
        case LinkError::Timeout:
            return kTimeout;
        default:
            // The connection is no good any more: the next HpibOpen makes a new one.
            link_.reset();
            current_device_ = -1;
            return kCardNotOpen;
    }
}

std::int16_t PrologixHpib::drain(int quiet_ms, bool refuse_any) {
    if (!link_) return kCardNotOpen;
    ByteLink::Drained drained;
    if (LinkFailure failure =
            link_->drain(quiet_ms, options_.drain_limit_ms, options_.drain_limit_bytes, drained))
        return status_of(failure);
    // A drain stopped by its limits always fails; significant bytes fail it only with refuse_any
    // (before a query, after an answer), while HpibOpen and HpibClear just discard them.
    if (drained.cut || (refuse_any && drained.significant > 0)) {
        fault_ = HpibFault::Unasked;
        troubled_ = true;
        return kUnknownError;
    }
    return kNoError;
}

std::int16_t PrologixHpib::send(const std::string& bytes) {
    if (!link_) return kCardNotOpen;
    return status_of(link_->write_all(bytes, options_.write_timeout_ms));
}

std::int16_t PrologixHpib::check(std::int16_t handle, std::int32_t select_code) const {
    if (open_handles_.count(handle) == 0) return kInvalidHandle;
    if (select_code != kHpibSelectCode) return kInvalidAddress;
    return kNoError;
}

std::int16_t PrologixHpib::check_address(std::int16_t handle, std::int32_t address) const {
    if (open_handles_.count(handle) == 0) return kInvalidHandle;
    // With select code 7, address 722 passes, while 731 (device 31), 7 (0 after dividing by 100)
    // and negative numbers are refused.
    if (address < 0 || address / 100 != kHpibSelectCode || address % 100 > 30) {
        return kInvalidAddress;
    }
    return kNoError;
}

std::int16_t PrologixHpib::address(std::int32_t address) {
    const int device = static_cast<int>(address % 100);
    // No ++addr is sent when the adapter is already set to this device; after a failed send the
    // cache keeps its old value.
    if (device == current_device_) return kNoError;
    const std::int16_t status = send("++addr " + bare_text(device) + "\n");
    if (status == kNoError) current_device_ = device;
    return status;
}

std::int16_t PrologixHpib::HpibOpen(std::int32_t select_code, std::int16_t& handle) {
    if (select_code != kHpibSelectCode) return kInvalidAddress;
    fault_ = HpibFault::None;
    // After trouble (a timeout, a flood, a dropped line) a new scan starts on a new
    // connection: nothing buffered on the old one can reach it.
    if (troubled_) link_.reset();
    troubled_ = false;
    // connect returns a LinkFailure that tests true on failure, so a failed reconnect gives status
    // 10.
    if (!link_ && connect()) return kCannotOpenCard;
    // Whatever an earlier user of the adapter left on the line goes.
    if (const std::int16_t status = drain(0, false); status != kNoError && !link_) return status;
    fault_ = HpibFault::None;
    current_device_ = -1;  // the adapter may have been addressed by someone else meanwhile
    const std::int16_t status = send(open_commands(options_.read_timeout_ms));
    if (status != kNoError) return status;
    // At most 32767 handles may be open at once, so the search below always finds a free one.
    if (open_handles_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        return kCannotOpenCard;
    // Handles go out in turn from 1 to 32767 and wrap around, skipping any still open, so a handle
    // just closed is not given out again soon.
    do {
        last_handle_ = last_handle_ == std::numeric_limits<std::int16_t>::max()
                           ? std::int16_t{1}
                           : static_cast<std::int16_t>(last_handle_ + 1);
    } while (open_handles_.count(last_handle_) != 0);
    open_handles_.insert(last_handle_);
    handle = last_handle_;
    return kNoError;
}

std::int16_t PrologixHpib::HpibReset(std::int16_t handle, std::int32_t select_code) {
    fault_ = HpibFault::None;
    if (const std::int16_t status = check(handle, select_code)) return status;
    return send("++ifc\n");
}

std::int16_t PrologixHpib::HpibClear(std::int16_t handle, std::int32_t target) {
    fault_ = HpibFault::None;
    if (target == kHpibSelectCode) {
        if (const std::int16_t status = check(handle, target)) return status;
        // Clearing the interface clears the instrument the adapter is addressed to, so with no
        // ++addr since the last connect or open there is none, and status 8 comes back.
        if (current_device_ < 0) return kImproperAddressing;
    } else {
        if (const std::int16_t status = check_address(handle, target)) return status;
        // Addressed first, so the clear reaches this instrument and no other.
        const int device = static_cast<int>(target % 100);
        // Here ++addr is sent even when the cache already holds this device, and the cache changes
        // only after the send succeeded.
        if (const std::int16_t status = send("++addr " + bare_text(device) + "\n")) return status;
        current_device_ = device;
    }
    if (const std::int16_t status = send("++clr\n")) return status;
    // A late answer, and anything else on its way, goes with the clear.
    return drain(options_.drain_quiet_ms, false);
}

std::int16_t PrologixHpib::HpibOutputs(std::int16_t handle, std::int32_t address_7dd,
                                       const std::string& text, std::int32_t length) {
    fault_ = HpibFault::None;
    if (const std::int16_t status = check_address(handle, address_7dd)) return status;
    // The length is checked before any bytes move, so status 3 leaves the link as it was.
    if (length < 0 || static_cast<std::size_t>(length) > text.size()) return kOutOfRange;
    // Nothing may be waiting before a query: it would be taken for the answer.
    if (const std::int16_t status = drain(0, true)) return status;
    if (const std::int16_t status = address(address_7dd)) return status;
    return send(escaped_message(text.substr(0, static_cast<std::size_t>(length))));
}

std::int16_t PrologixHpib::HpibEnter(std::int16_t handle, std::int32_t address_7dd, float& value) {
    fault_ = HpibFault::None;
    if (const std::int16_t status = check_address(handle, address_7dd)) return status;
    if (const std::int16_t status = address(address_7dd)) return status;
    if (!link_) return kCardNotOpen;
    if (const std::int16_t status = send("++read eoi\n")) return status;
    // One answer line; the line feed the adapter adds after an EOI that followed the
    // instrument's own line feed leaves an empty line, which is no answer.
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(options_.read_timeout_ms + options_.reply_margin_ms);
    std::string answer;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is worked out again for each line and clamped at 0 once the deadline has
        // passed; any read failure, a timeout included, ends the call through status_of.
        if (const std::int16_t status = status_of(
                link_->read_line(answer, std::max<int>(0, static_cast<int>(left.count())))))
            return status;
        if (answer.find_first_not_of(" \t\r") != std::string::npos) break;
    }
    // More than one answer to one query: none of them can be trusted.
    if (const std::int16_t status = drain(options_.answer_quiet_ms, true)) return status;
    const InstrumentReply reply = parse_instrument_reply(answer);
    switch (reply.kind) {
        case InstrumentReply::Kind::Number:
            value = reply.value;
            return kNoError;
        // A number too large for a float gives status 3 without a fault, yet still forces a new
        // connection at the next HpibOpen.
        case InstrumentReply::Kind::OutOfRange:
            troubled_ = true;
            return kOutOfRange;
        case InstrumentReply::Kind::NotANumber:
            break;
    }
    fault_ = HpibFault::NotANumber;
    troubled_ = true;
    return kInvalidNumber;
}

std::int16_t PrologixHpib::HpibClose(std::int16_t handle) {
    fault_ = HpibFault::None;
    // Only the set of handles changes; the link stays open for later opens.
    if (open_handles_.erase(handle) == 0) return kInvalidHandle;
    return kNoError;
}

}  // namespace lumo
