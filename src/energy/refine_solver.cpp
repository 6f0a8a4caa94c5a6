// The least-squares fit of refine.h on Ceres Solver: the one source file that includes it.
#include <ceres/ceres.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "energy/peak_model.h"
#include "energy/refine.h"

namespace lumo {

namespace {

using Jet4 = ceres::Jet<double, 4>;
using Jet3 = ceres::Jet<double, 3>;
using Jet2 = ceres::Jet<double, 2>;

// Residuals model(E_i) - y_i of every point, with one parameter block (E0, A, w) per peak
// ((E0, A, w, η) for the pseudo-Voigt) and, when there is a background, one block of its
// parameters last. A peak's block of the Jacobian holds the derivatives of its own term only,
// which automatic differentiation gives from the term evaluated on 3-wide (4-wide) Jets; the
// background's likewise on 2-wide ones.
class PeakSumCost final : public ceres::CostFunction {
  public:
    explicit PeakSumCost(const RefineRequest& r)
        : r_(r),
          peak_size_(peak_parameters(r)),
          background_size_(background_parameters(r.background)) {
        for (std::size_t k = 0; k < r.start.size(); ++k)
            mutable_parameter_block_sizes()->push_back(static_cast<int>(peak_size_));
        if (background_size_ > 0)
            mutable_parameter_block_sizes()->push_back(static_cast<int>(background_size_));
        set_num_residuals(static_cast<int>(r.energies.size()));
    }

    bool Evaluate(double const* const* parameters, double* residuals,
                  double** jacobians) const override {
        const std::size_t n = r_.energies.size();
        for (std::size_t i = 0; i < n; ++i) residuals[i] = -r_.values[i];
        for (std::size_t k = 0; k < r_.start.size(); ++k) {
            const double* p = parameters[k];
            double* jac = jacobians ? jacobians[k] : nullptr;
            if (r_.pseudo_voigt) {
                add_pseudo_voigt(p, jac, residuals);
            } else if (jac) {
                const Jet3 e0(p[0], 0), a(p[1], 1), w(p[2], 2);
                for (std::size_t i = 0; i < n; ++i) {
                    const Jet3 t =
                        peak_term(r_.lorentzian, r_.gauss_divisor, r_.energies[i], e0, a, w);
                    residuals[i] += t.a;
                    for (int j = 0; j < 3; ++j) jac[3 * i + static_cast<std::size_t>(j)] = t.v[j];
                }
            } else {
                for (std::size_t i = 0; i < n; ++i)
                    residuals[i] += peak_term(r_.lorentzian, r_.gauss_divisor, r_.energies[i], p[0],
                                              p[1], p[2]);
            }
        }
        if (background_size_ > 0) add_background(parameters, residuals, jacobians);
        // A step into a region where the model is not finite is refused as a failed step.
        for (std::size_t i = 0; i < n; ++i)
            if (!std::isfinite(residuals[i])) return false;
        return true;
    }

  private:
    void add_pseudo_voigt(const double* p, double* jac, double* residuals) const {
        const std::size_t n = r_.energies.size();
        if (!jac) {
            for (std::size_t i = 0; i < n; ++i)
                residuals[i] += pseudo_voigt_term(r_.energies[i], p[0], p[1], p[2], p[3]);
            return;
        }
        const Jet4 e0(p[0], 0), a(p[1], 1), w(p[2], 2), eta(p[3], 3);
        for (std::size_t i = 0; i < n; ++i) {
            const Jet4 t = pseudo_voigt_term(r_.energies[i], e0, a, w, eta);
            residuals[i] += t.a;
            for (int j = 0; j < 4; ++j) jac[4 * i + static_cast<std::size_t>(j)] = t.v[j];
        }
    }

    void add_background(double const* const* parameters, double* residuals,
                        double** jacobians) const {
        const std::size_t n = r_.energies.size();
        const std::size_t block = r_.start.size();
        const double* p = parameters[block];
        double* jac = jacobians ? jacobians[block] : nullptr;
        const std::size_t m = background_size_;
        if (!jac) {
            for (std::size_t i = 0; i < n; ++i)
                residuals[i] += background_term(r_.background, p, r_.energies[i]);
            return;
        }
        Jet2 q[2];
        for (std::size_t j = 0; j < m; ++j) q[j] = Jet2(p[j], static_cast<int>(j));
        for (std::size_t i = 0; i < n; ++i) {
            const Jet2 t = background_term(r_.background, q, r_.energies[i]);
            residuals[i] += t.a;
            for (std::size_t j = 0; j < m; ++j) jac[m * i + j] = t.v[static_cast<Eigen::Index>(j)];
        }
    }

