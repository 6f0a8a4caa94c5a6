// The edge fit of edge_fit.h on Ceres Solver.
#include "absorption/edge_fit.h"

#include <ceres/ceres.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "files/number_text.h"

namespace lumo {

namespace {

// Above the joint Eg + p·EU the model is α = A(E − Eg)^p / E, and below it an exponential tail
// with the same value at the joint. A enters as ln A so that the free parameter keeps A positive.
// The template lets Ceres pass Jets for automatic derivatives.
template <class T>
T model(double e, const T& gap, const T& urbach, const T& log_strength, double p) {
    using std::exp;
    using std::pow;
    const T strength = exp(log_strength);
    const T joint = gap + p * urbach;
    // For Jets the comparison looks only at the value part, so the branch is fixed for each
    // evaluation.
    if (T(e) >= joint) return strength * pow(T(e) - gap, p) / e;
    // Example: Eg = 1.5, EU = 0.05, p = 0.5 give joint = 1.525 and at_joint = A·√0.025/1.525 ≈
    // 0.1037 A.
    const T at_joint = strength * pow(p * urbach, p) / joint;
    return at_joint * exp((T(e) - joint) / urbach);
}

// Residuals (exp(-α_model d) - exp(-α_i d)) / σ_τ, parameters (Eg, E_U, ln A).
struct EdgeResidual {
    // These point at vectors owned by fit_absorption_edge, which must outlive both the solve and
    // the later Evaluate call.
    const std::vector<double>* energy;
    const std::vector<double>* tau;
    // d is the thickness in cm, p the model exponent, and scale the noise σ_τ that divides each
    // residual.
    double d, p, scale;

