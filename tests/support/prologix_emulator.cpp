/*
 * Runs an adapter emulator on one serving thread. serve polls the client, or the listening socket
 * until a client connects, and hands received bytes to process, which unescapes them and splits
 * them into lines; line then either forwards data to the simulated bus or acts on a "++" command.
 * Answers to ++read go out at once through reply or wait in late_ for send_due, which serve calls
 * after every poll. The test's setters and getters take mutex_, as does the thread around process,
 * drop and send_due. Either listen_tcp or open_pty starts the thread, and the destructor stops and
 * joins it before closing descriptors.
 */
#include "support/prologix_emulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "files/number_text.h"

namespace lumo::test {

namespace {
constexpr char kEscape = 0x1B;
}

PrologixEmulator::PrologixEmulator(SimulatedHpib& bus, std::chrono::seconds lifetime)
    : bus_(bus), lifetime_(lifetime) {
    // Opening the bus here makes handle_ valid before any serving thread can use it.
    bus_.HpibOpen(kHpibSelectCode, handle_);
}

// Joining before closing keeps the thread from using a descriptor that has already been closed.
PrologixEmulator::~PrologixEmulator() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : {client_fd_, listen_fd_, pty_slave_fd_}) {
        if (fd >= 0) ::close(fd);
    }
}

// Port 0 lets the system pick a free port, which getsockname reads back; on any failure this
// returns -1 and starts no thread.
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
    // A failed openpty returns an empty path and starts no thread.
    if (::openpty(&master, &pty_slave_fd_, name, nullptr, nullptr) != 0) return "";
    // Raw mode on the slave passes bytes through unchanged, with no echo and no newline
    // translation.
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
    // The count is relative: with 3 reads so far, drop_at_read(2) sets 5, so the second ++read
    // from now closes the connection.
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

void PrologixEmulator::set_late(int ms, int reads) {
    std::lock_guard lock(mutex_);
    late_ms_ = ms;
    late_reads_ = reads;
}

void PrologixEmulator::answer_next(std::string line) {
    std::lock_guard lock(mutex_);
    next_answers_.push_back(std::move(line));
}

void PrologixEmulator::set_flood(bool flood) {
    std::lock_guard lock(mutex_);
    flood_ = flood;
    // The first unasked lines are on the line before this returns, so that the next query
    // of the test finds them there whatever the serving thread is doing (it may be waiting
    // up to 20 ms in poll).
    if (flood_) send_due();
}

void PrologixEmulator::set_eoi_only(bool eoi_only) {
    std::lock_guard lock(mutex_);
    eoi_only_ = eoi_only;
}

void PrologixEmulator::silence_reads(int n) {
    std::lock_guard lock(mutex_);
    silent_reads_ = n;
}

std::vector<int> PrologixEmulator::clears() const {
    std::lock_guard lock(mutex_);
    return clears_;
}

bool PrologixEmulator::connected() const {
    std::lock_guard lock(mutex_);
    return client_fd_ >= 0;
}

void PrologixEmulator::serve() {
    // The deadline ends the thread even if the destructor never runs.
    const auto end = std::chrono::steady_clock::now() + lifetime_;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        int wait_ms = 20;
        {
            std::lock_guard lock(mutex_);
            if (flood_) wait_ms = 1;
            if (!late_.empty()) {
                const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     late_.front().first - std::chrono::steady_clock::now())
                                     .count();
                // A late answer due in 7 ms shortens the 20 ms wait to 7; an overdue one gives 0,
                // so poll returns at once.
                wait_ms = std::clamp<int>(static_cast<int>(due), 0, wait_ms);
            }
        }
        // Before a client connects this polls the listening socket; with neither descriptor, poll
        // watches nothing and simply sleeps for wait_ms.
        const int fd = client_fd_ >= 0 ? client_fd_ : listen_fd_;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, fd >= 0 ? 1 : 0, wait_ms);
        if (ready > 0 && fd >= 0) {
            if (fd == listen_fd_) {
                const int client =
                    ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                std::lock_guard lock(mutex_);
                client_fd_ = client;
            } else {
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
        // Running after every poll lets late answers and the flood go out even when nothing
        // arrives.
        std::lock_guard lock(mutex_);
        send_due();
    }
}

