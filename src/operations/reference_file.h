// The reference spectrum of "Normalizar con..." > "Espectro en disco": a spectrum file (see
// files/asc_file.h) read for its point count, its range and its values; the information texts
// after the values play no part.
#pragma once

#include <string>
#include <vector>

namespace lumo {

struct ReferenceFile {
    double num_puntos = 0;      // as the file gives it (0 already taken as 500)
    double lon1 = 0;            // nm (Lon1_Ref)
    float lon2 = 0;             // nm, as a 32-bit float (Lon2_Ref)
    std::vector<float> values;  // points 1..num_puntos
};

// Reads the bytes of a reference file whole. A file that stops before its values end, a value
// that is not a number, a count that is not a whole number from 1 to 5000, or an end wavelength
// beyond a float raises the RunError of the spectrum reader (62, 13, 9, 6); nothing is
// returned then, so a failed read never reaches the spectrum on screen.
ReferenceFile parse_reference_file(std::string bytes);

// "El número de puntos del fichero de referencia (1000) no coincide con el del espectro (500)".
std::string reference_count_mismatch(double file_points, double num_puntos);

}  // namespace lumo
