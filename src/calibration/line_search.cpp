/*
 * Finds and fits spectral lines. spectrum_points pairs each value with its wavelength and energy;
 * noise_level gives a robust baseline and a per-point σ; find_lines keeps the local maxima that
 * stand out from that noise and estimates their widths from half-height crossings; line_window
 * turns two found lines into an index span; fit_lines refines peak models over that span with
 * refine_peaks and converts the fitted peaks back to nanometres. Each step takes what the one
 * before it returns.
 */
#include "calibration/line_search.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "energy/energy_scale.h"
#include "energy/peak_model.h"
#include "files/run_error.h"
#include "operations/own_range.h"

namespace lumo {

namespace {

// Works on a copy with nth_element; for an even count it averages the upper middle value with the
// largest one below it. {4,1,3,2}: m = 2, upper 3, lower 2, median 2.5. Empty gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    const std::size_t m = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
    const double upper = v[m];
    if (v.size() % 2 == 1) return upper;
    const double lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m));
    return (lower + upper) / 2;
}

// Where the values cross `level` going from the highest point i outwards (direction -1 or +1),
// as a fractional index; nothing when the spectrum ends first.
std::optional<double> crossing(const std::vector<double>& v, int i, int direction, double level) {
    const int n = static_cast<int>(v.size());
    for (int j = i + direction; j >= 0 && j < n; j += direction) {
        const std::size_t a = static_cast<std::size_t>(j - direction);
        const std::size_t b = static_cast<std::size_t>(j);
        if (v[b] < level) {
            // Linear interpolation between the last point at or above the level and the first one
            // below it: v[a] = 10, v[b] = 4, level 7 gives t = 0.5, half a step beyond a.
            const double t = (v[a] - level) / (v[a] - v[b]);
            return (j - direction) + direction * t;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<SpectrumPoints> spectrum_points(double lon1, double lon2,
                                              const std::vector<double>& values) {
    const double n = static_cast<double>(values.size());
    if (values.empty() || !std::isfinite(lon1) || !std::isfinite(lon2)) return std::nullopt;
    SpectrumPoints s;
    try {
        // A range point_energies cannot convert (it throws RunError) gives no points rather than
        // an error.
        for (float e : point_energies(lon1, lon2, n)) s.energies.push_back(e);
    } catch (const RunError&) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Point i lies at lon1 + i·(lon2 − lon1)/n, so the last point falls one step short of
        // lon2: 500 to 600 nm over 100 points puts point 99 at 599 nm.
        const double nm = lon1 + static_cast<double>(i) * (lon2 - lon1) / n;
        // A single non-positive wavelength or non-finite value rejects the whole spectrum.
        if (!(nm > 0) || !std::isfinite(values[i])) return std::nullopt;
        s.nm.push_back(nm);
    }
    s.values = values;
    return s;
}

std::optional<SpectrumPoints> spectrum_points(const Workspace& ws) {
    // A point count outside 1..kMaxPuntos gives nothing; Espectro is indexed from 1.
    if (!(ws.Num_Puntos >= 1 && ws.Num_Puntos <= kMaxPuntos)) return std::nullopt;
    std::vector<double> values;
    for (int i = 1; i <= static_cast<int>(ws.Num_Puntos); ++i) values.push_back(ws.Espectro(i));
    // The points' own range, also while a zoom shows part of it.
    const SpectrumRange own = spectrum_range(ws);
    return spectrum_points(own.lon1, own.lon2, values);
}

NoiseLevel noise_level(const std::vector<double>& values) {
    NoiseLevel out;
    out.baseline = median(values);
    // The baseline is the median of the values; fewer than three values leave sigma at its
    // default.
    if (values.size() < 3) return out;
    std::vector<double> d;
    for (std::size_t i = 1; i < values.size(); ++i) d.push_back(values[i] - values[i - 1]);
    const double centre = median(d);
    for (double& x : d) x = std::fabs(x - centre);
    // Differences of neighbours cancel a slowly varying background; 1.4826 × their median absolute
    // deviation estimates the σ of a difference, and dividing by √2 gives the σ of one point.
    out.sigma = 1.4826 * median(d) / std::numbers::sqrt2;
    return out;
}

std::vector<FoundLine> find_lines(const SpectrumPoints& s, double min_snr) {
    const std::vector<double>& v = s.values;
    const int n = static_cast<int>(v.size());
    std::vector<FoundLine> out;
    // Fewer than five points, or no value above the baseline, gives no lines.
    if (n < 5) return out;
    const NoiseLevel noise = noise_level(v);
    const double tallest = *std::max_element(v.begin(), v.end()) - noise.baseline;
    if (!(tallest > 0)) return out;
    // The threshold is the larger of min_snr·σ and 1 % of the tallest line: σ = 2 and min_snr = 5
    // give 10, a tallest line of 2000 gives 20, so 20 is used.
    const double floor = std::max(min_snr * noise.sigma, 0.01 * tallest);
    for (int i = 1; i + 1 < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // A strict rise on the left and a non-strict fall on the right, so a flat top counts once,
        // at its leftmost point.
        if (!(v[k] > v[k - 1] && v[k] >= v[k + 1])) continue;
        // The lowest point on each side before a higher one (or the end), and where it is.
        double left = v[k], right = v[k];
        int left_at = i, right_at = i;
        // Each walk stops at the first point higher than the peak; prominence is measured above
        // the higher of the two minima found.
        for (int j = i - 1; j >= 0 && v[static_cast<std::size_t>(j)] <= v[k]; --j)
            if (v[static_cast<std::size_t>(j)] < left) {
                left = v[static_cast<std::size_t>(j)];
                left_at = j;
            }
        for (int j = i + 1; j < n && v[static_cast<std::size_t>(j)] <= v[k]; ++j)
            if (v[static_cast<std::size_t>(j)] < right) {
                right = v[static_cast<std::size_t>(j)];
                right_at = j;
            }
        const double prominence = v[k] - std::max(left, right);
        if (!(prominence >= floor)) continue;
        // A line the end of the scan cuts before it falls to half its height (measured from
        // its deeper side) is no line to measure.
        const double half_height = (v[k] + std::min(left, right)) / 2;
        // Peak 100 with minima 10 and 60: half height is 55, so a right side that stops at the
        // last point while still at 60 is skipped.
        if ((left_at == 0 && left > half_height) || (right_at == n - 1 && right > half_height))
            continue;
        FoundLine line;
        line.index = i;
        line.nm = s.nm[k];
        line.height = prominence;
        const double half = v[k] - prominence / 2;
        const auto lo = crossing(v, i, -1, half);
        const auto hi = crossing(v, i, +1, half);
        // A line whose half-prominence level is not crossed on both sides is dropped.
        if (!lo || !hi) continue;
        const double step = std::fabs(s.nm[1] - s.nm[0]);
        // The width is the distance between the two crossings, in points, with at least one point,
        // times the wavelength step.
        line.fwhm_nm = std::max(*hi - *lo, 1.0) * step;
        out.push_back(line);
    }
    return out;
}

std::pair<int, int> line_window(const SpectrumPoints& s, const FoundLine& low,
                                const FoundLine& high, double widths) {
    const int n = static_cast<int>(s.size());
    const double step = n > 1 ? std::fabs(s.nm[1] - s.nm[0]) : 1;
    const auto reach = [&](const FoundLine& l) {
        // Reaches at least three points: widths 3, FWHM 0.5 nm and a step of 0.1 nm give 15
        // points.
        return std::max(3, static_cast<int>(std::ceil(widths * l.fwhm_nm / step)));
    };
    // The span runs from the lower-index line minus its reach to the higher-index line plus its
    // reach, clamped to the spectrum.
    const int first = std::max(0, std::min(low.index, high.index) - reach(low));
    const int last = std::min(n - 1, std::max(low.index, high.index) + reach(high));
    return {first, last};
}

LinesFit fit_lines(const SpectrumPoints& s, const std::vector<FoundLine>& lines, LineShape shape,
                   Background background, int first, int last) {
    LinesFit out;
    out.first = first;
    out.last = last;
    // No lines or a span outside the points returns with only first and last set.
    if (lines.empty() || first < 0 || last >= static_cast<int>(s.size()) || last < first)
        return out;
    RefineRequest r;
    r.pseudo_voigt = shape == LineShape::PseudoVoigt;
    r.lorentzian = false;
    r.gauss_divisor = 1;
    r.background = background;
    for (int i = first; i <= last; ++i) {
        r.energies.push_back(s.energies[static_cast<std::size_t>(i)]);
        r.values.push_back(s.values[static_cast<std::size_t>(i)]);
    }
    for (const FoundLine& l : lines) {
        const double e0 = kEnergiaPorNm / l.nm;
        // The half width is carried from nm to energy by dE = kEnergiaPorNm·dλ/λ², at the line's
        // wavelength.
        const double half = kEnergiaPorNm * (l.fwhm_nm / 2) / (l.nm * l.nm);
        Peak p;
        p.energia = e0;
        p.altura = l.height;
        // The energy window's Gaussian reaches half height at sqrt(ln 2) w.
        p.anchura = r.pseudo_voigt ? half : half / std::sqrt(std::numbers::ln2);
        p.eta = kEtaInicial;
        r.start.push_back(p);
    }
    // The starting background is fitted to what is left once the starting peaks are taken off the
    // values.
    std::vector<double> rest = r.values;
    const auto term = [&](double e, const Peak& p) {
        return r.pseudo_voigt ? pseudo_voigt_term(e, p.energia, p.altura, p.anchura, p.eta)
                              : peak_term(false, 1.0, e, p.energia, p.altura, p.anchura);
    };
    for (std::size_t i = 0; i < rest.size(); ++i)
        for (const Peak& p : r.start) rest[i] -= term(r.energies[i], p);
    r.background_start = background_start(background, r.energies, rest);
    // The fit needs more points in the span than it has parameters.
    if (r.energies.size() < refine_parameters(r) + 1) return out;
    out.result = refine_peaks(r);
    if (!out.result.converged) return out;
    const RefineResult& g = out.result;
    out.determined = !g.sigma.empty();
    for (std::size_t k = 0; k < g.peaks.size(); ++k) {
        const Peak& p = g.peaks[k];
        FittedLine f;
        // A peak at zero or negative energy ends the conversion, and the lines already converted
        // stay in out.lines.
        if (!(p.energia > 0)) return out;
        f.nm = kEnergiaPorNm / p.energia;
        const double half = r.pseudo_voigt ? std::fabs(p.anchura)
                                           : std::fabs(p.anchura) * std::sqrt(std::numbers::ln2);
        f.fwhm_nm = 2 * half * f.nm * f.nm / kEnergiaPorNm;
        f.height = p.altura;
        f.eta = r.pseudo_voigt ? p.eta : 0;
        if (out.determined) {
            // Each peak's σ entries start at per_peak × k: energy first, then height, and η three
            // places after the energy.
            const std::size_t j = g.per_peak * k;
            f.sigma_nm = kEnergiaPorNm * g.sigma[j] / (p.energia * p.energia);
            f.sigma_height = g.sigma[j + 1];
            if (r.pseudo_voigt) f.sigma_eta = g.sigma[j + 3];
        }
        out.lines.push_back(f);
    }
    // The curve holds background plus every fitted peak at each point of the span, from first to
    // last.
    for (double e : r.energies) {
        double v = background_value(background, g.background_values, e);
        for (const Peak& p : g.peaks) v += term(e, p);
        out.curve.push_back(v);
    }
    out.converged = true;
    return out;
}

}  // namespace lumo
