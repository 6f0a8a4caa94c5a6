#include "sample/thickness.h"

#include <cmath>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

float thickness_from_maxima(const EntryArray& lon, int count, double indice) {
    if (count < 2) throw RunError(11, kPocosMaximos);
    if (indice == 0) throw RunError(11, kIndiceCero);
    if (indice < 0) throw RunError(5, kIndiceNegativo);
    double spacing_sum = 0;
    for (int i = 2; i <= count; ++i)
        spacing_sum += static_cast<double>(lon(i)) - static_cast<double>(lon(i - 1));
    const double spacing = std::fabs(spacing_sum / (count - 1));
    if (spacing == 0) throw RunError(11, kEspaciadoCero);
    double sum = 0;
    for (int i = 1; i <= count; ++i) sum += lon(i);
    const double mean = sum / count;
    // Wavelengths are 32-bit floats and at most 100 of them, so the sums and the square
    // stay finite in a double; only the quotient can leave the range (a tiny spacing).
    return to_float(checked_divide(mean * mean, 1000 * spacing * 2 * indice));
}

std::string thickness_text(float grosor) {
    std::string t = number_text(grosor);
    if (t.size() <= 5) return t;
    if (t.find('E') != std::string::npos) return t;
    const auto point = t.find('.');
    const auto whole_digits_end = point == std::string::npos ? t.size() : point;
    if (whole_digits_end > 6) return t;
    t.resize(6);
    return t;
}

std::string thickness_message(float grosor) {
    return "Grosor de la muestra: " + thickness_text(grosor) + " micras";
}

}  // namespace lumo
