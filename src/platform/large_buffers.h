// Large work arrays reused instead of handed back to the system.
//
// The refinement of many peaks over a long spectrum works on a few arrays of megabytes each
// (the Jacobian, the solver's scratch copy of it, the matrices of the errors), made and freed
// on every call and on every solve of its active set. The C library serves blocks of that
// size with fresh pages from the system and returns them when they are freed, so each call
// paid some 3000 page faults (20 peaks × 5000 points), more than half of its time, for
// memory it had just given back. keep_large_buffers() has the allocator serve blocks of up
// to 64 MiB from its own heap and keep up to 256 MiB freed at the top of it: once a problem
// of a size has been solved, the next one of that size finds its arrays in pages already
// touched, and no iteration faults.
//
// The program calls it once at start (so does the benchmark that measures the refinement).
// The Python module does not: the allocator belongs to the interpreter that loads it.
#pragma once

namespace lumo {

void keep_large_buffers();

}  // namespace lumo
