// The edge fit: its model against values computed by hand (numpy), and the fit against scipy's
// least_squares on the same points.
#include "absorption/edge_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lumo {
namespace {

TEST(EdgeModel, ThePowerLawJoinsTheUrbachTailWithoutAStep) {
    // numpy: A (E - Eg)^p / E above Eg + p E_U, A (p E_U)^p / E_t exp((E - E_t)/E_U) below.
    struct Case {
        double e, gap, urbach, strength, p, alpha;
    };
    const Case cases[] = {
        {1.40, 1.42, 0.025, 1e5, 0.5, 2127.0492679021168},
        {1.4325, 1.42, 0.025, 1e5, 0.5, 7804.774790575237},  // the joint itself
        {1.4326, 1.42, 0.025, 1e5, 0.5, 7835.3847272943585},
        {1.50, 1.42, 0.025, 1e5, 0.5, 18856.180831641275},
        {1.20, 1.42, 0.025, 1e5, 0.5, 0.7135455370885594},
        {1.35, 1.40, 0.03, 4e4, 2.0, 2.5211375217377268},
        {1.46, 1.40, 0.03, 4e4, 2.0, 98.63013698630155},
        {1.47, 1.40, 0.03, 4e4, 2.0, 133.33333333333357},
        {1.60, 1.40, 0.03, 4e4, 2.0, 1000.0000000000017},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(edge_alpha(c.e, c.gap, c.urbach, c.strength, c.p) / c.alpha, 1, 1e-13) << c.e;
    // Continuous and of continuous slope in log α at the joint (the 1/E aside).
    const double below = edge_alpha(1.4325 - 1e-9, 1.42, 0.025, 1e5, 0.5);
    const double above = edge_alpha(1.4325 + 1e-9, 1.42, 0.025, 1e5, 0.5);
    EXPECT_NEAR(above / below, 1, 1e-6);
}

// 200 points from lo to hi eV with exp(-α d) + 0.01 sin(7.3 i) as the transmittance, the
// points whose transmittance is positive kept, as the scipy script makes them:
//   E = lo + (hi - lo) i / (n - 1); tau = exp(-model(E) d) + 0.01 sin(7.3 i); keep tau > 0
//   alpha = -log(tau) / d
//   s = 1.4826 median |d2 - median d2| / √6 of tau's second differences
//   least_squares((exp(-model(E, Eg, EU, exp(lnA)) d) - tau) / s, method='lm',
//                 xtol=ftol=gtol=1e-15); cov = inv(J^T J) chi2_red
EdgeFitRequest points(double p, double gap, double urbach, double strength, double d_cm) {
    EdgeFitRequest r;
    r.thickness_cm = d_cm;
    r.exponent = p;
    for (int i = 0; i < 200; ++i) {
        const double e = 1.30 + 0.20 * i / 199;
        const double tau =
            std::exp(-edge_alpha(e, gap, urbach, strength, p) * d_cm) + 0.01 * std::sin(7.3 * i);
        if (!(tau > 0)) continue;
        r.energy_ev.push_back(e);
        r.alpha_cm.push_back(-std::log(tau) / d_cm);
    }
    return r;
}

TEST(EdgeFit, GivesScipysLeastSquaresAndItsErrors) {
    struct Case {
        const char* what;
        EdgeFitRequest request;
        double gap, gap_sigma, urbach, urbach_sigma, strength, strength_sigma, chi2, noise;
    };
    const Case cases[] = {
        {"direct, 2 µm", points(0.5, 1.42, 0.025, 1e5, 2e-4), 1.4200068866842273,
         0.0002798982053733604, 0.025000836810259462, 0.00010645709837343536, 100017.92709345045,
         883.4103863494415, 3.1794952496690647, 0.003993170387978561},
        {"indirect, 5 µm", points(2.0, 1.40, 0.03, 4e4, 5e-4), 1.39966448172923,
         0.0032364809610038866, 0.02990444824217042, 0.0019797653302880192, 39639.04807629841,
         3155.2831831691415, 3.1181306952309997, 0.0040320851253357656},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EdgeFitResult r = fit_absorption_edge(c.request);
        ASSERT_TRUE(r.converged);
        EXPECT_EQ(r.points, 200);
        // Both stop within their tolerances of the same minimum (scipy's 1e-15, Ceres' 1e-12).
        EXPECT_NEAR(r.gap_ev, c.gap, 1e-7);
        EXPECT_NEAR(r.urbach_ev, c.urbach, 1e-7);
        EXPECT_NEAR(r.strength / c.strength, 1, 1e-6);
        // scipy differentiates by finite differences, Ceres exactly: the σ agree to 10⁻⁵.
        EXPECT_NEAR(r.gap_sigma / c.gap_sigma, 1, 1e-5);
        EXPECT_NEAR(r.urbach_sigma / c.urbach_sigma, 1, 1e-5);
        EXPECT_NEAR(r.strength_sigma / c.strength_sigma, 1, 1e-5);
        EXPECT_NEAR(r.chi2_red / c.chi2, 1, 1e-6);
        EXPECT_NEAR(r.noise, c.noise, 1e-15);
        EXPECT_NEAR(r.energy_min, 1.30, 1e-12);
    }
}

TEST(EdgeFit, RefusesWhatCannotBeFitted) {
    EdgeFitRequest few = points(0.5, 1.42, 0.025, 1e5, 2e-4);
    few.energy_ev.resize(5);
    few.alpha_cm.resize(5);
    EXPECT_FALSE(fit_absorption_edge(few).converged) << "5 points";
    EdgeFitRequest thin = points(0.5, 1.42, 0.025, 1e5, 2e-4);
    thin.thickness_cm = 0;
    EXPECT_FALSE(fit_absorption_edge(thin).converged) << "no thickness";
    EdgeFitRequest flat;
    flat.thickness_cm = 1e-4;
    for (int i = 0; i < 50; ++i) {
        flat.energy_ev.push_back(1 + 0.01 * i);
        flat.alpha_cm.push_back(100);
    }
    const EdgeFitResult r = fit_absorption_edge(flat);
    EXPECT_TRUE(!r.converged || (std::isfinite(r.gap_sigma) && std::isfinite(r.gap_ev)))
        << "a flat α has no edge: refused, or finite at least";
}

TEST(EdgeFit, TheResultReadsValueAndSigmaToTwoDigits) {
    EdgeFitResult r;
    r.gap_ev = 1.420131, r.gap_sigma = 0.000612;
    r.urbach_ev = 0.025104, r.urbach_sigma = 0.00091;
    r.strength = 99712, r.strength_sigma = 1234;
    r.chi2_red = 0.982, r.points = 457, r.energy_min = 1.38123, r.energy_max = 1.45229;
    r.above_joint = 40;
    const std::vector<std::string> direct = edge_fit_lines(r, kEdgeDirect);
    ASSERT_EQ(direct.size(), 4u);
    EXPECT_EQ(direct[0], "Eg = 1.42013\u00a0±\u00a00.00061 eV");
    EXPECT_EQ(direct[1], "EU = 25.10\u00a0±\u00a00.91 meV");
    EXPECT_EQ(direct[2], "A = 99700\u00a0±\u00a01200 cm^-1 eV^1/2");
    EXPECT_EQ(direct[3], "chi2red = 0.98 (457 puntos, 1.3812 a 1.4523 eV)");
    EXPECT_EQ(edge_fit_lines(r, kEdgeIndirect)[2], "A = 99700\u00a0±\u00a01200 cm^-1 eV^-1");
    // A thick film's edge that drowns at the joint: the gap rests on the tail's shape.
    r.above_joint = 3;
    EXPECT_EQ(edge_fit_lines(r, kEdgeDirect).back(),
              "Solo 3 puntos por encima de Eg + p EU: Eg depende de la forma de la cola");
}

}  // namespace
}  // namespace lumo