    const RefineRequest& r_;
    std::size_t peak_size_;
    std::size_t background_size_;
};

// The parameters' covariance (J^T J)^-1 from the Jacobian at the solution, empty when J^T J is
// singular. It is judged and inverted scaled to a unit diagonal, so that parameters of very
// different units (an energy of 2 eV, a height of 10^5 cm^-1) do not pass for a singularity.
std::vector<double> covariance(const PeakSumCost& cost, const std::vector<double*>& blocks,
                               const std::vector<std::size_t>& sizes, std::size_t n) {
    std::size_t total = 0;
    for (std::size_t s : sizes) total += s;
    const auto m = static_cast<Eigen::Index>(total);
    std::vector<std::vector<double>> jac;
    std::vector<double*> jac_ptr;
    for (std::size_t s : sizes) jac.emplace_back(s * n);
    for (auto& j : jac) jac_ptr.push_back(j.data());
    std::vector<double> residuals(n);
    if (!cost.Evaluate(blocks.data(), residuals.data(), jac_ptr.data())) return {};
    Eigen::MatrixXd jtj = Eigen::MatrixXd::Zero(m, m);
    {
        Eigen::MatrixXd jm(static_cast<Eigen::Index>(n), m);
        Eigen::Index column = 0;
        for (std::size_t b = 0; b < sizes.size(); ++b) {
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t c = 0; c < sizes[b]; ++c)
                    jm(static_cast<Eigen::Index>(i), column + static_cast<Eigen::Index>(c)) =
                        jac[b][sizes[b] * i + c];
            column += static_cast<Eigen::Index>(sizes[b]);
        }
        jtj.noalias() = jm.transpose() * jm;
    }
    Eigen::VectorXd d(m);
    for (Eigen::Index j = 0; j < m; ++j) {
        if (!(jtj(j, j) > 0) || !std::isfinite(jtj(j, j))) return {};
        d(j) = 1 / std::sqrt(jtj(j, j));
    }
    const Eigen::MatrixXd scaled = d.asDiagonal() * jtj * d.asDiagonal();
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(scaled);
    if (eigen.info() != Eigen::Success) return {};
    const Eigen::VectorXd& lambda = eigen.eigenvalues();  // ascending
    if (!(lambda(0) > 1e-10 * lambda(m - 1))) return {};
    const Eigen::MatrixXd& v = eigen.eigenvectors();
    const Eigen::MatrixXd inverse = v * lambda.cwiseInverse().asDiagonal() * v.transpose();
    std::vector<double> var;
    for (Eigen::Index j = 0; j < m; ++j) var.push_back(d(j) * d(j) * inverse(j, j));
    return var;
}

}  // namespace

RefineResult refine_peaks(const RefineRequest& request) {
    RefineResult result;
    result.background = request.background;
    const std::size_t n = request.energies.size();
    const std::size_t k = request.start.size();
    const std::size_t m = peak_parameters(request);
    const std::size_t nb = background_parameters(request.background);
    const std::size_t p = refine_parameters(request);
    result.points = static_cast<int>(n);
    if (k == 0 || n < p + 1 || request.values.size() != n || request.background_start.size() != nb)
        return result;

    result.per_peak = m;
    std::vector<double> x;
    for (const Peak& peak : request.start) {
        x.insert(x.end(), {peak.energia, peak.altura, peak.anchura});
        // The mixing starts within its bounds, as the solver needs.
        if (m == 4) x.push_back(std::isfinite(peak.eta) ? std::clamp(peak.eta, 0.0, 1.0) : 0.5);
    }
    x.insert(x.end(), request.background_start.begin(), request.background_start.end());
    std::vector<double*> blocks;
    std::vector<std::size_t> sizes;
    for (std::size_t b = 0; b < k; ++b) {
        blocks.push_back(&x[m * b]);
        sizes.push_back(m);
    }
    if (nb > 0) {
        blocks.push_back(&x[m * k]);
        sizes.push_back(nb);
    }

    // The problem does not own the cost: it is evaluated again at the solution.
    PeakSumCost cost(request);
    ceres::Problem::Options problem_options;
    problem_options.cost_function_ownership = ceres::DO_NOT_TAKE_OWNERSHIP;
    ceres::Problem problem(problem_options);
    problem.AddResidualBlock(&cost, nullptr, blocks);
    // The pseudo-Voigt's mixing stays a mixing: η in [0, 1].
    if (m == 4)
        for (std::size_t b = 0; b < k; ++b) {
            problem.SetParameterLowerBound(blocks[b], 3, 0.0);
            problem.SetParameterUpperBound(blocks[b], 3, 1.0);
        }

    ceres::Solver::Options options;
    options.minimizer_type = ceres::TRUST_REGION;
    options.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
    options.linear_solver_type = ceres::DENSE_NORMAL_CHOLESKY;
    options.max_num_iterations = kMaxRefineIterations;
    options.function_tolerance = 1e-15;
    options.gradient_tolerance = 1e-15;
    options.parameter_tolerance = 1e-15;
    options.num_threads = 1;
    options.logging_type = ceres::SILENT;
    options.minimizer_progress_to_stdout = false;
    ceres::Solver::Summary summary;
    ceres::Solve(options, &problem, &summary);

    // Both counts are -1 when the solver could not begin.
    result.iterations =
        std::max(0, summary.num_successful_steps) + std::max(0, summary.num_unsuccessful_steps);
    for (double v : x)
        if (!std::isfinite(v)) return result;
    if (summary.termination_type != ceres::CONVERGENCE) return result;

    std::vector<double> residuals(n);
    if (!cost.Evaluate(blocks.data(), residuals.data(), nullptr)) return result;
    double chi2 = 0;
    for (double r : residuals) chi2 += r * r;
    if (!std::isfinite(chi2)) return result;
    const std::vector<double> var = covariance(cost, blocks, sizes, n);
    result.rss = chi2;
    result.chi2_red = chi2 / static_cast<double>(n - p);
    for (std::size_t b = 0; b < k; ++b) {
        Peak peak{x[m * b], x[m * b + 1], x[m * b + 2]};
        if (m == 4) peak.eta = x[m * b + 3];
        result.peaks.push_back(peak);
    }
    result.background_values.assign(x.begin() + static_cast<std::ptrdiff_t>(m * k), x.end());
    if (!var.empty()) {
        for (double v : var) result.sigma.push_back(std::sqrt(result.chi2_red * v));
        for (double s : result.sigma)
            if (!std::isfinite(s)) result.sigma.clear();
    }
    result.converged = true;
    return result;
}

}  // namespace lumo
