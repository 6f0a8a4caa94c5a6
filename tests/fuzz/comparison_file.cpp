// Fuzz target: the comparison spectra of the energy window ("Comparar con espectros en
// disco", parse_comparison_file), fed any bytes.
//
// Properties:
//   - only documented run-time errors come out: the spectrum reader's (6, 9, 13, 62) and the
//     energy scale's (11 for a point at 0 nm, 6 for an energy beyond a float);
//   - a comparison spectrum that is read has as many energies as values, every one finite,
//     so nothing that is not a number can reach the canvas.
#include "energy/comparison_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    try {
        const ComparisonSpectrum c =
            parse_comparison_file(std::string(reinterpret_cast<const char*>(data), size));
        FUZZ_CHECK(c.values.size() == static_cast<std::size_t>(c.num_puntos),
                   "values read: " + std::to_string(c.values.size()));
        FUZZ_CHECK(c.energies.size() == c.values.size(),
                   "energies: " + std::to_string(c.energies.size()));
        for (std::size_t i = 0; i < c.values.size(); ++i)
            FUZZ_CHECK(std::isfinite(c.values[i]) && std::isfinite(c.energies[i]),
                       "point " + std::to_string(i + 1) + " is not finite");
    } catch (const RunError& e) {
        FUZZ_DOCUMENTED(e, 6, 9, 11, 13, 62);
    }
    return 0;
}
