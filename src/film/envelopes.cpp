/*
 * Labels fringe extremes with phases, fits an odd polynomial phase through them while setting
 * outliers aside, and then, for each extreme, fits the inverted transmittance over one period
 * around it to get both envelope values with their σ. local_envelopes evaluates the FringePhase at
 * every point, so the phase fit comes first. MonotoneCubic is a separate interpolant with no
 * overshoot, built from its knots once and then evaluated.
 */
#include "film/envelopes.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumo {

std::vector<double> fringe_phase_labels(const std::vector<FringeExtremum>& extrema) {
    std::vector<double> phase;
    for (std::size_t k = 0; k < extrema.size(); ++k) {
        if (k == 0) {
            // The first extreme gets 0 for a maximum and π for a minimum. Each later one adds π
            // when the kind alternates and 2π when it repeats: Max, Min, Min gives 0, π, 3π.
            phase.push_back(extrema[0].kind == ExtremumKind::Maximum ? 0 : std::numbers::pi);
            continue;
        }
        const bool same = extrema[k].kind == extrema[k - 1].kind;
        phase.push_back(phase.back() + (same ? 2 : 1) * std::numbers::pi);
    }
    return phase;
}

FringePhase::FringePhase(const std::vector<double>& u, const std::vector<double>& phase,
                         bool fifth) {
    const std::size_t n = std::min(u.size(), phase.size());
    const Eigen::Index p = fifth ? 4 : 3;
    if (n < static_cast<std::size_t>(p)) return;
    scale_ = *std::max_element(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(n));
    // Dividing u by its largest value keeps q at most 1 for positive u, so the powers up to q⁵
    // stay comparable. A maximum that is not positive, or is NaN, leaves the phase invalid.
    if (!(scale_ > 0)) return;
    std::vector<bool> keep(n, true);
    // Up to three fits, each after the first using only the extremes the previous fit kept; the
    // last fit's coefficients remain. The loop stops early when too few extremes are kept.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<std::size_t> rows;
        for (std::size_t k = 0; k < n; ++k)
            if (keep[k]) rows.push_back(k);
        if (rows.size() < static_cast<std::size_t>(p)) break;
        Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), p);
        Eigen::VectorXd y(static_cast<Eigen::Index>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const double q = u[rows[r]] / scale_;
            const auto i = static_cast<Eigen::Index>(r);
            x(i, 0) = 1;
            x(i, 1) = q;
            x(i, 2) = q * q * q;
            if (fifth) x(i, 3) = q * q * q * q * q;
            y(i) = phase[rows[r]];
        }
        const Eigen::VectorXd c = x.colPivHouseholderQr().solve(y);
        for (Eigen::Index j = 0; j < 4; ++j) c_[j] = j < p ? c(j) : 0;
        if (!c.allFinite()) return;
        valid_ = true;
        double scatter = 0;
        for (std::size_t k : rows) scatter += std::pow(phase[k] - (*this)(u[k]), 2);
        scatter = std::sqrt(scatter / static_cast<double>(rows.size()));
        // The 0.6 rad floor stops a near-perfect fit from discarding extremes over tiny scatter:
        // scatter 0.1 gives a limit of 0.6, and scatter 0.3 gives 1.2.
        const double limit = std::max(0.6, 4 * scatter);
        // Every extreme is judged again, so one set aside in an earlier pass can come back.
        for (std::size_t k = 0; k < n; ++k) keep[k] = std::fabs(phase[k] - (*this)(u[k])) < limit;
    }
}

double FringePhase::operator()(double u) const {
    const double q = u / scale_;
    const double q3 = q * q * q;
    return c_[0] + c_[1] * q + c_[2] * q3 + c_[3] * q3 * q * q;
}

