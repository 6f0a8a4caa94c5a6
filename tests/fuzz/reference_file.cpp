// Fuzz target: the reference file reader of "Normalizar con..." > "Espectro en disco"
// (parse_reference_file), fed any bytes.
//
// Properties:
//   - only the spectrum reader's documented run-time errors come out (6, 9, 13, 62);
//   - a reference that is read has a whole count from 1 to 5000 and exactly that many
//     values, all finite, with a finite range.
#include "operations/reference_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    try {
        const ReferenceFile r =
            parse_reference_file(std::string(reinterpret_cast<const char*>(data), size));
        FUZZ_CHECK(
            r.num_puntos >= 1 && r.num_puntos <= 5000 && r.num_puntos == std::floor(r.num_puntos),
            "a count the tables cannot hold: " + std::to_string(r.num_puntos));
        FUZZ_CHECK(r.values.size() == static_cast<std::size_t>(r.num_puntos),
                   "values read: " + std::to_string(r.values.size()));
        FUZZ_CHECK(std::isfinite(r.lon1) && std::isfinite(r.lon2), "a range that is not finite");
        for (float v : r.values) FUZZ_CHECK(std::isfinite(v), "a value that is not finite");
    } catch (const RunError& e) {
        FUZZ_DOCUMENTED(e, 6, 9, 13, 62);
    }
    return 0;
}
