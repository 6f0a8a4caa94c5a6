#include "energy/energy_scale.h"

#include <cstddef>

#include "files/number_text.h"

namespace lumo {

std::optional<std::pair<double, double>> energy_limits(double lon1, double lon2) {
    if (lon1 == 0 || lon2 == 0) return std::nullopt;
    double inf = checked_divide(kEnergiaPorNm, lon1);
    double sup = checked_divide(kEnergiaPorNm, lon2);
    if (inf > sup) std::swap(inf, sup);
    return std::pair{inf, sup};
}

std::vector<float> point_energies(double lon1, double lon2, double n) {
    std::vector<float> e;
    if (n > 0) e.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const double lambda = lon1 + (i - 1) * (lon2 - lon1) / n;
        e.push_back(to_float(checked_divide(kEnergiaPorNm, lambda)));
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
