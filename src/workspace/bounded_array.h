// A fixed-bound array indexed as the program's tables are (1..5000, 0..20,
// 1..100): an index outside the bounds raises the run-time error
// "subscript out of range" (9) instead of touching memory.
#pragma once

#include <array>
#include <cstddef>

#include "files/run_error.h"

namespace lumo {

template <class T, int Lo, int Hi>
class BoundedArray {
    static_assert(Hi >= Lo);

  public:
    static constexpr int lower = Lo;
    static constexpr int upper = Hi;

    T& operator()(int i) {
        check(i);
        return values_[static_cast<std::size_t>(i - Lo)];
    }
    const T& operator()(int i) const {
        check(i);
        return values_[static_cast<std::size_t>(i - Lo)];
    }
    void fill(const T& v) { values_.fill(v); }
    friend bool operator==(const BoundedArray&, const BoundedArray&) = default;

  private:
    static void check(int i) {
        if (i < Lo || i > Hi) throw RunError(9);
    }
    std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> values_{};
};

}  // namespace lumo