    template <class T>
    bool operator()(T const* const* parameters, T* residuals) const {
        using std::exp;
        const T* q = parameters[0];
        // Returning false makes Ceres reject a step with a non-positive EU instead of dividing by
        // it in the tail.
        if (!(q[1] > T(0))) return false;
        for (std::size_t i = 0; i < energy->size(); ++i) {
            const T a = model((*energy)[i], q[0], q[1], q[2], p);
            // Residuals are measured in τ = exp(−αd), so points of large α, where τ is near 0,
            // weigh little in the fit.
            residuals[i] = (exp(-a * d) - (*tau)[i]) / scale;
        }
        return true;
    }
};

// Estimates the noise σ of τ from second differences, which remove a smooth trend. White noise of
// σ gives a second difference of variance 6σ², so the MAD times 1.4826 divided by √6 recovers σ.
// With fewer than 5 points it returns 0, and the caller then uses scale 1.
double noise_of(const std::vector<double>& tau) {
    if (tau.size() < 5) return 0;
    std::vector<double> d2;
    for (std::size_t i = 1; i + 1 < tau.size(); ++i)
        d2.push_back(tau[i + 1] - 2 * tau[i] + tau[i - 1]);
    // The median, of the two middle values for an even count.
    const auto median = [](std::vector<double> v) {
        const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
        std::nth_element(v.begin(), mid, v.end());
        if (v.size() % 2 == 1) return *mid;
        // After nth_element the lower half lies before mid, so its largest element is the other
        // middle value.
        return (*mid + *std::max_element(v.begin(), mid)) / 2;
    };
    const double centre = median(d2);
    for (double& v : d2) v = std::fabs(v - centre);
    return 1.4826 * median(d2) / std::sqrt(6.0);
}

}  // namespace

double edge_alpha(double energy_ev, double gap_ev, double urbach_ev, double strength, double p) {
    return model(energy_ev, gap_ev, urbach_ev, std::log(strength), p);
}

EdgeFitResult fit_absorption_edge(const EdgeFitRequest& request) {
    EdgeFitResult result;
    const double d = request.thickness_cm, p = request.exponent;
    std::vector<std::size_t> order;
    // Only the shorter vector's length is used. Non-finite entries and E ≤ 0 are dropped, since
    // the model divides by E.
    for (std::size_t i = 0; i < std::min(request.energy_ev.size(), request.alpha_cm.size()); ++i)
        if (std::isfinite(request.energy_ev[i]) && std::isfinite(request.alpha_cm[i]) &&
            request.energy_ev[i] > 0)
            order.push_back(i);
    // Sorting by energy makes front and back the limits of the range, and makes noise_of
    // difference true neighbours.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return request.energy_ev[a] < request.energy_ev[b];
    });
    result.points = static_cast<int>(order.size());
    // Six points leave room for three parameters and a positive n − 3 in chi2_red. On return here
    // only the point count has been set.
    if (order.size() < 6 || !(d > 0) || !(p > 0)) return result;
    std::vector<double> e, alpha, tau;
    for (std::size_t i : order) {
        e.push_back(request.energy_ev[i]);
        alpha.push_back(request.alpha_cm[i]);
        tau.push_back(std::exp(-request.alpha_cm[i] * d));
    }
    result.energy_min = e.front();
    result.energy_max = e.back();
    result.noise = noise_of(tau);
    const double scale = result.noise > 0 ? result.noise : 1.0;

    // The start. E_U from the slope of ln α where α d is below 1 (0.03 eV when that fails);
    // then a grid of Eg over the points' energies and beyond, and of E_U around that slope,
    // each with A by least squares on α weighted as exp(-2 α d) (the noise of α grows as
    // exp(α d)), scored by the residuals of the fit.
    double urbach0 = 0.03;
    {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int k = 0;
        for (std::size_t i = 0; i < e.size(); ++i) {
            // Only points where αd ≤ 1 are used, since τ there is still well above the noise.
            if (!(alpha[i] > 0) || alpha[i] * d > 1) continue;
            const double y = std::log(alpha[i]);
            sx += e[i], sy += y, sxx += e[i] * e[i], sxy += e[i] * y;
            ++k;
        }
        const double det = k * sxx - sx * sx;
        if (k >= 3 && det > 0) {
            const double slope = (k * sxy - sx * sy) / det;
            // On the tail ln α rises with slope 1/EU. The estimate is kept only when it is
            // positive and EU < 1 eV.
            if (slope > 0 && 1 / slope < 1) urbach0 = 1 / slope;
        }
    }
    double best = HUGE_VAL, gap0 = e.front(), strength0 = 1e5, urbach_start = urbach0;
    // The grid has 81 gaps from 0.1 eV below the lowest energy to 0.1 eV above the highest, for
    // each of 5 EU factors: 405 trials.
    const double lo = e.front() - 0.1, hi = e.back() + 0.1;
    for (double factor : {0.5, 0.75, 1.0, 1.5, 2.0}) {
        const double eu = urbach0 * factor;
        for (int g = 0; g <= 80; ++g) {
            const double gap = lo + (hi - lo) * g / 80;
            double sff = 0, sfa = 0;
            std::vector<double> f(e.size());
            for (std::size_t i = 0; i < e.size(); ++i) {
                // With strength 1, f is the model's shape, and the best A in weighted least
                // squares is Σwfα / Σwf².
                f[i] = edge_alpha(e[i], gap, eu, 1.0, p);
                const double w = std::exp(-2 * std::max(alpha[i] * d, 0.0));
                sff += w * f[i] * f[i];
                sfa += w * f[i] * alpha[i];
            }
            if (!(sff > 0) || !(sfa > 0)) continue;
            const double a = sfa / sff;
            double cost = 0;
            for (std::size_t i = 0; i < e.size(); ++i)
                cost += std::pow(std::exp(-a * f[i] * d) - tau[i], 2);
            if (cost < best) {
                best = cost;
                gap0 = gap;
                strength0 = a;
                urbach_start = eu;
            }
        }
    }
    // best stays HUGE_VAL only when every trial was skipped.
    if (!std::isfinite(best)) return result;

    double q[3] = {gap0, urbach_start, std::log(strength0)};
    // The stride of 4 sets how many derivatives are computed per pass. By default ceres::Problem
    // takes ownership of this cost function and deletes it when problem leaves scope, so the
    // Evaluate call below stays within problem's lifetime.
    auto* cost = new ceres::DynamicAutoDiffCostFunction<EdgeResidual, 4>(
        new EdgeResidual{&e, &tau, d, p, scale});
    cost->AddParameterBlock(3);
    // There is one residual for each point.
    cost->SetNumResiduals(static_cast<int>(e.size()));
    ceres::Problem problem;
    problem.AddResidualBlock(cost, nullptr, q);
    ceres::Solver::Options options;
    options.minimizer_type = ceres::TRUST_REGION;
    options.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
    options.linear_solver_type = ceres::DENSE_QR;
    options.max_num_iterations = 200;
    // Relative tolerances well above rounding: with points that lie exactly on the model the
    // cost goes to 0, where tighter ones would never be met.
    options.function_tolerance = 1e-12;
    options.gradient_tolerance = 1e-14;
    options.parameter_tolerance = 1e-12;
    options.num_threads = 1;
    options.logging_type = ceres::SILENT;
    ceres::Solver::Summary summary;
    ceres::Solve(options, &problem, &summary);
    // Both accepted and rejected trust-region steps are counted as iterations.
    result.iterations =
        std::max(0, summary.num_successful_steps) + std::max(0, summary.num_unsuccessful_steps);
    // Any other ending (for example, the iteration limit or a failure) returns without a gap.
    if (summary.termination_type != ceres::CONVERGENCE) return result;
    if (!std::isfinite(q[0]) || !(q[1] > 0) || !std::isfinite(q[2])) return result;

    // The covariance from the Jacobian at the solution.
    std::vector<double> residuals(e.size());
    std::vector<double> jacobian(e.size() * 3);
    double* jac = jacobian.data();
    const double* params[] = {q};
    // The single parameter block gives a row-major n×3 Jacobian, one row per point.
    if (!cost->Evaluate(params, residuals.data(), &jac)) return result;
    Eigen::MatrixXd j(static_cast<Eigen::Index>(e.size()), 3);
    for (std::size_t i = 0; i < e.size(); ++i)
        for (std::size_t c = 0; c < 3; ++c)
            j(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(c)) = jacobian[3 * i + c];
    const double chi2 =
        std::inner_product(residuals.begin(), residuals.end(), residuals.begin(), 0.0);
    // chi2 is divided by n − 3 degrees of freedom, which is at least 3 here.
    result.chi2_red = chi2 / static_cast<double>(e.size() - 3);
    const Eigen::MatrixXd jtj = j.transpose() * j;
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(jtj);
    if (eigen.info() != Eigen::Success) return result;
    const Eigen::VectorXd& lambda = eigen.eigenvalues();
    // Eigen returns the eigenvalues in ascending order. A smallest one below 1e-14 of the largest
    // means a nearly degenerate direction, so no covariance is given.
    if (!(lambda(0) > 1e-14 * lambda(2))) return result;
    // The covariance is (JᵀJ)⁻¹, built from the eigenvectors and inverted eigenvalues and scaled
    // by chi2_red.
    const Eigen::MatrixXd cov = eigen.eigenvectors() * lambda.cwiseInverse().asDiagonal() *
                                eigen.eigenvectors().transpose() * result.chi2_red;
    result.gap_ev = q[0];
    result.urbach_ev = q[1];
    result.strength = std::exp(q[2]);
    result.gap_sigma = std::sqrt(cov(0, 0));
    result.urbach_sigma = std::sqrt(cov(1, 1));
    // The σ of ln A turns into the σ of A through dA = A·d(ln A).
    result.strength_sigma = result.strength * std::sqrt(cov(2, 2));
    // This counts the points on the power-law side of the joint, which edge_fit_lines warns about
    // when it is small.
    for (double x : e)
        if (x >= result.gap_ev + p * result.urbach_ev) ++result.above_joint;
    result.converged = std::isfinite(result.gap_sigma) && std::isfinite(result.urbach_sigma) &&
                       std::isfinite(result.strength_sigma) && std::isfinite(result.strength);
    return result;
}

