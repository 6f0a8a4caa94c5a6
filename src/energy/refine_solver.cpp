// The least-squares fit of refine.h on Ceres Solver: the one source file that includes it.
#include <ceres/ceres.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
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
        if (!r_.weights.empty()) weigh(residuals, jacobians);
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

    // Each point's residual and its row of every block's Jacobian times the point's weight.
    void weigh(double* residuals, double** jacobians) const {
        const std::size_t n = r_.energies.size();
        for (std::size_t i = 0; i < n; ++i) residuals[i] *= r_.weights[i];
        if (!jacobians) return;
        const std::size_t blocks = r_.start.size() + (background_size_ > 0 ? 1 : 0);
        for (std::size_t b = 0; b < blocks; ++b) {
            if (!jacobians[b]) continue;
            const std::size_t size = b < r_.start.size() ? peak_size_ : background_size_;
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t c = 0; c < size; ++c) jacobians[b][size * i + c] *= r_.weights[i];
        }
    }

    const RefineRequest& r_;
    std::size_t peak_size_;
    std::size_t background_size_;
};

// The residuals and each block's Jacobian (row-major, a row a point) at the present
// parameters; false where the model is not finite.
bool evaluate(const PeakSumCost& cost, const std::vector<double*>& blocks,
              const std::vector<std::size_t>& sizes, std::size_t n, std::vector<double>& residuals,
              std::vector<std::vector<double>>& jac) {
    std::vector<double*> jac_ptr;
    for (std::size_t s : sizes) jac.emplace_back(s * n);
    for (auto& j : jac) jac_ptr.push_back(j.data());
    residuals.assign(n, 0.0);
    return cost.Evaluate(blocks.data(), residuals.data(), jac_ptr.data());
}