void PrologixEmulator::send_due() {
    const auto now = std::chrono::steady_clock::now();
    while (!late_.empty() && late_.front().first <= now) {
        const std::string text = std::move(late_.front().second);
        late_.pop_front();
        reply(text);
    }
    // Each call offers 2048 lines of 4 bytes (8192 bytes); the non-blocking write takes what fits
    // and the rest is discarded.
    if (flood_ && client_fd_ >= 0) {
        // As much as the line takes now, a few kilobytes at a time.
        std::string lines;
        for (int k = 0; k < 2048; ++k) lines += "1.5\n";
        const ssize_t n = is_pty_ ? ::write(client_fd_, lines.data(), lines.size())
                                  : ::send(client_fd_, lines.data(), lines.size(), MSG_NOSIGNAL);
        (void)n;
    }
}

// Clearing the partial line, pending late answers and escape state means a new TCP client starts
// fresh; listen_fd_ stays open, so serve goes back to accepting.
void PrologixEmulator::drop() {
    if (client_fd_ >= 0) ::close(client_fd_);
    client_fd_ = -1;
    partial_.clear();
    late_.clear();
    escape_ = false;
}

void PrologixEmulator::process(std::string_view bytes) {
    received_.append(bytes);
    for (char c : bytes) {
        // A ++read handled earlier in this chunk may have dropped the connection, so the bytes
        // after it are ignored.
        if (client_fd_ < 0) return;  // dropped half-way
        if (escape_) {
            escape_ = false;
            partial_ += c;
            continue;
        }
        if (c == kEscape) {
            escape_ = true;
            // An escape at the start of a line makes the line data, so an escaped '+' is sent to
            // the bus and not taken as a command.
            if (partial_.empty()) partial_command_ = false;
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (!partial_.empty()) line(partial_, partial_command_);
            partial_.clear();
            continue;
        }
        // A line counts as a command only if its first unescaped byte is '+'; line then also
        // requires the "++" prefix.
        if (partial_.empty()) partial_command_ = c == '+';
        partial_ += c;
    }
}

void PrologixEmulator::line(const std::string& text, bool command) {
    // The bus address is the select code times 100 plus the adapter's address, so after "++addr
    // 22" the value is select code × 100 + 22.
    const std::int32_t address = kHpibSelectCode * 100 + address_;
    if (!command || text.rfind("++", 0) != 0) {
        bus_.HpibOutputs(handle_, address, text, static_cast<std::int32_t>(text.size()));
        return;
    }
    if (text.rfind("++addr ", 0) == 0) {
        address_ = static_cast<int>(text_value(text.substr(7)));
        addressed_ = true;
    } else if (text == "++ifc") {
        bus_.HpibReset(handle_, kHpibSelectCode);
    } else if (text == "++clr") {
        clears_.push_back(addressed_ ? address_ : -1);
        bus_.HpibClear(handle_, address);
    } else if (text.rfind("++eot_enable ", 0) == 0) {
        eot_enable_ = text_value(text.substr(13)) != 0;
    } else if (text.rfind("++eot_char ", 0) == 0) {
        // The number after the command is the character code, so "++eot_char 10" sets the
        // character with code 10.
        eot_char_ = static_cast<char>(static_cast<int>(text_value(text.substr(11))));
    } else if (text == "++read" || text.rfind("++read ", 0) == 0) {
        ++reads_;
        // Reads are counted before any answer, so dropped and silenced reads still show in
        // reads().
        if (reads_ == drop_at_) {
            drop();
            return;
        }
        if (silent_) return;
        if (silent_reads_ > 0) {
            --silent_reads_;
            return;
        }
        std::string answer;
        // One-time answers come first, then the fixed answer, and only then the instrument's value
        // from the bus.
        if (!next_answers_.empty()) {
            answer = std::move(next_answers_.front());
            next_answers_.pop_front();
        } else if (answer_) {
            answer = *answer_;
        } else {
            float value = 0;
            // All the digits of the float, so the number read back is the same float.
            if (bus_.HpibEnter(handle_, address, value) != 0) return;
            answer = number_text(static_cast<double>(value));
        }
        // EOI comes with the last byte; the adapter then adds its end character.
        if (!eoi_only_) answer += "\r\n";
        if (eot_enable_) answer += eot_char_;
        // late_reads_ of -1 delays every read, and a positive count runs down: after set_late(200,
        // 2) two answers leave 200 ms late and the third goes at once.
        const bool late = late_ms_ > 0 && late_reads_ != 0;
        if (late && late_reads_ > 0) --late_reads_;
        if (late) {
            late_.emplace_back(
                std::chrono::steady_clock::now() + std::chrono::milliseconds(late_ms_), answer);
            return;
        }
        reply(answer);
    }
}

// Makes up to 100 attempts, waiting up to 20 ms for write space after each blocked one, so a
// stalled client holds the thread about 2 s at most; a hard error abandons the rest of the text.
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
