// Reading and replacing whole files, with the run-time error numbers that the laboratory's
// users know from the old program:
//   52 empty name (or a name holding a NUL), 53 file not found (its folder exists),
//   76 path not found (the folder does not exist, or a part of it is not a folder),
//   64 bad file name (a name too long for the system),
//   75 access denied, or the name is a folder, 61 disk full, 57 any other I/O error.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace lumo {

// The whole file as bytes.
std::string read_file(const std::string& path);

// Writes bytes to path, replacing any existing file. The bytes go to a temporary file beside
// the target (same folder), which is flushed to disk and then renamed over the target: the old
// file stays whole until the new one is complete. A replaced file keeps its permission bits.
// On any failure the temporary file is removed, the target is left as it was, and a RunError
// is raised.
void write_file_replacing(const std::string& path, const std::string& bytes);

namespace file_io_detail {
// The system's write(2), or a stand-in for tests (a disk that fills up half-way): same
// contract, returns the bytes written or -1 with errno set.
using WriteFunction = std::function<ssize_t(int fd, const char* data, std::size_t size)>;
void write_file_replacing(const std::string& path, const std::string& bytes,
                          const WriteFunction& write_some);
}  // namespace file_io_detail

}  // namespace lumo