LocalEnvelopes local_envelopes(const std::vector<double>& u, const std::vector<double>& t,
                               const std::vector<double>& smooth, double u_k,
                               const FringePhase& phase) {
    LocalEnvelopes result;
    const double centre = phase(u_k);
    std::vector<std::size_t> rows;
    double lo = u_k, hi = u_k;
    for (std::size_t i = 0; i < u.size(); ++i) {
        // Only points with positive T within one period (|Δφ| ≤ π) of the extreme's phase enter.
        // lo and hi, which start at u_k, track their span.
        if (!(t[i] > 0) || std::fabs(phase(u[i]) - centre) > std::numbers::pi) continue;
        rows.push_back(i);
        lo = std::min(lo, u[i]);
        hi = std::max(hi, u[i]);
    }
    constexpr Eigen::Index p = 5;
    // Five unknowns need at least 12 points, and a zero span would make v divide by zero.
    if (rows.size() < 12 || !(hi > lo)) return result;
    const double width = hi - lo;
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), p);
    Eigen::VectorXd y(static_cast<Eigen::Index>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t i = rows[r];
        // Each row and its target are multiplied by w = smooth², so a residual in 1/T counts by T²
        // of the smoothed curve; smooth values below 1e-3 are held at 1e-3.
        const double w = std::pow(std::max(smooth[i], 1e-3), 2);
        const double v = (u[i] - u_k) / width;
        const double ph = phase(u[i]);
        const auto k = static_cast<Eigen::Index>(r);
        x(k, 0) = w;
        x(k, 1) = w * v;
        x(k, 2) = w * std::cos(ph);
        x(k, 3) = w * v * std::cos(ph);
        x(k, 4) = w * std::sin(ph);
        y(k) = w / t[i];
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(x);
    if (qr.rank() < p) return result;
    const Eigen::VectorXd c = qr.solve(y);
    if (!c.allFinite()) return result;
    const double rss = (y - x * c).squaredNorm();
    const double dof = static_cast<double>(rows.size()) - static_cast<double>(p);
    const Eigen::MatrixXd cov = (x.transpose() * x).inverse() * (rss / dof);
    // At the extreme cos φ = ±1: the amplitude is |b0| (the sine's share is the error of the
    // phase, which only enters in second order).
    const double a0 = c(0), b = std::fabs(c(2)), sign = c(2) < 0 ? -1.0 : 1.0;
    // T_M needs a positive a0 - |b0|: for example, a0 = 2 and b0 = -0.5 give T_M = 1/1.5 ≈ 0.667
    // and T_m = 0.4.
    if (!(a0 - b > 0)) return result;
    result.tmax = 1 / (a0 - b);
    result.tmin = 1 / (a0 + b);
    // σ of a0 ∓ |b0|, then of its inverse.
    const double var_max = cov(0, 0) + cov(2, 2) - 2 * sign * cov(0, 2);
    const double var_min = cov(0, 0) + cov(2, 2) + 2 * sign * cov(0, 2);
    result.sigma_tmax = std::sqrt(std::max(var_max, 0.0)) * result.tmax * result.tmax;
    result.sigma_tmin = std::sqrt(std::max(var_min, 0.0)) * result.tmin * result.tmin;
    result.points = static_cast<int>(rows.size());
    result.valid = std::isfinite(result.tmax) && std::isfinite(result.tmin) &&
                   std::isfinite(result.sigma_tmax) && std::isfinite(result.sigma_tmin);
    return result;
}

MonotoneCubic::MonotoneCubic(std::vector<double> x, std::vector<double> y)
    : x_(std::move(x)), y_(std::move(y)) {
    const std::size_t n = std::min(x_.size(), y_.size());
    x_.resize(n);
    y_.resize(n);
    slope_.assign(n, 0);
    if (n < 2) return;
    std::vector<double> h(n - 1), delta(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        h[k] = x_[k + 1] - x_[k];
        delta[k] = (y_[k + 1] - y_[k]) / h[k];
    }
    for (std::size_t k = 1; k + 1 < n; ++k) {
        // Where neighbouring secants differ in sign or one is zero, the knot keeps slope 0, so the
        // curve is flat there.
        if (delta[k - 1] * delta[k] <= 0) continue;
        // Fritsch-Butland: a weighted harmonic mean of the neighbouring secants.
        const double w1 = 2 * h[k] + h[k - 1], w2 = h[k] + 2 * h[k - 1];
        slope_[k] = (w1 + w2) / (w1 / delta[k - 1] + w2 / delta[k]);
    }
    // Ends: the one-sided three-point slope, kept monotone.
    const auto end_slope = [](double h0, double h1, double d0, double d1) {
        double m = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
        if (m * d0 <= 0) return 0.0;
        // When the data turn after the first interval, the end slope is capped at three times the
        // first secant, which keeps the end piece monotone.
        if (d0 * d1 <= 0 && std::fabs(m) > std::fabs(3 * d0)) return 3 * d0;
        return m;
    };
    if (n == 2) {
        slope_[0] = slope_[1] = delta[0];
    } else {
        slope_[0] = end_slope(h[0], h[1], delta[0], delta[1]);
        slope_[n - 1] = end_slope(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);
    }
}

double MonotoneCubic::operator()(double x) const {
    const std::size_t n = x_.size();
    if (n == 0) return 0;
    if (n == 1 || x <= x_.front()) return y_.front();
    if (x >= x_.back()) return y_.back();
    // upper_bound finds the first knot beyond x, so x lies in [x_k, x_{k+1}). The ends were
    // handled above, so k + 1 is in range, and the Hermite basis runs in s from 0 to 1.
    const auto it = std::upper_bound(x_.begin(), x_.end(), x);
    const std::size_t k = static_cast<std::size_t>(it - x_.begin()) - 1;
    const double h = x_[k + 1] - x_[k];
    const double s = (x - x_[k]) / h;
    const double s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * y_[k] + (s3 - 2 * s2 + s) * h * slope_[k] +
           (-2 * s3 + 3 * s2) * y_[k + 1] + (s3 - s2) * h * slope_[k + 1];
}

}  // namespace lumo
