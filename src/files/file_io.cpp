#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "files/run_error.h"

namespace lumo {

namespace {

// The run-time error for a failed system call. ENOENT is refined by the callers, which know
// whether the folder exists.
int error_number(int err) {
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
            if (fd_ >= 0) return;
            if (errno != EEXIST) break;
        }
        const int err = errno;
        path_.clear();
        throw RunError(err == EEXIST ? 75 : error_number(err));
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
    std::string path_;
    int fd_ = -1;
};

}  // namespace

std::string read_file(const std::string& path) {
    if (bad_name(path)) throw RunError(52);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        const int err = errno;
        if (err == ENOENT) throw RunError(is_folder(folder_of(path)) ? 53 : 76);
        throw RunError(error_number(err));
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) throw RunError(error_number(errno));
    if (S_ISDIR(st.st_mode)) throw RunError(75);

    std::string bytes;
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw RunError(error_number(errno));
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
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
        throw RunError(err == ENOENT ? 76 : error_number(err));
    }
    if (!S_ISDIR(folder_st.st_mode)) throw RunError(76);

    TemporaryFile temp(folder);
    if (exists) (void)::fchmod(temp.fd(), target.st_mode & 07777);  // best effort

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write_some(temp.fd(), data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw RunError(error_number(errno));
        }
        if (n == 0) throw RunError(57);  // no progress: give up rather than loop
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // A file system that cannot sync (EINVAL, EROFS on some special ones) is no error.
    if (::fsync(temp.fd()) != 0 && errno != EINVAL && errno != EROFS) {
        throw RunError(error_number(errno));
    }
    if (const int err = temp.close(); err != 0) throw RunError(error_number(err));
    if (::rename(temp.path().c_str(), path.c_str()) != 0) {
        const int err = errno;
        throw RunError(err == ENOENT ? 76 : error_number(err));
    }
    temp.renamed();

    // Make the rename itself durable; a folder that cannot be synced is no error.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) (void)::fsync(dir.get());
}

}  // namespace file_io_detail

}  // namespace lumo
