#include "energy/energy_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "files/number_text.h"
#include "platform/vector_code.h"

namespace lumo {

std::optional<std::pair<double, double>> energy_limits(double lon1, double lon2) {
    if (lon1 == 0 || lon2 == 0) return std::nullopt;
    double inf = checked_divide(kEnergiaPorNm, lon1);
    double sup = checked_divide(kEnergiaPorNm, lon2);
    if (inf > sup) std::swap(inf, sup);
    return std::pair{inf, sup};
}

LUMO_VECTOR_CLONES
bool photon_energies(double constant, double lon1, double span, double n, int first, int count,
                     float* out) {
    using vec::Doubles, vec::Floats, vec::kLanes;
    // The largest magnitude that still rounds to a finite float (the limit of to_float).
    constexpr double kFloatLimit = 0x1.ffffffp+127;
    const bool divide = n != 1;
    Doubles steps;
    for (int j = 0; j < kLanes; ++j) steps[j] = j;
    // A wavelength of 0 gives an infinite energy, and an energy beyond a float is infinite
    // once rounded to one: either leaves a NaN in the checks.
    Floats checks = {};
    int j = 0;
    for (; j + kLanes <= count; j += kLanes) {
        const Doubles index = static_cast<double>(first + j) + steps;  // exact: whole numbers
        Doubles along = index * span;
        if (divide) along = along / n;
        const Floats f = __builtin_convertvector(constant / (lon1 + along), Floats);
        checks += f * 0.0f;
        std::memcpy(out + j, &f, sizeof f);
    }
    bool ok = vec::all_zero(checks);
    for (; j < count; ++j) {
        double along = (first + j) * span;
        if (divide) along = along / n;
        const double lambda = lon1 + along;
        const double e = constant / (lambda != 0 ? lambda : 1.0);
        const bool fits = lambda != 0 && std::fabs(e) < kFloatLimit;
        ok = ok && fits;
        out[j] = static_cast<float>(fits ? e : 0.0);
    }
    return ok;
}

std::vector<float> point_energies(double lon1, double lon2, double n) {
    // Points 1..n: as many as the whole numbers from 1 to n.
    const int count = n >= 1 ? static_cast<int>(std::min(std::floor(n), 1e9)) : 0;
    std::vector<float> e(static_cast<std::size_t>(count));
    if (photon_energies(kEnergiaPorNm, lon1, lon2 - lon1, n, 0, count, e.data())) return e;
    for (int i = 1; i <= count; ++i) {
        const double lambda = lon1 + (i - 1) * (lon2 - lon1) / n;
        e[static_cast<std::size_t>(i - 1)] = to_float(checked_divide(kEnergiaPorNm, lambda));
    }
    return e;
}

void fill_energies(Workspace& ws) {
    const std::vector<float> e = point_energies(ws.Lon1, ws.Lon2, ws.Num_Puntos);
    // Index check first: a count beyond the table changes nothing.
    if (!e.empty()) (void)ws.Energia(static_cast<int>(e.size()));
    int i = 1;
    for (float v : e) ws.Energia(i++) = v;
}

}  // namespace lumo
