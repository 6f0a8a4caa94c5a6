// A byte stream to an instrument adapter: a TCP connection (a GPIB-Ethernet adapter)
// or a serial port (a GPIB-USB adapter, which shows itself as /dev/ttyUSBn or
// /dev/ttyACMn). Both are one file descriptor, so one class reads and writes them.
//
// Nothing here blocks without a bound: the connection attempt, every write, every
// read and every drain wait at most the time they are given, and a drain reads at most
// the bytes it is given (poll(2) on a non-blocking descriptor),
// and a host name is looked up on a helper thread that the caller stops waiting for
// when its time is up. A failure comes back as a LinkFailure, never as an exception,
// so the HP-IB layer above can turn it into one of the library's statuses.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lumo {

enum class LinkError {
    None,
    Timeout,   // the other end did not answer (or take the bytes) in time
    Closed,    // the connection or the port went away
    Refused,   // nobody listens at that address and port
    NotFound,  // no such host, or no such device
    Denied,    // no permission to open the device
    Invalid,   // the path is not a serial port
    Other,
};

struct LinkFailure {
    LinkError error = LinkError::None;
    std::string reason;  // for messages: "Connection refused", "No such file or directory" ...
    explicit operator bool() const { return error != LinkError::None; }
};

class ByteLink {
  public:
    // Takes over an open descriptor; `socket` says whether writes go through send(2)
    // (so that a dropped connection is an error, not a SIGPIPE).
    ByteLink(int fd, bool socket);
    ~ByteLink();
    ByteLink(const ByteLink&) = delete;
    ByteLink& operator=(const ByteLink&) = delete;

    // Connects to host:port within timeout_ms (name lookup included). The host may be a
    // name, an IPv4 address or an IPv6 address.
    static std::unique_ptr<ByteLink> connect_tcp(const std::string& host, int port, int timeout_ms,
                                                 LinkFailure& failure);
    // Opens a serial port in raw mode, 8 data bits, no parity, 115200 baud (the USB
    // adapters ignore the rate). Refuses anything that is not a terminal device.
    static std::unique_ptr<ByteLink> open_serial(const std::string& path, LinkFailure& failure);

    // Writes all of `bytes` within timeout_ms.
    LinkFailure write_all(std::string_view bytes, int timeout_ms);
    // Reads one line ended by LF within timeout_ms; `line` receives it without its CR LF.
    // A line longer than max_length is cut there (the rest is read as the next line).
    LinkFailure read_line(std::string& line, int timeout_ms, std::size_t max_length = 1024);
    // What drain() dropped.
    struct Drained {
        std::size_t bytes = 0;        // all of them
        std::size_t significant = 0;  // those that are not line ends, blanks or NULs
        bool cut = false;             // a bound ended it while bytes were still coming
    };
    // Drops what has arrived and what arrives until the line has been quiet for quiet_ms
    // (0: only what is there now, without waiting), bounded by total_ms and max_bytes
    // whatever the other end does.
    LinkFailure drain(int quiet_ms, int total_ms, std::size_t max_bytes, Drained& drained);

  private:
    LinkFailure fill(int timeout_ms);  // waits for bytes and appends them to pending_

    int fd_ = -1;
    bool socket_ = false;
    std::string pending_;  // bytes read and not yet handed out
};

}  // namespace lumo
