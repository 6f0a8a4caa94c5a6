#include "acquisition/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string label_for_name(const std::string& label) {
    std::string out;
    for (const char c : label) {
        const bool keep =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (keep)
            out += c;
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? "apartado" : out;
}

}  // namespace

// Forces the file to the disk on a thread of its own when asked, so that no tick
// waits for the disk. Requests that come while it is busy are served by one more
// fdatasync.
class ScanJournal::Flusher {
  public:
    explicit Flusher(int fd) : fd_(fd), thread_([this] { run(); }) {}
    ~Flusher() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Flusher(const Flusher&) = delete;
    Flusher& operator=(const Flusher&) = delete;

    void request() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_ = true;
        }
        wake_.notify_one();
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stop_; });
            if (stop_) return;  // the owner forces the file to the disk itself
            pending_ = false;
            lock.unlock();
            ::fdatasync(fd_);
            lock.lock();
        }
    }

    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

std::string journal_folder(const Environment& env) {
    const auto variable = [&env](const char* n) -> const char* { return env ? env(n) : nullptr; };
    std::filesystem::path base;
    if (const char* state = variable("XDG_STATE_HOME"); state && *state) {
        base = state;
    } else {
        const char* home = variable("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "state";
    }
    return (base / "lumo").string();
}

ScanJournal::ScanJournal(std::string folder, WriteFunction write)
    : folder_(std::move(folder)), write_(std::move(write)) {
    if (!write_)
        write_ = [](int fd, const char* data, std::size_t size) { return ::write(fd, data, size); };
}

ScanJournal::~ScanJournal() { close_file(true); }

std::string ScanJournal::path() const {
    return enabled() ? folder_ + "/" + kJournalFileName : std::string();
}

void ScanJournal::fail(int error_number) {
    failure_ = standard_description(error_number) + " (" + folder_ + ")";
    close_file(false);
}

void ScanJournal::close_file(bool to_disk) {
    flusher_.reset();
    if (fd_ < 0) return;
    if (to_disk) ::fdatasync(fd_);
    ::close(fd_);
    fd_ = -1;
}

bool ScanJournal::begin(const JournalHeader& header) {
    close_file(true);
    failure_.clear();
    sync_requests_ = 0;
    last_sync_.reset();
    completed_ = false;
    if (!enabled()) return true;
    if (start(header)) return true;
    // The new scan has no journal. The previous scan's is set aside under its own date, so
    // that a crash of this scan never offers those old points back as the latest scan; a
    // journal path that was no file at all (a folder, a pipe) is set aside the same way, and
    // then the journal may well start after all.
    if (!exists(path())) return false;
    try {
        set_aside(previous_label());
    } catch (const RunError&) {
        return false;  // failure() keeps the reason the new journal could not be written
    }
    failure_.clear();
    return start(header);
}

std::string ScanJournal::previous_label() const {
    try {
        const JournalHeader h = read_scan_journal(read_file(path())).header;
        return file_name_stamp(h.fecha, h.hora);
    } catch (const RunError&) {
        // Not a journal that can be read: named after the time it was last written.
        struct stat st {};
        std::tm t{};
        if (::lstat(path().c_str(), &st) != 0 || !::localtime_r(&st.st_mtime, &t))
            return "no valido";
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &t);
        return std::string("no valido ") + stamp;
    }
}

bool ScanJournal::start(const JournalHeader& header) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        fail(file_error_number(error.value()));
        return false;
    }
    try {
        // Beside the journal and renamed over it: the file always holds a whole header.
        file_io_detail::write_file_replacing(path(), journal_header_bytes(header), write_);
    } catch (const RunError& e) {
        fail(e.number);
        return false;
    }
    fd_ = ::open(path().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) {
        fail(file_error_number(errno));
        return false;
    }
    flusher_ = std::make_unique<Flusher>(fd_);
    return true;
}

void ScanJournal::append(const JournalPoint& point, double now_s) {
    if (fd_ < 0) return;
    const std::string line = journal_point_line(point);
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write_(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(file_error_number(n < 0 ? errno : EIO));
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!last_sync_ || now_s - *last_sync_ >= 1.0 || now_s < *last_sync_) {
        last_sync_ = now_s;
        ++sync_requests_;
        flusher_->request();
    }
}

void ScanJournal::finish(bool completed) {
    close_file(true);
    completed_ = completed;
}

void ScanJournal::discard() {
    close_file(false);
    completed_ = false;
    if (enabled()) ::unlink(path().c_str());
}

std::optional<std::string> ScanJournal::existing() const {
    if (!enabled() || !exists(path())) return std::nullopt;
    return read_file(path());
}

std::string ScanJournal::set_aside(const std::string& label) const {
    const std::string stem = folder_ + "/barrido-" + label_for_name(label);
    std::string target = stem + ".diario";
    for (int k = 2; exists(target); ++k) target = stem + "-" + bare_text(k) + ".diario";
    if (::rename(path().c_str(), target.c_str()) != 0) throw RunError(file_error_number(errno));
    return target;
}

}  // namespace lumo
