// The processor's vector units, for the few loops over whole spectra whose speed a user
// waits for (normalising, the points' energies, the absorption coefficient).
//
// Such a loop is written once with the compiler's vector types below (eight lanes at a time,
// the same IEEE operations in each lane as the plain loop would do) and marked
// LUMO_VECTOR_CLONES: the compiler then builds it for AVX-512, for AVX2 and for the baseline
// x86-64, and the loader picks the widest that the processor has. Every build gives the same
// bits, lane by lane, since no operation is fused or reordered: the project compiles with
// -ffp-contract=off, so a multiply and an add never become one fused step on the processors
// that have one.
//
// A vector type never crosses a function's boundary here (as a parameter or a result), so the
// clones keep the same calling convention.
//
// Whether every value of a loop is usable is gathered by arithmetic, not by comparisons (which
// some of the vector units turn into one lane at a time): `checks += v * 0` stays 0 in every
// lane while each v is finite and becomes NaN for good at the first infinity or NaN. Rounded
// to a float first, a value beyond the largest float is an infinity too: the check of to_float.
#pragma once

#if defined(__x86_64__) && defined(__linux__)
#define LUMO_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define LUMO_VECTOR_CLONES
#endif

namespace lumo::vec {

inline constexpr int kLanes = 8;
using Floats = float __attribute__((vector_size(kLanes * sizeof(float))));
using Doubles = double __attribute__((vector_size(kLanes * sizeof(double))));

// Whether every lane of a check gathered as above is still 0: no value was infinite or NaN.
template <class Vector>
inline bool all_zero(const Vector& checks) {
    bool zero = true;
    for (int j = 0; j < kLanes; ++j) zero = zero && checks[j] == 0;
    return zero;
}

}  // namespace lumo::vec