std::vector<int> proposed_edge_points(const Workspace& ws, double thickness_um) {
    std::vector<int> points;
    const int first = static_cast<int>(ws.Alfa_Inicio), last = ws.Alfa_Fin;
    const double d = thickness_um * 1e-4;
    if (!(d > 0) || first > last) return points;
    // The points by increasing energy, with α d averaged over 7 neighbours.
    std::vector<int> order;
    for (int i = first; i <= last; ++i)
        if (std::isfinite(ws.Alfa(i))) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&ws](int a, int b) { return ws.Energia(a) < ws.Energia(b); });
    const int n = static_cast<int>(order.size());
    std::vector<double> mean(order.size());
    // The average covers 7 neighbours in energy order, fewer at the ends (4 at k = 0), and is then
    // multiplied by d.
    for (int k = 0; k < n; ++k) {
        double sum = 0;
        int count = 0;
        for (int j = std::max(0, k - 3); j <= std::min(n - 1, k + 3); ++j, ++count)
            sum += ws.Alfa(order[static_cast<std::size_t>(j)]);
        mean[static_cast<std::size_t>(k)] = sum / count * d;
    }
    // From where α d rises above the lowest value to stay there (5 points running: a swing of
    // the noise in the transparent part does not start the edge), up to where it first passes
    // the highest: one stretch of the edge.
    constexpr int kStays = 5;
    int start = -1;
    // The start is the first k whose 5 running means are all at least kEdgeLowest.
    for (int k = 0; k + kStays <= n && start < 0; ++k) {
        bool stays = true;
        for (int j = k; j < k + kStays; ++j)
            stays = stays && mean[static_cast<std::size_t>(j)] >= kEdgeLowest;
        if (stays) start = k;
    }
    if (start < 0) return points;
    // The stretch stops at the first mean above kEdgeHighest, or at the last point.
    for (int k = start; k < n && mean[static_cast<std::size_t>(k)] <= kEdgeHighest; ++k)
        points.push_back(order[static_cast<std::size_t>(k)]);
    return points;
}

