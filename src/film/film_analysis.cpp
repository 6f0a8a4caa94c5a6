#include "film/film_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "files/number_text.h"
#include "film/cauchy.h"
#include "film/envelopes.h"
#include "film/swanepoel.h"

namespace lumo {

namespace {

const char* const kPocosPuntos =
    "El espectro tiene muy pocos puntos para el método de las envolventes (al menos 50).";
const char* const kSustrato = "El índice del sustrato debe ser un número entre 1 y 4.";
const char* const kNoTransmitancia = "El espectro no es una transmitancia: pasa de 1 (hasta ";
const char* const kNoTransmitancia2 =
    "). Medir en modo doble o normalizar con un espectro de referencia (menú \"Gráfica\").";
const char* const kPocosExtremos =
    "Se necesitan al menos 4 extremos de interferencia (máximos y mínimos) para el método de "
    "las envolventes; hay ";
const char* const kSinIndice =
    "Las envolventes no dan un índice de la capa mayor que el del sustrato en al menos 3 "
    "extremos: el método supone una capa de índice mayor que el del sustrato, transparente en "
    "parte del rango.";
const char* const kSinOrden =
    "No se ha podido fijar el orden de los extremos: comprobar que no falta ni sobra ninguno.";

std::vector<double> running_mean(const std::vector<double>& t, int w) {
    const std::size_t n = t.size(), half = static_cast<std::size_t>(std::max(w, 1) / 2);
    std::vector<double> sums(n + 1, 0), out(n);
    for (std::size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + t[i];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = i >= half ? i - half : 0, b = std::min(n, i + half + 1);
        out[i] = (sums[b] - sums[a]) / static_cast<double>(b - a);
    }
    return out;
}

// The orders of the rows: m0 for the first, then a half (or a whole across a missing fringe)
// per row. m0 is chosen as step 4 of the header says, over the rows in `judged` weighed by the
// σ of their n1.
bool assign_orders(std::vector<FilmExtremumRow>& rows, double d1,
                   const std::vector<std::size_t>& judged, const std::vector<double>& sigma_n1) {
    std::vector<double> step(rows.size(), 0);
    for (std::size_t k = 1; k < rows.size(); ++k)
        step[k] = step[k - 1] + (rows[k].extremum.kind == rows[k - 1].extremum.kind ? 1.0 : 0.5);
    // The first row with an index gives the start.
    std::size_t first = rows.size();
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k].n1) {
            first = k;
            break;
        }
    if (first == rows.size()) return false;
    const double start = 2 * *rows[first].n1 * d1 / rows[first].extremum.lambda_nm - step[first];
    const double half = rows[0].extremum.kind == ExtremumKind::Maximum ? 0.0 : 0.5;
    const double base = std::round(start - half) + half;
    const int reach = std::max(3, static_cast<int>(0.25 * base));
    double best = HUGE_VAL, best_m0 = 0;
    for (int off = -reach; off <= reach; ++off) {
        const double m0 = base + off;
        if (m0 < 0.5) continue;
        double sw = 0, swd = 0;
        std::vector<std::pair<double, double>> dw;  // d, weight
        for (std::size_t k : judged) {
            const double n1 = *rows[k].n1;
            const double d = (m0 + step[k]) * rows[k].extremum.lambda_nm / (2 * n1);
            const double sd = d * sigma_n1[k] / n1;
            const double w = 1 / (sd * sd);
            dw.emplace_back(d, w);
            sw += w;
            swd += w * d;
        }
        const double mean = swd / sw;
        double chi = 0;
        for (const auto& [d, w] : dw) chi += w * (d - mean) * (d - mean);
        if (chi < best) {
            best = chi;
            best_m0 = m0;
        }
    }
    if (!(best_m0 > 0)) return false;
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k].order = best_m0 + step[k];
    return true;
}

}  // namespace

