/*
 * Evaluates the envelope-method formulas and turns any non-finite result or undefined step into an
 * empty optional. film_coefficients feeds film_transmittance and x_from_transmittance, and
 * x_from_max_envelope is the latter at φ = 0.
 */
#include "film/swanepoel.h"

#include <cmath>

namespace lumo {

namespace {

std::optional<double> finite(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

FilmCoefficients film_coefficients(double n, double s) {
    const double n2 = n * n, s2 = s * s;
    return {16 * n2 * s, (n + 1) * (n + 1) * (n + 1) * (n + s2), 2 * (n2 - 1) * (n2 - s2),
            (n - 1) * (n - 1) * (n - 1) * (n - s2)};
}

std::optional<double> film_transmittance(double n, double s, double x, double phi) {
    const FilmCoefficients k = film_coefficients(n, s);
    const double denominator = k.B - k.C * x * std::cos(phi) + k.D * x * x;
    // Only an exact zero is caught here; a tiny denominator that makes the quotient overflow is
    // caught by finite.
    if (denominator == 0) return std::nullopt;
    return finite(k.A * x / denominator);
}

double substrate_transmittance(double s) { return 2 * s / (s * s + 1); }

std::optional<double> substrate_index(double ts) {
    // The negated test also turns away a NaN ts.
    if (!(ts > 0 && ts <= 1)) return std::nullopt;
    return finite(1 / ts + std::sqrt(1 / (ts * ts) - 1));
}

std::optional<double> index_from_envelopes(double tmax, double tmin, double s) {
    if (!(tmax > 0 && tmin > 0)) return std::nullopt;
    const double big_n = 2 * s * (tmax - tmin) / (tmax * tmin) + (s * s + 1) / 2;
    const double inner = big_n * big_n - s * s;
    if (!(inner >= 0)) return std::nullopt;
    const double n2 = big_n + std::sqrt(inner);
    if (!(n2 > 0)) return std::nullopt;
    return finite(std::sqrt(n2));
}

std::optional<double> x_from_transmittance(double n, double s, double t, double phi) {
    if (!(t > 0)) return std::nullopt;
    const FilmCoefficients k = film_coefficients(n, s);
    // p and q are the quadratic's coefficients, q x² - p x + B t = 0.
    const double p = k.A + k.C * t * std::cos(phi);
    const double q = k.D * t;
    // With D = 0 (n = 1 or n = s²) the equation is linear: x = B t / p.
    if (q == 0) {
        if (p == 0) return std::nullopt;
        return finite(k.B * t / p);
    }
    const double disc = p * p - 4 * q * k.B * t;
    if (!(disc >= 0)) return std::nullopt;
    // The smaller root, written so that it does not cancel when q is small:
    // (p - √disc) / (2 q) = 2 B t / (p + √disc).
    const double root = std::sqrt(disc);
    if (p + root == 0) return std::nullopt;
    return finite(2 * k.B * t / (p + root));
}

std::optional<double> x_from_max_envelope(double n, double tmax, double s) {
    return x_from_transmittance(n, s, tmax, 0);
}

std::optional<double> thickness_from_pair(double lambda1, double n1, double lambda2, double n2,
                                          double orders) {
    // For example λ1 = 600, n1 = 2, λ2 = 500, n2 = 2 and orders 1: the denominator is 2 (1200 -
    // 1000) = 400, so d = 600 · 500 / 400 = 750.
    const double denominator = 2 * (lambda1 * n2 - lambda2 * n1);
    if (denominator == 0) return std::nullopt;
    return finite(orders * lambda1 * lambda2 / denominator);
}

}  // namespace lumo