EdgeFitRequest edge_fit_request(const Workspace& ws, const std::vector<int>& points,
                                double thickness_um, double exponent) {
    EdgeFitRequest r;
    // The thickness is converted from µm to cm.
    r.thickness_cm = thickness_um * 1e-4;
    r.exponent = exponent;
    for (int i : points) {
        r.energy_ev.push_back(ws.Energia(i));
        r.alpha_cm.push_back(ws.Alfa(i));
    }
    return r;
}

std::vector<std::string> edge_fit_lines(const EdgeFitResult& r, double exponent) {
    const auto pair = [](double v, double s) { return value_sigma_text(v, s); };
    // The unit of A follows from α = A(E − Eg)^p / E, which gives cm⁻¹ eV^(1−p): eV⁻¹ for the
    // indirect exponent and eV^½ otherwise.
    std::vector<std::string> lines = {
        "Eg = " + pair(r.gap_ev, r.gap_sigma) + " eV",
        "EU = " + pair(r.urbach_ev * 1000, r.urbach_sigma * 1000) + " meV",
        "A = " + pair(r.strength, r.strength_sigma) +
            (exponent == kEdgeIndirect ? " cm^-1 eV^-1" : " cm^-1 eV^1/2"),
        "chi2red = " + plain_text(r.chi2_red, r.chi2_red < 10 ? 2 : 0) + " (" +
            std::to_string(r.points) + " puntos, " + plain_text(r.energy_min, 4) + " a " +
            plain_text(r.energy_max, 4) + " eV)",
    };
    // Few points above Eg + p·EU leave the gap resting on the shape of the tail, so a warning line
    // is added.
    if (r.above_joint < kEdgeFewAbove)
        lines.push_back("Solo " + std::to_string(r.above_joint) +
                        " puntos por encima de Eg + p EU: Eg depende de la forma de la cola");
    return lines;
}

}  // namespace lumo
