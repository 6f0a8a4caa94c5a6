/*
 * Reads a reference spectrum through the spectrum file parser and keeps only its count, range and
 * values. A failed read becomes a thrown RunError, and a second function words the warning shown
 * when the counts differ.
 */
#include "operations/reference_file.h"

#include <utility>

#include "files/asc_file.h"
#include "files/number_text.h"

namespace lumo {

ReferenceFile parse_reference_file(std::string bytes) {
    SpectrumFileRead read = parse_spectrum_file(std::move(bytes));
    if (read.error) {
        RunError e = *read.error;
        // Copied so it can carry the line where reading stopped before it is thrown.
        e.line = read.error_line;  // where reading stopped
        throw e;
    }
    ReferenceFile ref;
    ref.num_puntos = *read.num_puntos;
    ref.lon1 = *read.lon1;
    // The end wavelength is narrowed to a float here; this raises RunError 6 when it is out of
    // range.
    ref.lon2 = to_float(*read.lon2);
    ref.values = std::move(read.points);
    return ref;
}

std::string reference_count_mismatch(double file_points, double num_puntos) {
    return "El número de puntos del fichero de referencia (" + bare_text(file_points) +
           ") no coincide con el del espectro (" + bare_text(num_puntos) + ")";
}

}  // namespace lumo
