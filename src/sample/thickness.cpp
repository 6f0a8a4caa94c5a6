/*
 * Computes a film's thickness from the marked maxima in two ways and formats the results. The
 * first uses the laboratory formula (thickness_from_maxima, shown through thickness_text). The
 * second is a weighted fit over the fringe orders (thickness_from_orders, shown through
 * order_thickness_text). thickness_message puts the two lines together.
 */
#include "sample/thickness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

float thickness_from_maxima(const EntryArray& lon, int count, double indice) {
    // The checks run in this order, so a run with too few maxima reports that before any problem
    // with the index.
    if (count < 2) throw RunError(11, kPocosMaximos);
    if (indice == 0) throw RunError(11, kIndiceCero);
    if (indice < 0) throw RunError(5, kIndiceNegativo);
    double spacing_sum = 0;
    // The differences telescope to lon(count) - lon(1). For example, 600, 500, 400 nm gives -200,
    // so the spacing is 100; the mean is 500; with index 2 the result is 250000 / 400000 = 0.625
    // µm.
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
    // A text with an exponent is never cut, since cutting it could drop the exponent.
    if (t.find('E') != std::string::npos) return t;
    const auto point = t.find('.');
    const auto whole_digits_end = point == std::string::npos ? t.size() : point;
    // With no point, every character counts as a whole digit, so " 1234567" (end 8 > 6) is
    // returned uncut.
    if (whole_digits_end > 6) return t;
    t.resize(6);
    return t;
}

std::string thickness_message(float grosor) {
    return "Grosor de la muestra: " + thickness_text(grosor) + " micras";
}

std::optional<OrderThickness> thickness_from_orders(const EntryArray& lon, int count, double indice,
                                                    double dispersion_nm2) {
    if (count < 3 || !(indice > 0) || !std::isfinite(dispersion_nm2)) return std::nullopt;
    std::vector<double> lambda;
    for (int i = 1; i <= count; ++i) lambda.push_back(lon(i));
    // Sorting fixes the order k by wavelength. After sorting, the front check covers every
    // wavelength and adjacent_find catches any duplicate.
    std::sort(lambda.begin(), lambda.end());
    if (!(lambda.front() > 0)) return std::nullopt;
    if (std::adjacent_find(lambda.begin(), lambda.end()) != lambda.end()) return std::nullopt;
    // Weighted least squares of f = n(λ) / λ on the order k, about the weighted means.
    const std::size_t m = lambda.size();
    std::vector<double> f(m), w(m);
    for (std::size_t k = 0; k < m; ++k) {
        // f = n / λ falls as λ rises, so with ascending λ the slope b is negative; only |b| is
        // used below.
        const double u = 1 / lambda[k];
        const double n = indice + dispersion_nm2 * u * u;
        const double group = indice + 3 * dispersion_nm2 * u * u;  // n + 2 B / λ²
        if (!(n > 0) || !(group > 0)) return std::nullopt;
        f[k] = n * u;
        const double slope = group * u * u;  // |df/dλ|
        // The weight is 1 / |df/dλ|², so an equal error in λ counts less where f moves fast, at
        // short wavelengths.
        w[k] = 1 / (slope * slope);
    }
    double sw = 0, k_mean = 0, f_mean = 0;
    for (std::size_t k = 0; k < m; ++k) {
        sw += w[k];
        k_mean += w[k] * static_cast<double>(k);
        f_mean += w[k] * f[k];
    }
    k_mean /= sw;
    f_mean /= sw;
    double sxx = 0, sxy = 0;
    for (std::size_t k = 0; k < m; ++k) {
        const double dx = static_cast<double>(k) - k_mean;
        sxx += w[k] * dx * dx;
        sxy += w[k] * dx * (f[k] - f_mean);
    }
    const double b = sxy / sxx;
    double ssr = 0;
    for (std::size_t k = 0; k < m; ++k) {
        const double r = f[k] - (f_mean + b * (static_cast<double>(k) - k_mean));
        ssr += w[k] * r * r;
    }
    // m ≥ 3 leaves at least one degree of freedom. Positive weights and distinct k keep sxx above
    // 0.
    const double sigma_b = std::sqrt(ssr / (static_cast<double>(m) - 2) / sxx);
    OrderThickness t;
    // f is in 1/nm, so 1 / (2|b|) is in nm; the error follows from d = 1 / (2|b|), where |dd/db| =
    // d / |b|.
    t.grosor_um = 1 / (2 * std::fabs(b)) / 1000;  // nm -> um
    t.sigma_um = t.grosor_um * sigma_b / std::fabs(b);
    t.maxima = count;
    // A slope of 0 gives an infinite thickness, so it is rejected here instead of being returned.
    if (!std::isfinite(t.grosor_um) || !std::isfinite(t.sigma_um)) return std::nullopt;
    return t;
}

std::string order_thickness_text(const OrderThickness& t, bool dispersion) {
    // Two significant digits of sigma; four decimals when the maxima lie exactly on a line.
    int decimals = 4;
    if (t.sigma_um > 0)
        decimals = std::clamp(1 - static_cast<int>(std::floor(std::log10(t.sigma_um))), 0, 9);
    return "Grosor por órdenes de interferencia: " + plain_text(t.grosor_um, decimals) + " ± " +
           plain_text(t.sigma_um, decimals) + " µm (" + bare_text(t.maxima) + " máximos" +
           (dispersion ? ", n = A + B/λ²)" : ")");
}

std::string thickness_message(float grosor, const std::optional<OrderThickness>& orders,
                              bool dispersion) {
    std::string text = thickness_message(grosor);
    if (orders) text += "\n" + order_thickness_text(*orders, dispersion);
    return text;
}

}  // namespace lumo
