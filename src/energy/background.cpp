/*
 * Gives each background form its parameter count and dialog name. It also estimates the
 * refinement's starting parameters from the rest at the low- and high-energy ends of the points.
 */
#include "energy/background.h"

#include <algorithm>
#include <numeric>

namespace lumo {

std::size_t background_parameters(Background b) {
    switch (b) {
        case Background::Constant:
            return 1;
        case Background::Linear:
        case Background::Exponential:
            return 2;
        case Background::None:
            break;
    }
    return 0;
}

std::string background_name(Background b) {
    switch (b) {
        case Background::Constant:
            return "Fondo constante";
        case Background::Linear:
            return "Fondo lineal";
        case Background::Exponential:
            return "Fondo exponencial";
        case Background::None:
            break;
    }
    return "Sin fondo";
}

std::vector<double> background_start(Background b, const std::vector<double>& energies,
                                     const std::vector<double>& rest) {
    // Only points with both an energy and a rest value count; extra entries in the longer vector
    // are ignored.
    const std::size_t n = std::min(energies.size(), rest.size());
    if (b == Background::None) return {};
    // With no points the result is still a full parameter vector of zeros.
    if (n == 0) return std::vector<double>(background_parameters(b), 0.0);
    // The points in order of energy, whichever way the window holds them.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t i, std::size_t j) { return energies[i] < energies[j]; });
    // Each end averages a tenth of the points, at least one: 25 points give 2, 5 give 1, and a
    // single point is both ends.
    const std::size_t m = std::max<std::size_t>(1, n / 10);
    double e1 = 0, y1 = 0, e2 = 0, y2 = 0;
    for (std::size_t k = 0; k < m; ++k) {
        e1 += energies[order[k]] / static_cast<double>(m);
        y1 += rest[order[k]] / static_cast<double>(m);
        e2 += energies[order[n - 1 - k]] / static_cast<double>(m);
        y2 += rest[order[n - 1 - k]] / static_cast<double>(m);
    }
    const double mean = (y1 + y2) / 2;
    switch (b) {
        case Background::Constant:
            return {mean};
        case Background::Linear: {
            // When the end energies are equal the result is a flat line at y1.
            const double slope = e2 > e1 ? (y2 - y1) / (e2 - e1) : 0.0;
            return {y1 - slope * e1, slope};
        }
        case Background::Exponential: {
            if (y1 > 0 && y2 > 0 && e2 > e1) {
                // With c = ln(y1/y2)/(e2-e1), the curve b exp(-c e) passes through both ends, and
                // b = y1 exp(c e1).
                const double c = std::log(y1 / y2) / (e2 - e1);
                return {y1 * std::exp(c * e1), c};
            }
            // With an end at or below zero, or equal end energies, no exponential fits; the result
            // is the mean with no decay.
            return {mean, 0.0};
        }
        case Background::None:
            break;
    }
    return {};
}

}  // namespace lumo
