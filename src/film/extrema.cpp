/*
 * Finds the fringe maxima and minima of a transmission spectrum. It estimates the noise from
 * second differences, smooths with a running mean and finds turns with a noise-scaled hysteresis.
 * It then sizes the window from the fringe spacing and searches again, keeps the longest regularly
 * spaced run of turns, and places each extreme at the vertex of a least-squares parabola in 1/λ.
 * refine_extremum applies the same vertex fit around a given wavelength. Results come sorted by
 * increasing wavelength; by_decreasing_wavelength gives the order that fringe_phase_labels
 * expects.
 */
#include "film/extrema.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lumo {

namespace {

struct Turn {
    std::size_t index;
    ExtremumKind kind;
};

// For an even count, nth_element leaves the upper middle at mid with only values no larger before
// it, so the lower middle is their maximum: {4,1,3,2} gives (2+3)/2 = 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    if (v.size() % 2 == 1) return *mid;
    const double upper = *mid;
    const double lower = *std::max_element(v.begin(), mid);
    return (lower + upper) / 2;
}

std::vector<double> running_mean(const std::vector<double>& t, int w) {
    const std::size_t n = t.size();
    const std::size_t half = static_cast<std::size_t>(w / 2);
    // Prefix sums give each window mean in constant time. Near the ends the window is cut short
    // and divided by its real size, so w = 5 at i = 0 averages t[0..2].
    std::vector<double> sums(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + t[i];
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = i >= half ? i - half : 0;
        const std::size_t b = std::min(n, i + half + 1);
        out[i] = (sums[b] - sums[a]) / static_cast<double>(b - a);
    }
    return out;
}

// The turns of s with hysteresis h: a maximum once s has fallen more than h below it, a
// minimum once it has risen more than h above it, alternately.
std::vector<Turn> hysteresis_turns(const std::vector<double>& s, double h) {
    std::vector<Turn> turns;
    std::size_t hi = 0, lo = 0;
    int direction = 0;  // 0 not yet known, -1 looking for a minimum, +1 for a maximum
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Until the first turn, both the running maximum and the running minimum are tracked;
        // whichever the data first leave by more than h decides the kind of the first turn.
        if (direction == 0) {
            if (s[i] > s[hi]) hi = i;
            if (s[i] < s[lo]) lo = i;
            if (s[hi] - s[i] > h && i > hi) {
                turns.push_back({hi, ExtremumKind::Maximum});
                direction = -1;
                // The search for the next minimum starts at the point that confirmed the maximum.
                lo = i;
            } else if (s[i] - s[lo] > h && i > lo) {
                turns.push_back({lo, ExtremumKind::Minimum});
                direction = 1;
                hi = i;
            }
        } else if (direction < 0) {
            if (s[i] < s[lo]) lo = i;
            if (s[i] - s[lo] > h) {
                turns.push_back({lo, ExtremumKind::Minimum});
                direction = 1;
                hi = i;
            }
        } else {
            if (s[i] > s[hi]) hi = i;
            if (s[hi] - s[i] > h) {
                turns.push_back({hi, ExtremumKind::Maximum});
                direction = -1;
                lo = i;
            }
        }
    }
    return turns;
}

// The longest run of turns whose spacings in 1/λ change by less than a factor 1.6 from one
// to the next.
std::vector<Turn> regular_run(const std::vector<Turn>& turns, const std::vector<double>& lambda) {
    if (turns.size() < 4) return turns;
    std::vector<double> spacing;
    for (std::size_t j = 1; j < turns.size(); ++j)
        spacing.push_back(std::fabs(1 / lambda[turns[j].index] - 1 / lambda[turns[j - 1].index]));
    std::size_t best_first = 0, best_last = 0, first = 0;
    for (std::size_t j = 1; j <= spacing.size(); ++j) {
        // A run breaks where neighbouring spacings differ by a factor of 1.6 or more, or at the
        // end. Spacings 10, 12, 25 break at 25, since 25 ≥ 19.2; a zero or NaN spacing also breaks
        // it.
        const bool breaks = j == spacing.size() || !(spacing[j] < 1.6 * spacing[j - 1] &&
                                                     spacing[j - 1] < 1.6 * spacing[j]);
        if (!breaks) continue;
        // Only a strictly longer run replaces the best, so on a tie the earlier run is kept.
        if (j - first > best_last - best_first) {
            best_first = first;
            best_last = j;
        }
        first = j;
    }
    // Spacings best_first..best_last - 1 join turns best_first..best_last.
    return {turns.begin() + static_cast<std::ptrdiff_t>(best_first),
            turns.begin() + static_cast<std::ptrdiff_t>(best_last + 1)};
}

