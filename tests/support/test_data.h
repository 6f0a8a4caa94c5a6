// The fixture files in tests/data.
#pragma once

#include <string>

namespace lumo::test {

// The path of a fixture file, by its name.
inline std::string data(const std::string& name) {
    return std::string(LUMO_TEST_DATA) + "/" + name;
}

}  // namespace lumo::test
