// What the fuzz targets share: a property that fails stops the run at once with a message
// (libFuzzer keeps the input that did it as a crash), and the run-time errors a reader may
// raise.
//
// A target is one file tests/fuzz/<name>.cpp that defines LLVMFuzzerTestOneInput; the build
// makes lumo_fuzz_<name> of it, and its seed corpus lives in tests/fuzz/corpus/<name>/.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "files/run_error.h"
#include "workspace/workspace.h"

namespace lumo::fuzz {

[[noreturn]] inline void fail(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what.c_str());
    std::abort();
}

// The run-time error must be one of `documented`: any other number is a fault of the reader.
inline void check_documented(const RunError& e, std::initializer_list<int> documented,
                             const char* file, int line) {
    for (const int n : documented)
        if (e.number == n) return;
    fail(file, line,
         "undocumented run-time error " + std::to_string(e.number) + ": " + e.description);
}

// Whether `b` is `a` as far as the text of a 32-bit float carries it: 7 significant digits
// (the text lies within 5E-07 of the value) read back to the nearest float (within 6E-08 of
// the text), with the float's smallest step below its normal range.
//
// A float's text does not always read back to the same float: where a float's step is wider
// than the step of the seventh digit (just below 1E-03, 1E-06, 1E-09 ... and their
// neighbours), the nearest float to "9.765629E-04" prints as "9.765628E-04". Once read back,
// a value stays: its text then reads back to itself.
inline bool same_to_seven_digits(double a, double b) {
    return std::fabs(a - b) <= 5.7e-7 * std::fabs(a) + 1.5e-45;
}

// Workspace number `slot` (0 to 2) of the target, set back to its values at start. The
// workspaces are kept from one input to the next: allocating a fresh one for every input
// would spend most of the run mapping and clearing memory.
inline Workspace& fresh_workspace(int slot) {
    static const Workspace at_start;
    static Workspace kept[3];
    kept[slot] = at_start;
    return kept[slot];
}

}  // namespace lumo::fuzz

#define FUZZ_CHECK(condition, what)                                                      \
    do {                                                                                 \
        if (!(condition))                                                                \
            ::lumo::fuzz::fail(__FILE__, __LINE__, #condition ": " + std::string(what)); \
    } while (false)

#define FUZZ_DOCUMENTED(error, ...) \
    ::lumo::fuzz::check_documented((error), {__VA_ARGS__}, __FILE__, __LINE__)
