// The Cauchy dispersion of a film's index, n(λ) = A + B / λ² (+ C / λ⁴), fitted by linear
// least squares to indices at several wavelengths (nm), with the coefficients' covariance
// from the residuals (σ² = Σ r² / (K - p), the usual unweighted estimate).
#pragma once

#include <optional>
#include <vector>

namespace lumo {

struct CauchyFit {
    std::vector<double> coefficients;  // A, B (nm²), and C (nm⁴) when asked for
    std::vector<double> sigma;         // their standard deviations
    std::vector<std::vector<double>> covariance;
    double rms = 0;  // of the residuals
    int points = 0;
};

// Nothing with fewer than terms + 1 points (`terms`: 2 for A and B, 3 with C), or when the
// wavelengths do not tell the terms apart.
std::optional<CauchyFit> fit_cauchy(const std::vector<double>& lambda_nm,
                                    const std::vector<double>& index, int terms);

// n(λ) of the coefficients A, B, C... (nm).
double cauchy_index(const std::vector<double>& coefficients, double lambda_nm);

}  // namespace lumo
