/*
 * Reads a comparison spectrum through the spectrum file reader and adds the photon energies of its
 * points.
 */
#include "energy/comparison_file.h"

#include <utility>

#include "energy/energy_scale.h"
#include "files/asc_file.h"

namespace lumo {

ComparisonSpectrum parse_comparison_file(std::string bytes) {
    SpectrumFileRead read = parse_spectrum_file(std::move(bytes));
    if (read.error) {
        RunError e = *read.error;
        e.line = read.error_line;  // where reading stopped
        throw e;
    }
    ComparisonSpectrum c;
    c.num_puntos = *read.num_puntos;
    c.lon1 = *read.lon1;
    c.lon2 = *read.lon2;
    c.values = std::move(read.points);
    // Throws a RunError for a point at 0 nm or for an energy beyond a float.
    c.energies = point_energies(c.lon1, c.lon2, c.num_puntos);
    return c;
}

}  // namespace lumo