// The vertex of the least-squares parabola y = c0 + c1 v + c2 v² (v = u - u0) over the points
// [a, b): true with its place when the parabola opens the right way.
bool parabola_vertex(const std::vector<double>& u, const std::vector<double>& t, std::size_t a,
                     std::size_t b, double u0, ExtremumKind kind, double& vertex) {
    double s[5] = {0, 0, 0, 0, 0}, r[3] = {0, 0, 0};
    double scale = 0;
    // Dividing by the largest distance keeps the power sums near 1. s holds Σv^k for k up to 4,
    // and r holds Σv^k·t.
    for (std::size_t i = a; i < b; ++i) scale = std::max(scale, std::fabs(u[i] - u0));
    if (!(scale > 0)) return false;
    for (std::size_t i = a; i < b; ++i) {
        const double v = (u[i] - u0) / scale;
        double p = 1;
        for (int k = 0; k < 5; ++k, p *= v) {
            s[k] += p;
            if (k < 3) r[k] += p * t[i];
        }
    }
    // Cramer's rule on the 3 x 3 normal equations.
    const auto det = [](double a1, double b1, double c1, double a2, double b2, double c2, double a3,
                        double b3, double c3) {
        return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
    };
    const double d0 = det(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    if (d0 == 0 || !std::isfinite(d0)) return false;
    const double c1 = det(s[0], r[0], s[2], s[1], r[1], s[3], s[2], r[2], s[4]) / d0;
    const double c2 = det(s[0], s[1], r[0], s[1], s[2], r[1], s[2], s[3], r[2]) / d0;
    const bool opens_right = kind == ExtremumKind::Maximum ? c2 < 0 : c2 > 0;
    if (!opens_right) return false;
    // c0 is not needed, because the vertex depends only on c1 and c2; a vertex beyond the fitted
    // span (|v| > 1), or NaN, is refused.
    const double v = -c1 / (2 * c2);
    if (!(std::fabs(v) <= 1)) return false;
    vertex = u0 + v * scale;
    return std::isfinite(vertex);
}

}  // namespace

double noise_from_second_differences(const std::vector<double>& values) {
    // For white noise of σ, each second difference has σ√6. Scaling the median absolute deviation
    // by 1.4826 estimates that value robustly, and dividing by √6 returns σ. Fewer than five
    // values give 0.
    if (values.size() < 5) return 0;
    std::vector<double> d2;
    d2.reserve(values.size() - 2);
    for (std::size_t i = 1; i + 1 < values.size(); ++i)
        d2.push_back(values[i + 1] - 2 * values[i] + values[i - 1]);
    const double centre = median(d2);
    for (double& v : d2) v = std::fabs(v - centre);
    return 1.4826 * median(std::move(d2)) / std::sqrt(6.0);
}

