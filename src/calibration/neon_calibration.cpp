/*
 * Calibrates the monochromator against a neon lamp scan. calibrate_neon fits overlapping groups of
 * found lines and sets aside over-wide fits and blended tabulated lines. It then picks the offset
 * most lines agree on and pairs fitted lines with tabulated ones. After that it alternates
 * fit_calibration and re-pairing until the pairs stop changing, and drops outliers one at a time.
 * fit_calibration solves the normal equations on readings centred and scaled to [-1, 1] with a
 * local Gauss-Jordan inverse, then converts the coefficients and their σ to powers of the reading
 * itself.
 */
#include "calibration/neon_calibration.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calibration/neon_lines.h"
#include "files/number_text.h"

namespace lumo {

namespace {

constexpr double kMaxOffsetNm = 10;        // how far a drive may be off for the matching
constexpr double kFirstToleranceNm = 0.1;  // a pair under the first offset
constexpr double kMinToleranceNm = 0.05;
constexpr double kGroupWidths = 2.5;  // a line's window, in full widths either side
// Compared against this many times the median fitted width: with a median of 0.2 nm, tabulated
// lines closer than 0.5 nm are both set aside.
constexpr double kBlendWidths = 2.5;  // tabulated lines closer than this blend
constexpr double kOutlierSigmas = 5;
// A pair is dropped only when its residual exceeds both 5 σ of the remaining pairs and this floor.
constexpr double kOutlierFloorNm = 0.01;

// The nearest usable tabulated line to `nm`, and its distance.
std::pair<double, double> nearest(const std::vector<double>& table, double nm) {
    // An empty table gives {0, infinity}, so every tolerance test on the distance fails.
    double best = 0, distance = std::numeric_limits<double>::infinity();
    for (double t : table)
        if (std::fabs(t - nm) < distance) {
            distance = std::fabs(t - nm);
            best = t;
        }
    return {best, distance};
}

// Pairs each fitted line with the nearest tabulated one within `tolerance` of its predicted
// true wavelength; a line of either kind claimed twice keeps the closer pair. In the order of
// the readings.
template <class Predict>
std::vector<CalibrationLine> pair_lines(const std::vector<FittedLine>& fitted,
                                        const std::vector<double>& table, Predict predict,
                                        double tolerance) {
    struct Claim {
        std::size_t line;
        double true_nm, distance;
    };
    std::vector<Claim> claims;
    for (std::size_t k = 0; k < fitted.size(); ++k) {
        // The distance is measured from the predicted true wavelength, but the pair below stores
        // the fitted reading itself.
        const auto [t, d] = nearest(table, predict(fitted[k].nm));
        if (d <= tolerance) claims.push_back({k, t, d});
    }
    // Sorting by distance lets the greedy pass below give a contested tabulated line to its
    // closest claim.
    std::sort(claims.begin(), claims.end(),
              [](const Claim& a, const Claim& b) { return a.distance < b.distance; });
    std::vector<CalibrationLine> pairs;
    std::vector<bool> used(fitted.size(), false);
    for (const Claim& c : claims) {
        if (used[c.line]) continue;
        bool taken = false;
        // Exact equality is enough because every true_nm is copied from the same table.
        for (const auto& p : pairs) taken = taken || p.true_nm == c.true_nm;
        if (taken) continue;
        used[c.line] = true;
        // residual_nm stays 0 here; fit_calibration fills it in.
        pairs.push_back({fitted[c.line].nm, fitted[c.line].sigma_nm, c.true_nm, 0});
    }
    // Sorting by reading gives every round the same order, which same_pairs relies on to compare
    // element by element.
    std::sort(pairs.begin(), pairs.end(), [](const CalibrationLine& a, const CalibrationLine& b) {
        return a.read_nm < b.read_nm;
    });
    return pairs;
}

bool same_pairs(const std::vector<CalibrationLine>& a, const std::vector<CalibrationLine>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].read_nm != b[k].read_nm || a[k].true_nm != b[k].true_nm) return false;
    return true;
}

