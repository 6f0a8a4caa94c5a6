// Reading and replacing whole files, with the run-time error numbers that the laboratory's
// users know from the old program:
//   52 empty name (or a name holding a NUL), 53 file not found (its folder exists),
//   76 path not found (the folder does not exist, or a part of it is not a folder),
//   64 bad file name (a name too long for the system),
//   75 access denied, or the name is not a regular file (a folder, a named pipe, a device,
//      a socket), 61 disk full, 57 any other I/O error,
//    7 a file larger than any file of its kind can honestly be.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "files/run_error.h"

namespace lumo {

// A kind of file the program reads, with the most bytes that a file of that kind can need.
// The bounds lie far above any honest file, so that only a damaged or foreign file (or an
// endless one such as /dev/zero behind a link) meets them.
struct FileKind {
    const char* name;       // as in "un fichero <name>": "de datos"
    std::size_t max_bytes;  // larger files are refused before a byte is read
};

// Spectrum and register files: 5000 intensities with their fourteen texts take under 100 kB.
inline constexpr FileKind kDataFile{"de datos", std::size_t{8} << 20};
// The configuration file: three numbers.
inline constexpr FileKind kConfigurationFile{"de configuración", std::size_t{64} << 10};
// The password file: one hash line of at most 128 characters.
inline constexpr FileKind kPasswordFile{"de contraseña", std::size_t{4} << 10};

// The run-time error for a failed system call (an errno value): 76, 75, 61, 64 or 57 as
// listed above. ENOENT gives 76; a caller that knows the folder exists refines it to 53.
int file_error_number(int err);

// The whole file as bytes. Only a regular file (or a link to one) is read: anything else is
// refused with error 75 without waiting for it, so a named pipe with no writer or a terminal
// never blocks the program. A file above the bound of its kind is refused with error 7 before
// it is read, and so is one that grows beyond it while it is read.
std::string read_file(const std::string& path, const FileKind& kind = kDataFile);

// Runs `parse` on the bytes of the file at `path` (read_file); a RunError of the reading or of
// the parse leaves naming the file, so that the error report says which file and line.
template <class Parse>
auto parse_file(const std::string& path, Parse&& parse) {
    try {
        return parse(read_file(path));
    } catch (RunError& e) {
        if (e.file.empty()) e.file = path;
        throw;
    }
}

// Writes bytes to path, replacing any existing file. The bytes go to a temporary file beside
// the target (same folder, named .lumo-<process id>-<n>.tmp), which is flushed to disk and
// then renamed over the target: the old file stays whole until the new one is complete. A
// replaced file keeps its permission bits. On any failure the temporary file is removed, the
// target is left as it was, and a RunError is raised.
//
// A save that was killed between writing and renaming leaves its temporary behind; each save
// removes the ones in its folder whose process is gone (see remove_stale_temporaries).
void write_file_replacing(const std::string& path, const std::string& bytes);

// Removes, from `folder`, the temporary files that write_file_replacing of a Lumo process
// that no longer runs left behind: exactly the regular files named .lumo-<pid>-<n>.tmp
// (decimal numbers as the program writes them) that belong to this user, whose process does
// not exist, and that no process holds locked (a save in progress on another computer that
// shares the folder holds its temporary locked). Nothing else is touched; failures are
// ignored. Returns how many were removed.
int remove_stale_temporaries(const std::string& folder);

namespace file_io_detail {
// The system's write(2), or a stand-in for tests (a disk that fills up half-way): same
// contract, returns the bytes written or -1 with errno set.
using WriteFunction = std::function<ssize_t(int fd, const char* data, std::size_t size)>;
void write_file_replacing(const std::string& path, const std::string& bytes,
                          const WriteFunction& write_some);
}  // namespace file_io_detail

}  // namespace lumo