ExtremaSearch find_fringe_extrema(const std::vector<double>& lambda, const std::vector<double>& t) {
    ExtremaSearch result;
    const std::size_t n = std::min(lambda.size(), t.size());
    if (n < 10) return result;
    result.noise = noise_from_second_differences(t);
    const auto [lo, hi] =
        std::minmax_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n));
    // A floor for a spectrum without noise: swings of a ten-thousandth of its range are none,
    // nor the rounding of a level line.
    const double floor =
        std::max(1e-4 * (*hi - *lo), 1e-12 * std::max({std::fabs(*hi), std::fabs(*lo), 1.0}));
    const auto threshold = [&](int w) {
        // Averaging over w points cuts the noise by √w, so the hysteresis is eight noise σ of the
        // smoothed curve, never below the floor: noise 0.01 with w = 5 gives 0.0358.
        return std::max(8 * result.noise / std::sqrt(static_cast<double>(w)), floor);
    };
    int w = 5;
    const std::vector<Turn> first = hysteresis_turns(running_mean(t, w), threshold(w));
    if (first.size() >= 4) {
        std::vector<double> gaps;
        for (std::size_t j = 1; j < first.size(); ++j)
            gaps.push_back(static_cast<double>(first[j].index - first[j - 1].index));
        std::sort(gaps.begin(), gaps.end());
        // The tenth-percentile gap between turns, in samples, stands for the narrowest half
        // fringe. A quarter of it, clamped to [3, 201] and made odd by the |1, becomes the window:
        // a gap of 40 gives 10, then 11.
        const double narrow = gaps[gaps.size() / 10];
        w = std::clamp(static_cast<int>(narrow / 4), 3, 201) | 1;
    }
    result.window = w;
    std::vector<Turn> turns;
    // Turns within half a window of either end are dropped, since the running mean is cut short
    // there.
    for (const Turn& turn : hysteresis_turns(running_mean(t, w), threshold(w)))
        if (turn.index > static_cast<std::size_t>(w / 2) &&
            turn.index + static_cast<std::size_t>(w / 2) + 1 < n)
            turns.push_back(turn);
    turns = regular_run(turns, lambda);

    std::vector<double> u(n);
    for (std::size_t i = 0; i < n; ++i) u[i] = 1 / lambda[i];
    for (std::size_t j = 0; j < turns.size(); ++j) {
        const std::size_t i = turns[j].index;
        std::size_t nearest = n;
        if (j > 0) nearest = i - turns[j - 1].index;
        if (j + 1 < turns.size()) nearest = std::min(nearest, turns[j + 1].index - i);
        // The parabola spans a third of the distance to the nearest neighbouring turn on each
        // side, at least 2 samples, or 10 when the turn has no neighbour.
        const std::size_t reach = std::max<std::size_t>(2, nearest == n ? 10 : nearest / 3);
        const std::size_t a = i >= reach ? i - reach : 0;
        const std::size_t b = std::min(n, i + reach + 1);
        double vertex = u[i];
        if (!parabola_vertex(u, t, a, b, u[i], turns[j].kind, vertex)) vertex = u[i];
        result.extrema.push_back({1 / vertex, turns[j].kind, false});
    }
    std::sort(
        result.extrema.begin(), result.extrema.end(),
        [](const FringeExtremum& a, const FringeExtremum& b) { return a.lambda_nm < b.lambda_nm; });
    return result;
}

double refine_extremum(const std::vector<double>& lambda, const std::vector<double>& t,
                       double near_nm, ExtremumKind kind, double reach_nm) {
    const std::size_t n = std::min(lambda.size(), t.size());
    if (!(near_nm > 0)) return near_nm;
    std::vector<double> u(n);
    for (std::size_t i = 0; i < n; ++i) u[i] = 1 / lambda[i];
    // Twice: the second time about the first vertex, so that the points lie evenly around the
    // top and its flanks do not pull the vertex towards the click.
    double centre = near_nm;
    for (int pass = 0; pass < 2; ++pass) {
        // The reach in 1/λ about the centre, where the fringe is symmetric.
        const double reach_u = reach_nm / (centre * centre);
        std::size_t a = n, b = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::fabs(u[i] - 1 / centre) > reach_u) continue;
            a = std::min(a, i);
            b = i + 1;
        }
        double vertex = 0;
        if (a >= b || b - a < 5 || !parabola_vertex(u, t, a, b, 1 / centre, kind, vertex))
            return pass == 0 ? near_nm : centre;
        centre = 1 / vertex;
    }
    return centre;
}

std::vector<FringeExtremum> by_decreasing_wavelength(std::vector<FringeExtremum> extrema) {
    std::stable_sort(
        extrema.begin(), extrema.end(),
        [](const FringeExtremum& a, const FringeExtremum& b) { return a.lambda_nm > b.lambda_nm; });
    return extrema;
}

}  // namespace lumo