FilmResult analyse_film(const FilmInput& input) {
    FilmResult r;
    const std::size_t n = std::min(input.lambda_nm.size(), input.t.size());
    if (n < 50) {
        r.refusal = kPocosPuntos;
        return r;
    }
    const double s = input.substrate;
    if (!(s >= 1 && s <= 4)) {
        r.refusal = kSustrato;
        return r;
    }
    const std::vector<double> lambda(input.lambda_nm.begin(),
                                     input.lambda_nm.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<double> t(input.t.begin(), input.t.begin() + static_cast<std::ptrdiff_t>(n));

    // 1. The extremes.
    const ExtremaSearch search = find_fringe_extrema(lambda, t);
    r.noise = search.noise;
    // A spectrum whose smoothed curve passes 1 is no transmittance (a single-mode scan, an
    // intensity): nothing of the method would mean anything.
    {
        const std::vector<double> level = running_mean(t, std::max(search.window, 5));
        const double top = *std::max_element(level.begin(), level.end());
        if (top > 1.05) {
            r.refusal = kNoTransmitancia + plain_text(top, 3) + kNoTransmitancia2;
            return r;
        }
    }
    std::vector<FringeExtremum> extrema =
        by_decreasing_wavelength(input.extrema.empty() ? search.extrema : input.extrema);
    if (extrema.size() < 4) {
        r.refusal = kPocosExtremos + std::to_string(extrema.size()) + ".";
        return r;
    }

    // 2. The envelopes and n1 at each extreme.
    std::vector<double> u(n);
    for (std::size_t i = 0; i < n; ++i) u[i] = 1 / lambda[i];
    const std::vector<double> smooth = running_mean(t, std::max(search.window, 3));
    std::vector<double> uk;
    for (const FringeExtremum& e : extrema) uk.push_back(1 / e.lambda_nm);
    const FringePhase phase(uk, fringe_phase_labels(extrema), input.c_term);
    std::vector<double> sigma_n1(extrema.size(), 0);
    int with_index = 0;
    for (std::size_t k = 0; k < extrema.size(); ++k) {
        FilmExtremumRow row;
        row.extremum = extrema[k];
        const LocalEnvelopes env = local_envelopes(u, t, smooth, uk[k], phase);
        if (env.valid) {
            row.tmax = env.tmax;
            row.tmin = env.tmin;
            row.n1 = index_from_envelopes(env.tmax, env.tmin, s);
            if (row.n1 && !(*row.n1 > s)) row.n1.reset();
            if (row.n1) {
                ++with_index;
                row.x = x_from_max_envelope(*row.n1, env.tmax, s);
                double tmax = env.tmax, sigma_tmax = env.sigma_tmax;
                // Where the film is transparent its maxima touch the bare substrate's T_s, and
                // the paper takes n from T_m alone with T_M = T_s: exact, where the fitted
                // T_M only adds its noise.
                if (*row.x >= kFilmTransparentX) {
                    tmax = substrate_transmittance(s);
                    sigma_tmax = 0;
                    row.n1 = index_from_envelopes(tmax, env.tmin, s);
                }
                // σ of n1 from those of the envelopes, by finite differences.
                const double h = 1e-6;
                const auto dn = [&](double dmax, double dmin) {
                    const auto v = index_from_envelopes(tmax + dmax, env.tmin + dmin, s);
                    return v ? (*v - *row.n1) / h : 0.0;
                };
                sigma_n1[k] = std::hypot(dn(h, 0) * sigma_tmax, dn(0, h) * env.sigma_tmin);
                sigma_n1[k] = std::max(sigma_n1[k], 1e-7 * *row.n1);
            }
        }
        r.rows.push_back(row);
    }
    if (with_index < 3 || !phase.valid()) {
        r.refusal = kSinIndice;
        return r;
    }

    // 3. The first thickness: the median over neighbouring pairs.
    std::vector<double> d1;
    for (std::size_t k = 1; k < r.rows.size(); ++k) {
        const FilmExtremumRow &a = r.rows[k - 1], &b = r.rows[k];
        if (!a.n1 || !b.n1) continue;
        const double orders = a.extremum.kind == b.extremum.kind ? 1.0 : 0.5;
        const auto d =
            thickness_from_pair(a.extremum.lambda_nm, *a.n1, b.extremum.lambda_nm, *b.n1, orders);
        if (d && *d > 0) d1.push_back(*d);
    }
    if (d1.empty()) {
        r.refusal = kSinOrden;
        return r;
    }
    std::nth_element(d1.begin(), d1.begin() + static_cast<std::ptrdiff_t>(d1.size() / 2), d1.end());
    r.first_thickness_nm = d1[d1.size() / 2];

    // 4. The orders, judged by the extremes where the film is (nearly) transparent, which also
    // give d (5): all of those with an index when fewer than 3 are.
    std::vector<std::size_t> counting;
    for (std::size_t k = 0; k < r.rows.size(); ++k)
        if (r.rows[k].n1 && r.rows[k].x && *r.rows[k].x >= kFilmMinimumX) counting.push_back(k);
    if (counting.size() < 3) {
        counting.clear();
        for (std::size_t k = 0; k < r.rows.size(); ++k)
            if (r.rows[k].n1) counting.push_back(k);
    }
    if (!assign_orders(r.rows, r.first_thickness_nm, counting, sigma_n1)) {
        r.refusal = kSinOrden;
        return r;
    }

    // 5. d.
    for (FilmExtremumRow& row : r.rows)
        if (row.n1) row.d_nm = row.order * row.extremum.lambda_nm / (2 * *row.n1);
    std::vector<bool> in(r.rows.size(), false);
    for (std::size_t k : counting) in[k] = true;
    double mean = 0, sigma = 0;
    for (int pass = 0; pass < 3; ++pass) {
        double sw = 0, swd = 0;
        int used = 0;
        for (std::size_t k : counting) {
            if (!in[k]) continue;
            const double sd = *r.rows[k].d_nm * sigma_n1[k] / *r.rows[k].n1;
            const double w = 1 / (sd * sd);
            sw += w;
            swd += w * *r.rows[k].d_nm;
            ++used;
        }
        if (used == 0 || !(sw > 0)) break;
        mean = swd / sw;
        double chi = 0;
        for (std::size_t k : counting) {
            if (!in[k]) continue;
            const double sd = *r.rows[k].d_nm * sigma_n1[k] / *r.rows[k].n1;
            chi += std::pow((*r.rows[k].d_nm - mean) / sd, 2);
        }
        const double chi_red = used > 1 ? chi / (used - 1) : 1;
        const double scale = std::sqrt(std::max(1.0, chi_red));
        // Each point of the spectrum serves the envelope fits of two neighbouring extremes
        // (their periods overlap by half), so the d of neighbours share their noise: the sum
        // of the weights counts every point twice.
        sigma = std::sqrt(2 / sw) * scale;
        for (std::size_t k : counting) {
            const double sd = *r.rows[k].d_nm * sigma_n1[k] / *r.rows[k].n1;
            in[k] = std::fabs(*r.rows[k].d_nm - mean) < 3 * sd * scale;
        }
    }
    r.thickness_nm = mean;
    r.thickness_sigma_nm = sigma;
    // A first order off by one moves d by λ / (2 n), a large part of a thin film: far from the
    // first thickness, the orders cannot be trusted.
    const bool far = std::fabs(mean - r.first_thickness_nm) > 0.3 * r.first_thickness_nm;
    if (!(mean > 0) || !std::isfinite(mean) || !std::isfinite(sigma) || far) {
        r.refusal = kSinOrden;
        return r;
    }

    // 6. n2 and the Cauchy fit over the extremes that count.
    std::vector<double> fit_lambda, fit_index;
    for (std::size_t k = 0; k < r.rows.size(); ++k) {
        FilmExtremumRow& row = r.rows[k];
        row.n2 = row.order * row.extremum.lambda_nm / (2 * mean);
        row.counts = in[k];
        if (!row.counts) continue;
        ++r.counted;
        fit_lambda.push_back(row.extremum.lambda_nm);
        fit_index.push_back(row.n2);
    }
    const int terms = input.c_term && fit_lambda.size() >= 4 ? 3 : 2;
    const std::optional<CauchyFit> cauchy = fit_cauchy(fit_lambda, fit_index, terms);
    if (!cauchy) {
        r.refusal = kSinOrden;
        return r;
    }
    r.cauchy = cauchy->coefficients;
    r.cauchy_covariance = cauchy->covariance;
    const double scale = sigma / mean;  // n2 ∝ 1/d: every coefficient shares it
    for (std::size_t j = 0; j < r.cauchy.size(); ++j)
        for (std::size_t l = 0; l < r.cauchy.size(); ++l)
            r.cauchy_covariance[j][l] += r.cauchy[j] * r.cauchy[l] * scale * scale;
    for (std::size_t j = 0; j < r.cauchy.size(); ++j)
        r.cauchy_sigma.push_back(std::sqrt(r.cauchy_covariance[j][j]));

    // 7. The envelopes between the extremes, n and α at every point.
    std::vector<double> eu, emax, emin;
    for (const FilmExtremumRow& row : r.rows)  // by decreasing λ: increasing 1/λ
        if (row.tmax > 0) {
            eu.push_back(1 / row.extremum.lambda_nm);
            emax.push_back(row.tmax);
            emin.push_back(row.tmin);
        }
    const MonotoneCubic upper(eu, emax), lower(eu, emin);
    const double d_cm = mean * 1e-7;
    r.envelope_max.resize(n);
    r.envelope_min.resize(n);
    r.alpha_cm.resize(n);
    r.index.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double ni = cauchy_index(r.cauchy, lambda[i]);
        r.index[i] = ni;
        if (!eu.empty() && u[i] >= eu.front() && u[i] <= eu.back()) {
            r.envelope_max[i] = upper(u[i]);
            r.envelope_min[i] = lower(u[i]);
        }
        const double phi = 4 * std::numbers::pi * ni * mean / lambda[i];
        const auto x = x_from_transmittance(ni, s, t[i], phi);
        if (x && *x > 0) {
            const double a = -std::log(*x) / d_cm;
            if (std::isfinite(a)) r.alpha_cm[i] = a;
        }
    }
    return r;
}

std::string film_thickness_text(const FilmResult& r) {
    return "d = " + value_sigma_text(r.thickness_nm / 1000, r.thickness_sigma_nm / 1000) + " µm (" +
           std::to_string(r.counted) + " extremos)";
}

std::string film_cauchy_text(const FilmResult& r) {
    if (r.cauchy.size() < 2) return "";
    std::string text = r.cauchy.size() > 2 ? "n(λ) = A + B/λ² + C/λ⁴: " : "n(λ) = A + B/λ²: ";
    text += "A = " + value_sigma_text(r.cauchy[0], r.cauchy_sigma[0]);
    text += ", B = " + value_sigma_text(r.cauchy[1], r.cauchy_sigma[1]) + " nm²";
    if (r.cauchy.size() > 2)
        text += ", C = " + value_sigma_text(r.cauchy[2], r.cauchy_sigma[2]) + " nm⁴";
    return text;
}

}  // namespace lumo
