/*
 * Fits Cauchy coefficients by unweighted least squares in the scaled variable q = (λ0/λ)², whose
 * powers stay near 1. It then rescales the coefficients, their covariance and their σ back to
 * powers of 1/λ² in nm, so that cauchy_index can evaluate them directly. The fit gives nothing
 * when there are too few points, when the columns are not independent, or when a result is not
 * finite.
 */
#include "film/cauchy.h"

#include <Eigen/Dense>
#include <cmath>

namespace lumo {

namespace {
// The fit runs in (λ0 / λ)², whose powers are of order 1 over any visible or infrared range.
constexpr double kLambda0 = 1000;  // nm
}  // namespace

std::optional<CauchyFit> fit_cauchy(const std::vector<double>& lambda_nm,
                                    const std::vector<double>& index, int terms) {
    const std::size_t k = std::min(lambda_nm.size(), index.size());
    // One point more than terms keeps the residual divisor rows - p positive: with two terms,
    // three points are the least.
    if (terms < 1 || k < static_cast<std::size_t>(terms) + 1) return std::nullopt;
    const auto rows = static_cast<Eigen::Index>(k);
    const Eigen::Index p = terms;
    Eigen::MatrixXd x(rows, p);
    Eigen::VectorXd y(rows);
    for (Eigen::Index i = 0; i < rows; ++i) {
        // Column j holds q^j; for example, λ = 500 nm gives q = 4, so a three-term row is 1, 4,
        // 16.
        const double q = std::pow(kLambda0 / lambda_nm[static_cast<std::size_t>(i)], 2);
        double power = 1;
        for (Eigen::Index j = 0; j < p; ++j, power *= q) x(i, j) = power;
        y(i) = index[static_cast<std::size_t>(i)];
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(x);
    if (qr.rank() < p) return std::nullopt;
    const Eigen::VectorXd c = qr.solve(y);
    // The residuals are taken at the solved coefficients; rss feeds both the covariance scale and
    // the rms.
    const double rss = (y - x * c).squaredNorm();
    const Eigen::MatrixXd cov =
        (x.transpose() * x).inverse() * (rss / static_cast<double>(rows - p));
    if (!c.allFinite() || !cov.allFinite()) return std::nullopt;
    CauchyFit fit;
    fit.points = static_cast<int>(k);
    fit.rms = std::sqrt(rss / static_cast<double>(rows));
    // Back from (λ0/λ)^(2j) to 1/λ^(2j): coefficient j times λ0^(2j).
    std::vector<double> unit(static_cast<std::size_t>(p));
    // Example: B fitted in q units is multiplied by 1000² = 10⁶ to give nm². Covariance entry (j,
    // l) takes both factors, and σ takes one.
    for (Eigen::Index j = 0; j < p; ++j)
        unit[static_cast<std::size_t>(j)] = std::pow(kLambda0, 2.0 * j);
    fit.covariance.assign(static_cast<std::size_t>(p),
                          std::vector<double>(static_cast<std::size_t>(p)));
    for (Eigen::Index j = 0; j < p; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        fit.coefficients.push_back(c(j) * unit[uj]);
        for (Eigen::Index l = 0; l < p; ++l)
            fit.covariance[uj][static_cast<std::size_t>(l)] =
                cov(j, l) * unit[uj] * unit[static_cast<std::size_t>(l)];
        fit.sigma.push_back(std::sqrt(std::max(cov(j, j), 0.0)) * unit[uj]);
    }
    return fit;
}

double cauchy_index(const std::vector<double>& coefficients, double lambda_nm) {
    // Sums c_j q^j with q = 1/λ²; an empty coefficient list gives 0.
    const double q = 1 / (lambda_nm * lambda_nm);
    double n = 0, power = 1;
    for (double c : coefficients) {
        n += c * power;
        power *= q;
    }
    return n;
}

}  // namespace lumo