// Taken by value so the caller's widths stay unsorted; an empty list gives 0, and {1, 3, 2, 4}
// gives (2 + 3) / 2 = 2.5.
double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Solves the symmetric p x p system by Gauss-Jordan with partial pivoting and gives the
// inverse; nothing when it is singular.
std::optional<std::vector<std::vector<double>>> inverse(std::vector<std::vector<double>> m) {
    const std::size_t p = m.size();
    std::vector<std::vector<double>> inv(p, std::vector<double>(p, 0.0));
    for (std::size_t i = 0; i < p; ++i) inv[i][i] = 1;
    // The pivot threshold is relative to the largest entry, so the test does not depend on the
    // units of the sums.
    double scale = 0;
    for (const auto& row : m)
        for (double v : row) scale = std::max(scale, std::fabs(v));
    for (std::size_t col = 0; col < p; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < p; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
        // The negated test also rejects a NaN pivot, and an all-zero matrix (scale 0) fails it as
        // well.
        if (!(std::fabs(m[pivot][col]) > 1e-12 * scale)) return std::nullopt;
        // Rows are swapped in both matrices so that inv keeps receiving the same row operations as
        // m, ending as m⁻¹.
        std::swap(m[pivot], m[col]);
        std::swap(inv[pivot], inv[col]);
        const double d = m[col][col];
        for (std::size_t c = 0; c < p; ++c) {
            m[col][c] /= d;
            inv[col][c] /= d;
        }
        for (std::size_t r = 0; r < p; ++r) {
            if (r == col) continue;
            const double f = m[r][col];
            for (std::size_t c = 0; c < p; ++c) {
                m[r][c] -= f * m[col][c];
                inv[r][c] -= f * inv[col][c];
            }
        }
    }
    return inv;
}

// A number with `digits` significant digits, in the program's bare form ("3.1E-05", ".0012").
std::string significant(double v, int digits) {
    if (v == 0 || !std::isfinite(v)) return bare_text(v == 0 ? 0.0 : v);
    // Example with v = 0.0012345 and 2 digits: e = -3, unit = 1e-4, round(12.345) = 12, giving
    // 0.0012.
    const double e = std::floor(std::log10(std::fabs(v)));
    const double unit = std::pow(10.0, e - (digits - 1));
    return bare_text(static_cast<float>(std::round(v / unit) * unit));
}

}  // namespace

double WavelengthCalibration::apply(double read_nm) const {
    double v = 0;
    // Horner's rule from the highest coefficient down; an empty c gives 0.
    for (std::size_t k = c.size(); k-- > 0;) v = v * read_nm + c[k];
    return v;
}

std::optional<WavelengthCalibration> fit_calibration(const std::vector<CalibrationLine>& pairs,
                                                     int degree) {
    const std::size_t p = static_cast<std::size_t>(degree) + 1;
    const std::size_t n = pairs.size();
    // Requiring n > p keeps n - p positive for the variance: at least 3 pairs for a line and 4 for
    // a quadratic.
    if (degree < 1 || degree > 2 || n <= p) return std::nullopt;
    double mean = 0;
    for (const auto& l : pairs) mean += l.read_nm / static_cast<double>(n);
    double spread = 0;
    // The largest distance from the mean, so every u lies in [-1, 1].
    for (const auto& l : pairs) spread = std::max(spread, std::fabs(l.read_nm - mean));
    // All readings equal (spread 0) leaves the coefficients undetermined.
    if (!(spread > 0) || !std::isfinite(mean)) return std::nullopt;
    // On u = (x - mean) / spread, within [-1, 1].
    std::vector<std::vector<double>> m(p, std::vector<double>(p, 0.0));
    std::vector<double> b(p, 0.0);
    // Builds the normal equations: m[i][j] = Σ u^(i+j) and b[i] = Σ u^i λ_true.
    for (const auto& l : pairs) {
        const double u = (l.read_nm - mean) / spread;
        double pi = 1;
        for (std::size_t i = 0; i < p; ++i, pi *= u) {
            double pj = 1;
            for (std::size_t j = 0; j < p; ++j, pj *= u) m[i][j] += pi * pj;
            b[i] += pi * l.true_nm;
        }
    }
    const auto inv = inverse(m);
    if (!inv) return std::nullopt;
    std::vector<double> a(p, 0.0);
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < p; ++j) a[i] += (*inv)[i][j] * b[j];
    double rss = 0;
    for (const auto& l : pairs) {
        const double u = (l.read_nm - mean) / spread;
        double v = 0;
        // The residuals are taken on the scaled polynomial, before the conversion to x.
        for (std::size_t k = p; k-- > 0;) v = v * u + a[k];
        rss += (l.true_nm - v) * (l.true_nm - v);
    }
    const double variance = rss / static_cast<double>(n - p);
    // c = T a, from the powers of u = (x - mean) / spread to those of x.
    const double s = 1 / spread, q = mean / spread;
    std::vector<std::vector<double>> t(p, std::vector<double>(p, 0.0));
    if (p == 2) {
        t = {{1, -q}, {0, s}};
    } else {
        t = {{1, -q, q * q}, {0, s, -2 * q * s}, {0, 0, s * s}};
    }
    WavelengthCalibration out;
    out.c.assign(p, 0.0);
    out.sigma_c.assign(p, 0.0);
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < p; ++j) out.c[i] += t[i][j] * a[j];
    for (std::size_t i = 0; i < p; ++i) {
        double v = 0;
        for (std::size_t j = 0; j < p; ++j)
            for (std::size_t k = 0; k < p; ++k) v += t[i][j] * (*inv)[j][k] * t[i][k];
        // The clamp keeps a rounding-negative variance from producing a NaN.
        out.sigma_c[i] = std::sqrt(std::max(0.0, variance * v));
    }
    out.sigma_nm = std::sqrt(variance);
    out.lines = pairs;
    // Residuals are recomputed with the converted polynomial, so they are what apply gives on a
    // reading.
    for (auto& l : out.lines) l.residual_nm = l.true_nm - out.apply(l.read_nm);
    for (double v : out.c)
        if (!std::isfinite(v)) return std::nullopt;
    return out;
}

