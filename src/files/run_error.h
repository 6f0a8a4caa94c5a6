// Run-time errors of the program.
//
// An operation that reads or writes a file, or does checked arithmetic, stops at its first
// run-time error by throwing a RunError. The handler of the user's event catches it at its
// boundary and shows it through its window's file error report (see file_errors.h).
// Numbers and descriptions are those the laboratory's users know from the old program:
//    5 invalid procedure call     6 overflow                 9 subscript out of range
//   11 division by zero          13 type mismatch           52 bad file name or number
//   53 file not found            55 file already open       57 device I/O error
//   61 disk full                 62 input past end of file  64 bad file name
//   70 permission denied         71 disk not ready          75 path/file access error
//   76 path not found
#pragma once

#include <exception>
#include <string>

namespace lumo {

// The description of a run-time error as a Spanish Windows gives it; numbers the program
// does not raise get the general "application-defined" description.
std::string standard_description(int number);

struct RunError : std::exception {
    int number;
    std::string description;
    // Where reading stopped, for an error met while reading a file: the file's path (empty for
    // any other error) and its line from 1 (0 when no line was reached, as for a file that
    // could not be opened). The file error report names them.
    std::string file;
    int line = 0;

    // With the error's standard description.
    explicit RunError(int number);
    RunError(int number, std::string description);

    const char* what() const noexcept override;
};

}  // namespace lumo
