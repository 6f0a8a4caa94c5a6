// Comparison spectra from disk ("Comparar con espectros en disco"): the point count, the
// range and the intensities of a spectrum file, read by the spectrum file's own reader, with
// its refusals (a count above 5000, negative or not whole; 0 stands for 500 points; a file
// that ends before its intensities). The information texts are not needed.
#pragma once

#include <string>
#include <vector>

#include "files/run_error.h"

namespace lumo {

struct ComparisonSpectrum {
    double num_puntos = 0;        // 0 already taken as 500
    double lon1 = 0, lon2 = 0;    // nm
    std::vector<float> values;    // intensities, point 1 first
    std::vector<float> energies;  // eV of each point, 1239.8 / (lon1 + (i - 1) (lon2 - lon1) / N)
};

// Reads the file's bytes and computes the energies of its points. RunError on any failure
// (the reader's error, 11 for a point at 0 nm, 6 for an energy beyond a 32-bit float).
ComparisonSpectrum parse_comparison_file(std::string bytes);

}  // namespace lumo
