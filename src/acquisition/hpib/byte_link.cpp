/*
 * A bounded byte stream over one non-blocking descriptor, either a TCP socket from connect_tcp or
 * a raw serial port from open_serial. Each call turns its timeout into a deadline once at the
 * start, and every wait goes through wait_for, which polls with the time still left. Incoming
 * bytes are kept in pending_, which fill appends to, read_line hands out one line at a time, and
 * drain empties and counts. Errors are turned into LinkFailure values through failure_for rather
 * than thrown.
 */
#include "acquisition/hpib/byte_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace lumo {

namespace {

using Clock = std::chrono::steady_clock;

// The reasons, in the program's language, for the system's errors an adapter meets.
LinkFailure failure_for(int err) {
    // Maps errno values to the LinkError kinds with reasons in Spanish; any unlisted error keeps
    // the system's strerror text as its reason.
    switch (err) {
        case ECONNREFUSED:
            return {LinkError::Refused, "conexión rechazada"};
        case ETIMEDOUT:
            return {LinkError::Timeout, "no contesta"};
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return {LinkError::NotFound, "no existe"};
        case EACCES:
        case EPERM:
            return {LinkError::Denied, "permiso denegado"};
        case EPIPE:
        case ECONNRESET:
        case EIO:
        case ENOTCONN:
            return {LinkError::Closed, "la conexión se ha cerrado"};
        case EHOSTUNREACH:
        case ENETUNREACH:
            return {LinkError::NotFound, "no se llega a esa dirección"};
        default:
            return {LinkError::Other, std::strerror(err)};
    }
}

int remaining_ms(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already past gives 0, never a negative number, because poll treats a negative
    // timeout as "wait forever".
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on fd until the deadline: 1 ready, 0 timed out, -1 error (errno set).
int wait_for(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, remaining_ms(deadline));
        // A signal restarts the poll, with the time left recomputed from the same deadline.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n;
        if ((p.revents & events) != 0) return 1;
        // Hang-up or error without the event asked for: the other end is gone.
        errno = (p.revents & POLLNVAL) != 0 ? EBADF : EPIPE;
        return -1;
    }
}

// getaddrinfo may wait for a name server as long as it likes: it runs on a thread of
// its own, and the caller leaves it behind when its time is up.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done_cv;
    bool done = false;
    bool abandoned = false;
    int status = 0;
    addrinfo* result = nullptr;
};

addrinfo* look_up(const std::string& host, int port, Clock::time_point deadline,
                  LinkFailure& failure) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    const std::string service = std::to_string(port);
    // A numeric address is tried first with AI_NUMERICHOST, which never asks a name server, so it
    // needs no thread.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* numeric = nullptr;
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &numeric) == 0) return numeric;

    hints.ai_flags = AI_NUMERICSERV;
    auto state = std::make_shared<Lookup>();
    // The thread captures copies of host, service and hints, so it keeps no reference to this
    // stack frame after the caller has left.
    std::thread([state, host, service, hints] {
        addrinfo* result = nullptr;
        const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
        std::lock_guard lock(state->mutex);
        // The caller has already given up, so the thread frees the list itself.
        if (state->abandoned) {
            if (result != nullptr) ::freeaddrinfo(result);
            return;
        }
        state->status = status;
        state->result = result;
        state->done = true;
        state->done_cv.notify_one();
    }).detach();
    std::unique_lock lock(state->mutex);
    // The predicate guards against spurious wakeups. `abandoned` is set under the same lock that
    // the thread takes, so the thread either stored its result before this point or will see the
    // flag and free it.
    if (!state->done_cv.wait_until(lock, deadline, [&] { return state->done; })) {
        state->abandoned = true;
        failure = {LinkError::Timeout, "el nombre no se ha resuelto a tiempo"};
        return nullptr;
    }
    if (state->status != 0 || state->result == nullptr) {
        failure = {LinkError::NotFound, "no se encuentra ese nombre de equipo"};
        return nullptr;
    }
    // The caller now owns the list and must free it with freeaddrinfo.
    return state->result;
}