NeonCalibration calibrate_neon(const SpectrumPoints& s, const std::string& fecha) {
    NeonCalibration out;
    // Uses find_lines' default threshold of 10 times the noise.
    const std::vector<FoundLine> found = find_lines(s);
    // Neighbouring lines whose windows overlap are fitted together.
    for (std::size_t a = 0; a < found.size();) {
        std::size_t b = a;
        auto window = line_window(s, found[a], found[b], kGroupWidths);
        while (b + 1 < found.size()) {
            const auto next = line_window(s, found[b + 1], found[b + 1], kGroupWidths);
            if (next.first > window.second) break;
            ++b;
            window = line_window(s, found[a], found[b], kGroupWidths);
        }
        const std::vector<FoundLine> group(found.begin() + static_cast<std::ptrdiff_t>(a),
                                           found.begin() + static_cast<std::ptrdiff_t>(b + 1));
        const LinesFit fit = fit_lines(s, group, LineShape::Gaussian, Background::Constant,
                                       window.first, window.second);
        // Only converged fits with known errors count. A centre that moved more than 1 nm outside
        // its window is discarded.
        if (fit.converged && fit.determined)
            for (const FittedLine& l : fit.lines)
                if (l.nm >= s.nm[static_cast<std::size_t>(window.first)] - 1 &&
                    l.nm <= s.nm[static_cast<std::size_t>(window.second)] + 1)
                    out.fitted.push_back(l);
        a = b + 1;
    }
    // Returns a copy of out carrying the reason, with the fitted lines found so far.
    const auto refuse = [&out](const std::string& why) {
        out.refusal = why;
        return out;
    };
    if (out.fitted.size() < 3)
        return refuse("En el espectro se han encontrado" +
                      number_text(static_cast<int>(out.fitted.size())) +
                      " líneas; para calibrar hacen falta al menos 3 líneas del neón. ¿Es un "
                      "barrido de la lámpara de neón?");

    std::vector<double> widths;
    for (const FittedLine& f : out.fitted) widths.push_back(f.fwhm_nm);
    const double width = median_of(widths);
    std::vector<FittedLine> usable;
    for (const FittedLine& f : out.fitted)
        if (f.fwhm_nm <= 2 * width) usable.push_back(f);
    std::vector<double> table;
    const std::vector<double>& all = neon_lines_nm();
    for (std::size_t k = 0; k < all.size(); ++k) {
        const bool before = k > 0 && all[k] - all[k - 1] < kBlendWidths * width;
        const bool after = k + 1 < all.size() && all[k + 1] - all[k] < kBlendWidths * width;
        if (!before && !after) table.push_back(all[k]);
    }

    // The offset most lines agree on.
    std::size_t best_count = 0;
    double best_sum = 0, best_offset = 0;
    // Each usable and tabulated line within 10 nm of each other proposes an offset d. It scores
    // the number of usable lines that, shifted by d, fall within 0.1 nm of a tabulated line.
    for (const FittedLine& f : usable)
        for (double t : table) {
            const double d = t - f.nm;
            if (std::fabs(d) > kMaxOffsetNm) continue;
            std::size_t count = 0;
            double sum = 0;
            for (const FittedLine& g : usable) {
                const double dist = nearest(table, g.nm + d).second;
                if (dist <= kFirstToleranceNm) {
                    ++count;
                    sum += dist;
                }
            }
            // Starting at count 0 and sum 0, an offset that matches nothing never replaces the
            // initial one.
            if (count > best_count || (count == best_count && sum < best_sum)) {
                best_count = count;
                best_sum = sum;
                best_offset = d;
            }
        }
    if (best_count < 3)
        return refuse("Solo" + number_text(static_cast<int>(best_count)) +
                      " de las líneas encontradas coinciden con líneas tabuladas del neón; "
                      "para calibrar hacen falta al menos 3.");

    std::vector<CalibrationLine> pairs = pair_lines(
        usable, table, [best_offset](double x) { return x + best_offset; }, kFirstToleranceNm);
    std::optional<WavelengthCalibration> fit;
    // At most 10 rounds. Each round re-pairs with the latest linear fit, using a tolerance of 4 σ
    // but never below 0.05 nm. A re-pairing with fewer than 3 pairs is not taken.
    for (int round = 0; round < 10; ++round) {
        fit = fit_calibration(pairs, 1);
        if (!fit) break;
        const double tolerance = std::max(kMinToleranceNm, 4 * fit->sigma_nm);
        const WavelengthCalibration model = *fit;
        auto next = pair_lines(
            usable, table, [&model](double x) { return model.apply(x); }, tolerance);
        if (same_pairs(next, pairs) || next.size() < 3) break;
        pairs = std::move(next);
    }
    // One outlier at a time, while more than 3 pairs remain.
    while (fit && pairs.size() > 3) {
        // fit->lines is a copy of pairs in the same order, so worst indexes both.
        std::size_t worst = 0;
        for (std::size_t k = 1; k < fit->lines.size(); ++k)
            if (std::fabs(fit->lines[k].residual_nm) > std::fabs(fit->lines[worst].residual_nm))
                worst = k;
        std::vector<CalibrationLine> others = pairs;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(worst));
        const auto rest = fit_calibration(others, 1);
        if (!rest) break;
        const double r = std::fabs(fit->lines[worst].residual_nm);
        // Example: a residual of 0.03 nm against σ = 0.004 nm for the rest gives a threshold of
        // max(0.02, 0.01) = 0.02, so the pair is dropped.
        if (!(r > std::max(kOutlierSigmas * rest->sigma_nm, kOutlierFloorNm))) break;
        pairs = std::move(others);
        fit = rest;
    }
    if (!fit)
        return refuse(
            "Las líneas encontradas no determinan una calibración: hacen falta al "
            "menos 3 líneas del neón en longitudes de onda distintas.");
    fit->fecha = fecha;
    out.linear = fit;
    // The quadratic is fitted on the same pairs as the final linear one.
    if (pairs.size() >= 5) {
        out.quadratic = fit_calibration(pairs, 2);
        if (out.quadratic) {
            out.quadratic->fecha = fecha;
            const WavelengthCalibration& q = *out.quadratic;
            double lo = pairs.front().read_nm, hi = lo;
            for (const auto& l : pairs) {
                lo = std::min(lo, l.read_nm);
                hi = std::max(hi, l.read_nm);
            }
            const double half = (hi - lo) / 2;
            // Significant (3 σ) and large enough to matter over the lines' range (1 pm).
            out.curved = q.sigma_c[2] > 0 && std::fabs(q.c[2]) > 3 * q.sigma_c[2] &&
                         std::fabs(q.c[2]) * half * half > 1e-3;
        }
    }
    return out;
}

std::string calibration_formula(const WavelengthCalibration& c, const std::string& lambda,
                                const std::string& sigma) {
    std::string t =
        lambda + " = " + plain_text(c.c[0], 5) + " + " + plain_text(c.c[1], 7) + "·" + lambda;
    if (c.quadratic()) {
        const std::string c2 = significant(c.c[2], 4);
        // A negative c2's text starts with its minus sign, which substr(1) removes so that " - "
        // takes its place.
        t += (c.c[2] < 0 ? " - " + c2.substr(1) : " + " + c2) + "·" + lambda + "²";
    }
    t += ", " + sigma + " = " + significant(c.sigma_nm, 2) + " nm," +
         number_text(static_cast<int>(c.lines.size())) + " líneas";
    return t;
}

}  // namespace lumo
