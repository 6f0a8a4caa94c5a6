#include "support/prologix_emulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "files/number_text.h"

namespace lumo::test {

namespace {
constexpr char kEscape = 0x1B;
}

PrologixEmulator::PrologixEmulator(SimulatedHpib& bus) : bus_(bus) {
    bus_.HpibOpen(kHpibSelectCode, handle_);
}

PrologixEmulator::~PrologixEmulator() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : {client_fd_, listen_fd_, pty_slave_fd_}) {
        if (fd >= 0) ::close(fd);
    }
}

int PrologixEmulator::listen_tcp() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (listen_fd_ < 0 ||
        ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_, 4) != 0) {
        return -1;
    }
    socklen_t length = sizeof address;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
    thread_ = std::thread([this] { serve(); });
    return ntohs(address.sin_port);
}

std::string PrologixEmulator::open_pty() {
    int master = -1;
    char name[256] = {};
    if (::openpty(&master, &pty_slave_fd_, name, nullptr, nullptr) != 0) return "";
    termios mode{};
    ::tcgetattr(pty_slave_fd_, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(pty_slave_fd_, TCSANOW, &mode);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    client_fd_ = master;
    is_pty_ = true;
    thread_ = std::thread([this] { serve(); });
    return name;
}

void PrologixEmulator::set_silent(bool silent) {
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void PrologixEmulator::set_answer(std::optional<std::string> line) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(line);
}

void PrologixEmulator::drop_at_read(int n) {
    std::lock_guard lock(mutex_);
    drop_at_ = reads_ + n;
}

std::string PrologixEmulator::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void PrologixEmulator::clear_received() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

int PrologixEmulator::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

void PrologixEmulator::serve() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        const int fd = client_fd_ >= 0 ? client_fd_ : listen_fd_;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, fd >= 0 ? 1 : 0, 20) <= 0 || fd < 0) continue;
        if (fd == listen_fd_) {
            client_fd_ = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            continue;
        }
        char chunk[512];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            std::lock_guard lock(mutex_);
            process(std::string_view(chunk, static_cast<std::size_t>(n)));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            std::lock_guard lock(mutex_);
            drop();
        }
    }
}

void PrologixEmulator::drop() {
    if (client_fd_ >= 0) ::close(client_fd_);
    client_fd_ = -1;
    partial_.clear();
    escape_ = false;
}

void PrologixEmulator::process(std::string_view bytes) {
    received_.append(bytes);
    for (char c : bytes) {
        if (client_fd_ < 0) return;  // dropped half-way
        if (escape_) {
            escape_ = false;
            partial_ += c;
            continue;
        }
        if (c == kEscape) {
            escape_ = true;
            if (partial_.empty()) partial_command_ = false;
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (!partial_.empty()) line(partial_, partial_command_);
            partial_.clear();
            continue;
        }
        if (partial_.empty()) partial_command_ = c == '+';
        partial_ += c;
    }
}

void PrologixEmulator::line(const std::string& text, bool command) {
    const std::int32_t address = kHpibSelectCode * 100 + address_;
    if (!command || text.rfind("++", 0) != 0) {
        bus_.HpibOutputs(handle_, address, text, static_cast<std::int32_t>(text.size()));
        return;
    }
    if (text.rfind("++addr ", 0) == 0) {
        address_ = static_cast<int>(text_value(text.substr(7)));
    } else if (text == "++ifc") {
        bus_.HpibReset(handle_, kHpibSelectCode);
    } else if (text == "++clr") {
        bus_.HpibClear(handle_, kHpibSelectCode);
    } else if (text == "++read" || text.rfind("++read ", 0) == 0) {
        ++reads_;
        if (reads_ == drop_at_) {
            drop();
            return;
        }
        if (silent_) return;
        if (answer_) {
            reply(*answer_ + "\r\n");
            return;
        }
        float value = 0;
        // All the digits of the float, so the number read back is the same float.
        if (bus_.HpibEnter(handle_, address, value) == 0)
            reply(number_text(static_cast<double>(value)) + "\r\n");
    }
}

void PrologixEmulator::reply(const std::string& text) {
    std::size_t done = 0;
    for (int tries = 0; done < text.size() && tries < 100; ++tries) {
        const ssize_t n =
            is_pty_ ? ::write(client_fd_, text.data() + done, text.size() - done)
                    : ::send(client_fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else {
            pollfd p{client_fd_, POLLOUT, 0};
            ::poll(&p, 1, 20);
        }
    }
}

}  // namespace lumo::test