// One connection attempt to one address, until the deadline: the descriptor or -1.
int connect_one(const addrinfo& a, Clock::time_point deadline, LinkFailure& failure) {
    // The socket is non-blocking so that connect returns EINPROGRESS and the wait for it stays
    // bounded by the deadline.
    const int fd =
        ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) {
        failure = failure_for(errno);
        return -1;
    }
    int status = ::connect(fd, a.ai_addr, a.ai_addrlen);
    if (status != 0 && errno == EINPROGRESS) {
        const int ready = wait_for(fd, POLLOUT, deadline);
        if (ready == 0) {
            failure = {LinkError::Timeout, "no contesta"};
            ::close(fd);
            return -1;
        }
        // SO_ERROR holds the outcome of the pending connect. err is copied into errno so that the
        // shared failure path below reports it.
        int err = 0;
        socklen_t len = sizeof err;
        if (ready < 0)
            err = errno;
        else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
            err = errno;
        status = err == 0 ? 0 : -1;
        errno = err;
    }
    if (status != 0) {
        failure = failure_for(errno);
        ::close(fd);
        return -1;
    }
    // Each command is a few bytes that must go at once: no waiting to fill a segment.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace

ByteLink::ByteLink(int fd, bool socket) : fd_(fd), socket_(socket) {}

ByteLink::~ByteLink() {
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<ByteLink> ByteLink::connect_tcp(const std::string& host, int port, int timeout_ms,
                                                LinkFailure& failure) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    failure = {};
    addrinfo* found = look_up(host, port, deadline, failure);
    if (found == nullptr) return nullptr;
    int fd = -1;
    // The addresses are tried in order until one connects, so `failure` keeps the reason from the
    // last attempt. Once the deadline has passed, no further address is tried.
    for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = connect_one(*a, deadline, failure);
        if (remaining_ms(deadline) == 0) break;
    }
    ::freeaddrinfo(found);
    if (fd < 0) return nullptr;
    // Clears any reason left over from addresses that failed before this one succeeded.
    failure = {};
    return std::make_unique<ByteLink>(fd, true);
}

std::unique_ptr<ByteLink> ByteLink::open_serial(const std::string& path, LinkFailure& failure) {
    failure = {};
    // O_NONBLOCK: the open does not wait for a carrier, and no read or write waits
    // beyond the bounds given to them.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = failure_for(errno);
        return nullptr;
    }
    termios mode{};
    // tcgetattr fails on any descriptor that is not a terminal, which is how a non-serial path is
    // refused.
    if (::tcgetattr(fd, &mode) != 0) {
        failure = {LinkError::Invalid, "no es un puerto serie"};
        ::close(fd);
        return nullptr;
    }
    ::cfmakeraw(&mode);
    // cfmakeraw gives 8 data bits, no parity and no line processing. CLOCAL ignores the modem
    // lines and CREAD turns the receiver on.
    mode.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&mode, B115200);
    ::cfsetospeed(&mode, B115200);
    if (::tcsetattr(fd, TCSANOW, &mode) != 0) {
        failure = failure_for(errno);
        ::close(fd);
        return nullptr;
    }
    ::tcflush(fd, TCIOFLUSH);
    return std::make_unique<ByteLink>(fd, false);
}

LinkFailure ByteLink::write_all(std::string_view bytes, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer return EPIPE instead of raising SIGPIPE.
        const ssize_t n = socket_ ? ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                  : ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            // A partial write drops what was sent and loops to send the rest; one deadline covers
            // the whole message.
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return failure_for(errno);
        const int ready = wait_for(fd_, POLLOUT, deadline);
        if (ready == 0) return {LinkError::Timeout, "no acepta más datos"};
        if (ready < 0) return failure_for(errno);
    }
    return {};
}

