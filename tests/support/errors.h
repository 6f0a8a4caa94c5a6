// The number of the run-time error that an action raises, 0 when it raises none.
#pragma once

#include "files/run_error.h"

namespace lumo::test {

int error_of(auto&& action) {
    try {
        action();
    } catch (const RunError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace lumo::test
