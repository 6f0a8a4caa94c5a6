// The envelopes T_M and T_m of a film's fringes at its extremes, measured by least squares.
//
// Swanepoel's envelopes are the curves the spectrum touches where cos φ = ±1. Read off a noisy
// spectrum at its turning points, they are biased: a parabola through a sharp fringe top falls
// short of it, and the curve between two tops of one kind has to be guessed. Here they are
// fitted. The basic expression of the transmittance is linear in cos φ when it is inverted,
//   1 / T = (B + D x²) / (A x) - (C / A) cos φ,
// so over one fringe period around an extreme (|φ - φ_k| <= π) the unsmoothed points are
// fitted by
//   1 / T = a0 + a1 v + (b0 + b1 v) cos φ + c sin φ,   v = (1/λ - 1/λ_k) / width,
// (a and b change slowly with n and x; the sine takes up a small error of the phase), and at
// the extreme 1 / T_M = a0 - |b0|, 1 / T_m = a0 + |b0|: both envelopes from every extreme,
// none interpolated. Each point's residual is scaled by T² of the smoothed spectrum (the
// noise of 1/T is σ / T²; the weight is taken from the smoothed curve, not from the point
// itself, whose own noise would bias it). The σ of T_M and T_m come from the fit's
// covariance scaled by its residuals.
//
// The phase φ(1/λ) is the odd polynomial of a film with n(λ) = A + B/λ² (+ C/λ⁴),
// φ = 4 π d (A u + B u³ + C u⁵), u = 1/λ, plus a constant for the unknown order of the
// first extreme, fitted by least squares through the extremes' phases: 0, π, 2π ... from the
// longest wavelength on (2π between neighbours of one kind, where a fringe was left out).
#pragma once

#include <cstddef>
#include <vector>

#include "film/extrema.h"

namespace lumo {

// The phases of the extremes listed by decreasing wavelength: maxima at even and minima at odd
// multiples of π, increasing.
std::vector<double> fringe_phase_labels(const std::vector<FringeExtremum>& extrema);

class FringePhase {
  public:
    FringePhase() = default;
    // Least squares through (u_k, phase_k); extremes whose residual exceeds the larger of
    // 0.6 rad and 4 times the scatter are left out of a second and third pass. `fifth`: with
    // the u⁵ term.
    FringePhase(const std::vector<double>& u, const std::vector<double>& phase, bool fifth);
    double operator()(double u) const;
    bool valid() const { return valid_; }

  private:
    double scale_ = 1;
    double c_[4] = {0, 0, 0, 0};  // 1, q, q³, q⁵
    bool valid_ = false;
};

struct LocalEnvelopes {
    bool valid = false;
    double tmax = 0, tmin = 0;
    double sigma_tmax = 0, sigma_tmin = 0;
    int points = 0;
};

// The envelopes at u_k = 1/λ_k from the points u (= 1/λ, any order), t, weighed by
// `smooth`: nothing valid with fewer than 12 points in the period or envelopes that are not
// positive.
LocalEnvelopes local_envelopes(const std::vector<double>& u, const std::vector<double>& t,
                               const std::vector<double>& smooth, double u_k,
                               const FringePhase& phase);

// A monotone piecewise cubic through (x_k, y_k), x increasing (Fritsch and Carlson 1980, the
// slopes of Fritsch and Butland): it never overshoots between two points, so an envelope drawn
// through the extremes stays between them.
class MonotoneCubic {
  public:
    MonotoneCubic(std::vector<double> x, std::vector<double> y);
    // Inside [x_0, x_last]; outside, the nearest end value.
    double operator()(double x) const;
    bool empty() const { return x_.empty(); }

  private:
    std::vector<double> x_, y_, slope_;
};

}  // namespace lumo