LinkFailure ByteLink::fill(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        char chunk[512];
        // Returns as soon as any bytes arrive, even part of a line; read_line loops until it has a
        // whole one.
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            pending_.append(chunk, static_cast<std::size_t>(n));
            return {};
        }
        // A read of 0 bytes means the peer closed the connection, or the port reached end of file.
        if (n == 0) return {LinkError::Closed, "la conexión se ha cerrado"};
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return failure_for(errno);
        const int ready = wait_for(fd_, POLLIN, deadline);
        if (ready == 0) return {LinkError::Timeout, "no contesta"};
        if (ready < 0) return failure_for(errno);
    }
}

LinkFailure ByteLink::read_line(std::string& line, int timeout_ms, std::size_t max_length) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const std::size_t end = pending_.find('\n');
        // For example, pending_ "12.5\r\nX" gives end 5, take 5, line "12.5\r" and erases 6 bytes,
        // leaving "X". The CR is then stripped. When the cut comes at max_length instead, no LF is
        // consumed.
        if (end != std::string::npos || pending_.size() >= max_length) {
            const std::size_t take =
                end != std::string::npos ? std::min(end, max_length) : max_length;
            line = pending_.substr(0, take);
            pending_.erase(0, take == end ? take + 1 : take);
            while (!line.empty() && line.back() == '\r') line.pop_back();
            return {};
        }
        const int left = remaining_ms(deadline);
        // Partial data at the deadline is reported as incomplete. With nothing buffered, fill(0)
        // polls once and reports "no contesta".
        if (left == 0 && !pending_.empty()) return {LinkError::Timeout, "respuesta incompleta"};
        if (LinkFailure failure = fill(left)) return failure;
    }
}

LinkFailure ByteLink::drain(int quiet_ms, int total_ms, std::size_t max_bytes, Drained& drained) {
    drained = {};
    const auto count = [&drained](const char* bytes, std::size_t n) {
        drained.bytes += n;
        for (std::size_t k = 0; k < n; ++k) {
            const char c = bytes[k];
            if (c != '\n' && c != '\r' && c != ' ' && c != '\t' && c != '\0') ++drained.significant;
        }
    };
    // Bytes already buffered count as drained before anything new is read.
    count(pending_.data(), pending_.size());
    pending_.clear();
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(total_ms);
    const auto quiet = std::chrono::milliseconds(quiet_ms);
    auto last_data = start;  // a late byte may still be on its way: wait quiet_ms for it
    for (;;) {
        if (drained.bytes >= max_bytes) {
            drained.cut = true;
            return {};
        }
        char chunk[4096];
        // The read is capped at the room that is left, so drained.bytes never goes past max_bytes.
        const std::size_t room = std::min(sizeof chunk, max_bytes - drained.bytes);
        const ssize_t n = ::read(fd_, chunk, room);
        if (n > 0) {
            count(chunk, static_cast<std::size_t>(n));
            last_data = Clock::now();
            if (last_data >= end) {
                drained.cut = true;  // bytes kept coming for the whole time allowed
                return {};
            }
            continue;
        }
        if (n == 0) return {LinkError::Closed, "la conexión se ha cerrado"};
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return failure_for(errno);
        // Nothing waiting now.
        if (quiet_ms <= 0) return {};
        const auto now = Clock::now();
        if (now - last_data >= quiet) return {};  // quiet for long enough
        if (now >= end) {
            drained.cut = true;  // still talking when the time was up
            return {};
        }
        // The wait ends at whichever comes first, the end of the quiet window or the total bound.
        // For example, with quiet 200, total 1000 and the last byte at 900, it waits until 1000.
        const int ready = wait_for(fd_, POLLIN, std::min(last_data + quiet, end));
        if (ready < 0) return failure_for(errno);
        // Timing out at the total bound while still inside the quiet window means bytes may still
        // be coming, so the drain is marked cut. Otherwise the loop reads again and the quiet
        // check ends it.
        if (ready == 0 && Clock::now() >= end && Clock::now() - last_data < quiet) {
            drained.cut = true;
            return {};
        }
    }
}

}  // namespace lumo