// (J^T J)^-1 over the free parameters from the Jacobian at the solution, as a row-major
// matrix over all of them with 0 in the rows and columns of the fixed ones; empty when J^T J
// is singular. It is judged and inverted scaled to a unit diagonal, so that parameters of very
// different units (an energy of 2 eV, a height of 10^5 cm^-1) do not pass for a singularity.
std::vector<double> covariance(const PeakSumCost& cost, const std::vector<double*>& blocks,
                               const std::vector<std::size_t>& sizes, std::size_t n,
                               const std::vector<bool>& fixed) {
    std::size_t total = 0;
    for (std::size_t s : sizes) total += s;
    std::vector<Eigen::Index> free;  // the column of J of each free parameter
    for (std::size_t j = 0; j < total; ++j)
        if (fixed.empty() || !fixed[j]) free.push_back(static_cast<Eigen::Index>(j));
    const auto m = static_cast<Eigen::Index>(free.size());
    if (m == 0) return {};
    std::vector<double> residuals;
    std::vector<std::vector<double>> jac;
    if (!evaluate(cost, blocks, sizes, n, residuals, jac)) return {};
    Eigen::MatrixXd jtj = Eigen::MatrixXd::Zero(m, m);
    {
        // The free columns of J, each filled from its block's rows.
        std::vector<std::pair<std::size_t, std::size_t>> place(total);  // block, column in it
        for (std::size_t b = 0, j = 0; b < sizes.size(); ++b)
            for (std::size_t c = 0; c < sizes[b]; ++c) place[j++] = {b, c};
        Eigen::MatrixXd jm(static_cast<Eigen::Index>(n), m);
        for (Eigen::Index j = 0; j < m; ++j) {
            const auto [b, c] = place[static_cast<std::size_t>(free[static_cast<std::size_t>(j)])];
            const double* block = jac[b].data();
            double* column = jm.col(j).data();
            for (std::size_t i = 0; i < n; ++i) column[i] = block[sizes[b] * i + c];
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
    std::vector<double> cov(total * total, 0.0);
    for (Eigen::Index j = 0; j < m; ++j)
        for (Eigen::Index k = 0; k < m; ++k)
            cov[static_cast<std::size_t>(free[static_cast<std::size_t>(j)]) * total +
                static_cast<std::size_t>(free[static_cast<std::size_t>(k)])] =
                d(j) * d(k) * inverse(j, k);
    return cov;
}

// The gradient of half the sum of squared residuals, Jᵀr, at the present parameters; empty
// where the model is not finite.
std::vector<double> gradient(const PeakSumCost& cost, const std::vector<double*>& blocks,
                             const std::vector<std::size_t>& sizes, std::size_t n) {
    std::vector<double> residuals;
    std::vector<std::vector<double>> jac;
    if (!evaluate(cost, blocks, sizes, n, residuals, jac)) return {};
    std::vector<double> g;
    for (std::size_t b = 0; b < sizes.size(); ++b)
        for (std::size_t c = 0; c < sizes[b]; ++c) {
            double sum = 0;
            for (std::size_t i = 0; i < n; ++i) sum += residuals[i] * jac[b][sizes[b] * i + c];
            g.push_back(sum);
        }
    return g;
}

// Whether the scripts' options fit the request: one entry a parameter (or none) for fixed and
// the bounds, one finite weight of 0 or more a point (or none), a start within its bounds.
bool options_fit(const RefineRequest& r, std::size_t p, const std::vector<double>& x) {
    if (!r.fixed.empty() && r.fixed.size() != p) return false;
    if (!r.lower.empty() && r.lower.size() != p) return false;
    if (!r.upper.empty() && r.upper.size() != p) return false;
    if (!r.weights.empty() && r.weights.size() != r.energies.size()) return false;
    for (double w : r.weights)
        if (!(w >= 0) || !std::isfinite(w)) return false;
    for (std::size_t j = 0; j < p; ++j) {
        if (!r.lower.empty() && !(x[j] >= r.lower[j])) return false;
        if (!r.upper.empty() && !(x[j] <= r.upper[j])) return false;
    }
    return true;
}

// Holds and bounds the parameters of one block, whose first parameter is number `first`.
void constrain(ceres::Problem& problem, const RefineRequest& r, const std::vector<bool>& held,
               double* block, std::size_t first, std::size_t size) {
    std::vector<int> constant;
    for (std::size_t c = 0; c < size; ++c) {
        const std::size_t j = first + c;
        const int index = static_cast<int>(c);
        if (held[j]) constant.push_back(index);
        if (!r.lower.empty() && std::isfinite(r.lower[j]))
            problem.SetParameterLowerBound(block, index, r.lower[j]);
        if (!r.upper.empty() && std::isfinite(r.upper[j]))
            problem.SetParameterUpperBound(block, index, r.upper[j]);
    }
    if (constant.size() == size)
        problem.SetParameterBlockConstant(block);
    else if (!constant.empty())
        problem.SetManifold(block, new ceres::SubsetManifold(static_cast<int>(size), constant));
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
    if (k == 0 || request.values.size() != n || request.background_start.size() != nb)
        return result;

    result.per_peak = m;
    std::vector<double> x;
    for (const Peak& peak : request.start) {
        x.insert(x.end(), {peak.energia, peak.altura, peak.anchura});
        // The mixing starts within its bounds, as the solver needs.
        if (m == 4) x.push_back(std::isfinite(peak.eta) ? std::clamp(peak.eta, 0.0, 1.0) : 0.5);
    }
    x.insert(x.end(), request.background_start.begin(), request.background_start.end());
    if (!options_fit(request, p, x)) return result;
    std::size_t free = p;
    for (bool f : request.fixed) free -= f ? 1 : 0;
    if (free == 0 || n < free + 1) return result;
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
    int steps = 0;
    const auto solve = [&](const std::vector<bool>& held) {
        ceres::Problem::Options problem_options;
        problem_options.cost_function_ownership = ceres::DO_NOT_TAKE_OWNERSHIP;
        ceres::Problem problem(problem_options);
        problem.AddResidualBlock(&cost, nullptr, blocks);
        for (std::size_t b = 0; b < blocks.size(); ++b)
            constrain(problem, request, held, blocks[b], m * b, sizes[b]);
        // The pseudo-Voigt's mixing stays a mixing: η in [0, 1], within the script's bounds.
        if (m == 4)
            for (std::size_t b = 0; b < k; ++b) {
                const std::size_t j = m * b + 3;
                double lo = 0, hi = 1;
                if (!request.lower.empty() && std::isfinite(request.lower[j]))
                    lo = std::max(lo, request.lower[j]);
                if (!request.upper.empty() && std::isfinite(request.upper[j]))
                    hi = std::min(hi, request.upper[j]);
                problem.SetParameterLowerBound(blocks[b], 3, lo);
                problem.SetParameterUpperBound(blocks[b], 3, hi);
            }
        ceres::Solve(options, &problem, &summary);
        steps +=
            std::max(0, summary.num_successful_steps) + std::max(0, summary.num_unsuccessful_steps);
    };
    std::vector<bool> held = request.fixed.empty() ? std::vector<bool>(p, false) : request.fixed;
    solve(held);
    // Ceres's steps projected onto the bounds can stall beside a bound that the solution leans
    // on. An active set settles it: a parameter on a bound whose gradient pushes it outwards is
    // held there and the rest refined again, until the set holds still (at most p rounds).
    const bool bounded = !request.lower.empty() || !request.upper.empty();
    for (std::size_t round = 0; bounded && round < p; ++round) {
        if (summary.termination_type != ceres::CONVERGENCE) break;
        const std::vector<double> g = gradient(cost, blocks, sizes, n);
        if (g.empty()) break;
        std::vector<bool> next =
            request.fixed.empty() ? std::vector<bool>(p, false) : request.fixed;
        for (std::size_t j = 0; j < p; ++j) {
            if (next[j]) continue;
            const double lo = request.lower.empty() ? -HUGE_VAL : request.lower[j];
            const double hi = request.upper.empty() ? HUGE_VAL : request.upper[j];
            const double tol = 1e-10 * std::max(1.0, std::fabs(x[j]));
            if (std::isfinite(lo) && x[j] <= lo + tol && g[j] >= 0) {
                x[j] = lo;
                next[j] = true;
            } else if (std::isfinite(hi) && x[j] >= hi - tol && g[j] <= 0) {
                x[j] = hi;
                next[j] = true;
            }
        }
        if (next == held) break;
        held = next;
        solve(held);
    }
    free = 0;
    for (bool h : held) free += h ? 0 : 1;
    if (free == 0 || n < free + 1) return result;
    result.free_parameters = static_cast<int>(free);

    // Both counts are -1 when the solver could not begin.
    result.iterations = steps;
    for (double v : x)
        if (!std::isfinite(v)) return result;
    if (summary.termination_type != ceres::CONVERGENCE) return result;

    std::vector<double> residuals(n);
    if (!cost.Evaluate(blocks.data(), residuals.data(), nullptr)) return result;
    double chi2 = 0;
    for (double r : residuals) chi2 += r * r;
    if (!std::isfinite(chi2)) return result;
    const std::vector<double> inverse = covariance(cost, blocks, sizes, n, held);
    result.rss = chi2;
    result.chi2_red = chi2 / static_cast<double>(n - free);
    for (std::size_t b = 0; b < k; ++b) {
        Peak peak{x[m * b], x[m * b + 1], x[m * b + 2]};
        if (m == 4) peak.eta = x[m * b + 3];
        result.peaks.push_back(peak);
    }
    result.background_values.assign(x.begin() + static_cast<std::ptrdiff_t>(m * k), x.end());
    if (!inverse.empty()) {
        for (double v : inverse) result.covariance.push_back(result.chi2_red * v);
        for (std::size_t j = 0; j < p; ++j)
            result.sigma.push_back(std::sqrt(result.covariance[j * p + j]));
        for (double s : result.sigma)
            if (!std::isfinite(s)) result.sigma.clear();
        if (result.sigma.empty()) result.covariance.clear();
    }
    for (std::size_t i = 0; i < n; ++i) {
        double model =
            background_value(request.background, result.background_values, request.energies[i]);
        for (const Peak& peak : result.peaks)
            model += request.pseudo_voigt
                         ? pseudo_voigt_term(request.energies[i], peak.energia, peak.altura,
                                             peak.anchura, peak.eta)
                         : peak_term(request.lorentzian, request.gauss_divisor, request.energies[i],
                                     peak.energia, peak.altura, peak.anchura);
        result.best_fit.push_back(model);
    }
    result.converged = true;
    return result;
}

}  // namespace lumo
