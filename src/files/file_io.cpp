#include "files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

int file_error_number(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
            return 76;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EBUSY:
        case ETXTBSY:
            return 75;
        case ENOSPC:
        case EDQUOT:
            return 61;
        case ENAMETOOLONG:
            return 64;
        default:
            return 57;
    }
}

namespace {

bool bad_name(const std::string& path) {
    return path.empty() || path.find('\0') != std::string::npos;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// A temporary file in the target's folder, removed unless it was renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& folder) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folder + "/.lumo-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++) + ".tmp";
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                hold_lock();
                return;
            }
            if (errno != EEXIST) break;
        }
        const int err = errno;
        path_.clear();
        throw RunError(err == EEXIST ? 75 : file_error_number(err));
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Closes now, returning the error that a delayed write may only report here (0 if none).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return (result != 0 && errno != EINTR) ? errno : 0;
    }
    void renamed() { path_.clear(); }

  private:
    // The temporary stays locked while it is written, so that a save into the same folder
    // from another computer (whose process ids mean nothing here) sees it is in use. The lock
    // belongs to the open file and goes with it, also when the process is killed. A file
    // system without locks still takes the file.
    void hold_lock() {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        (void)::fcntl(fd_, F_OFD_SETLK, &lock);
    }

    std::string path_;
    int fd_ = -1;
};

// The error of a failed stat or open for reading.
RunError open_error(const std::string& path, int err) {
    if (err == ENOENT) return RunError(is_folder(folder_of(path)) ? 53 : 76);
    return RunError(file_error_number(err));
}

// The size as a reader is told it: "8 MB", "64 kB", "100 bytes".
std::string size_text(std::size_t bytes) {
    if (bytes % (std::size_t{1} << 20) == 0) return bare_text(bytes >> 20) + " MB";
    if (bytes % (std::size_t{1} << 10) == 0) return bare_text(bytes >> 10) + " kB";
    return bare_text(bytes) + " bytes";
}

RunError too_large(const FileKind& kind) {
    return RunError(7, std::string("Fichero demasiado grande: un fichero ") + kind.name +
                           " no pasa de " + size_text(kind.max_bytes));
}

// Only a regular file within the bound of its kind is read.
void check_readable(const struct stat& st, const FileKind& kind) {
    if (!S_ISREG(st.st_mode)) throw RunError(75);
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > kind.max_bytes)
        throw too_large(kind);
}

// ---- stale temporaries ------------------------------------------------------

// A decimal number as the program writes it (no sign, no leading zero, not empty), at most
// `max`.
std::optional<unsigned long long> canonical_number(std::string_view digits,
                                                   unsigned long long max) {
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    unsigned long long v = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto d = static_cast<unsigned long long>(c - '0');
        if (v > (max - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// The process id in the name of one of the program's temporaries, .lumo-<pid>-<n>.tmp.
std::optional<pid_t> temporary_owner(std::string_view name) {
    constexpr std::string_view kPrefix = ".lumo-", kSuffix = ".tmp";
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto pid = canonical_number(name.substr(0, dash), INT_MAX);
    if (!pid || *pid == 0 || !canonical_number(name.substr(dash + 1), ULLONG_MAX))
        return std::nullopt;
    return static_cast<pid_t>(*pid);
}

bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Whether some process holds the file locked, as a save in progress does. A file system
// that cannot tell leaves the decision to the process id.
bool locked(int folder_fd, const char* name) {
    const int fd = ::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;  // cannot look inside: keep it
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace

std::string read_file(const std::string& path, const FileKind& kind) {
    if (bad_name(path)) throw RunError(52);
    // Look before opening: opening a named pipe waits for a writer, and opening a device can
    // wait or act on the device.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw open_error(path, errno);
    check_readable(st, kind);

    // O_NONBLOCK in case the name was swapped for a pipe or a device since the look above.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) throw open_error(path, errno);
    if (::fstat(file.get(), &st) != 0) throw RunError(file_error_number(errno));
    check_readable(st, kind);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0) (void)::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);

    // The file may still grow while it is read (or be one whose size the system does not
    // know): no more than the bound is ever taken.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const std::size_t room = kind.max_bytes + 1 - bytes.size();
        const ssize_t n = ::read(file.get(), chunk, std::min(sizeof chunk, room));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw RunError(file_error_number(errno));
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > kind.max_bytes) throw too_large(kind);
    }
    return bytes;
}

int remove_stale_temporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const int folder_fd = ::dirfd(dir);
    const pid_t self = ::getpid();
    const uid_t user = ::geteuid();
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<pid_t> owner = temporary_owner(entry->d_name);
        if (!owner || *owner == self) continue;
        struct stat st {};
        if (::fstatat(folder_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != user) continue;
        if (process_exists(*owner) || locked(folder_fd, entry->d_name)) continue;
        if (::unlinkat(folder_fd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

void write_file_replacing(const std::string& path, const std::string& bytes) {
    file_io_detail::write_file_replacing(
        path, bytes,
        [](int fd, const char* data, std::size_t size) { return ::write(fd, data, size); });
}

namespace file_io_detail {

void write_file_replacing(const std::string& path, const std::string& bytes,
                          const WriteFunction& write_some) {
    if (bad_name(path)) throw RunError(52);

    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    // A folder cannot be replaced; neither should a device or a pipe be swapped for a file.
    if (exists && !S_ISREG(target.st_mode)) throw RunError(75);

    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.size() > NAME_MAX) throw RunError(64);

    const std::string folder = folder_of(path);
    struct stat folder_st {};
    if (::stat(folder.c_str(), &folder_st) != 0) {
        const int err = errno;
        throw RunError(err == ENOENT ? 76 : file_error_number(err));
    }
    if (!S_ISDIR(folder_st.st_mode)) throw RunError(76);

    remove_stale_temporaries(folder);
    TemporaryFile temp(folder);
    if (exists) (void)::fchmod(temp.fd(), target.st_mode & 07777);  // best effort

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write_some(temp.fd(), data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw RunError(file_error_number(errno));
        }
        if (n == 0) throw RunError(57);  // no progress: give up rather than loop
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // A file system that cannot sync (EINVAL, EROFS on some special ones) is no error.
    if (::fsync(temp.fd()) != 0 && errno != EINVAL && errno != EROFS) {
        throw RunError(file_error_number(errno));
    }
    if (const int err = temp.close(); err != 0) throw RunError(file_error_number(err));
    if (::rename(temp.path().c_str(), path.c_str()) != 0) {
        const int err = errno;
        throw RunError(err == ENOENT ? 76 : file_error_number(err));
    }
    temp.renamed();

    // Make the rename itself durable; a folder that cannot be synced is no error.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) (void)::fsync(dir.get());
}

}  // namespace file_io_detail

}  // namespace lumo
