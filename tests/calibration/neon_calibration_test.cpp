// The neon calibration: the least-squares polynomial against values worked out with mpmath,
// the lines found in a spectrum, and the calibration of simulated lamp scans through a drive
// with a known error, which it must give back.
#include "calibration/neon_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "acquisition/samples.h"
#include "calibration/line_search.h"
#include "calibration/neon_lines.h"

namespace lumo {
namespace {

// Pairs (read, true) with a scatter of about 0.008 nm. The expected values from mpmath at 50
// digits, X the Vandermonde matrix of the readings:
//   c = (XᵀX)⁻¹ XᵀY;  s² = |Y - Xc|² / (N - p);  σ(c_k) = sqrt(s² [(XᵀX)⁻¹]_kk)
TEST(FitCalibration, LinearAndQuadraticAgreeWithMpmath) {
    const double read[] = {585.2, 614.1, 640.0, 667.6, 703.0, 724.3, 753.4};
    const double truth[] = {585.6035, 614.5252, 640.4321, 668.0517, 703.4955, 724.8166, 753.9331};
    std::vector<CalibrationLine> pairs;
    for (int k = 0; k < 7; ++k) pairs.push_back({read[k], 0, truth[k], 0});
    struct Case {
        int degree;
        std::vector<double> c, sigma_c;
        double sigma;
    };
    const Case cases[] = {
        {1,
         {-0.075667271056148658, 1.0008079552217325},
         {0.037937166669572327, 5.6452236065147455e-5},
         0.0084138146525381466},
        {2,
         {0.60549868793959149, 0.99875820962446715, 1.5310877804790001e-6},
         {0.48520003258093405, 0.0014572290588719013, 1.0878157682862966e-6},
         0.0076929022252393527},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.degree);
        const auto fit = fit_calibration(pairs, k.degree);
        ASSERT_TRUE(fit);
        ASSERT_EQ(fit->c.size(), k.c.size());
        for (std::size_t j = 0; j < k.c.size(); ++j) {
            // c0 of the quadratic is the difference of large terms: compared where it counts,
            // as the calibrated wavelength it gives.
            EXPECT_NEAR(fit->c[j], k.c[j], 1e-8 * std::max(1.0, std::fabs(k.c[j]))) << j;
            EXPECT_NEAR(fit->sigma_c[j], k.sigma_c[j], 1e-7 * k.sigma_c[j]) << j;
        }
        EXPECT_NEAR(fit->sigma_nm, k.sigma, 1e-9 * k.sigma);
        for (const CalibrationLine& l : fit->lines) {
            double v = 0;
            for (std::size_t j = k.c.size(); j-- > 0;) v = v * l.read_nm + k.c[j];
            EXPECT_NEAR(fit->apply(l.read_nm), v, 1e-9);
            EXPECT_NEAR(l.residual_nm, l.true_nm - v, 1e-9);
        }
    }
    // Not more pairs than coefficients, or readings all alike: nothing to fit.
    EXPECT_FALSE(fit_calibration({pairs[0], pairs[1]}, 1));
    EXPECT_FALSE(fit_calibration({pairs[0], pairs[0], pairs[0], pairs[0]}, 1));
    EXPECT_FALSE(fit_calibration(pairs, 3));
}

// A scan of the simulated lamp over readings lon1..lon2 (N points), through a drive that
// passes true = drive(reading), with normal noise of `noise` on each point.
template <class Drive>
SpectrumPoints lamp_scan(double lon1, double lon2, int n, Drive drive, double noise,
                         std::uint32_t seed = 1) {
    const NeonSample lamp;
    std::mt19937 gen(seed);
    std::normal_distribution<double> scatter(0, noise > 0 ? noise : 1);
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
        const double reading = lon1 + i * (lon2 - lon1) / n;
        values.push_back(lamp.light({drive(reading), 0}) + (noise > 0 ? scatter(gen) : 0));
    }
    return *spectrum_points(lon1, lon2, values);
}

TEST(CalibrateNeon, GivesBackTheDrivesOffsetAndScale) {
    struct Case {
        const char* what;
        double offset, scale, lon1, lon2;
        int n;
        double noise;
    };
    const Case cases[] = {
        {"a drive 0.35 nm off and 0.04 % long, 540-750 nm", 0.35, 1.0004, 540, 750, 5000, 0.001},
        {"an offset larger than the lines' spacing", 3.7, 0.9995, 540, 750, 5000, 0.001},
        {"a short red scan", -1.2, 1.0, 690, 760, 2000, 0.002},
        {"no error at all, no noise", 0, 1, 580, 680, 4000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto drive = [&c](double r) { return c.offset + c.scale * r; };
        const NeonCalibration n =
            calibrate_neon(lamp_scan(c.lon1, c.lon2, c.n, drive, c.noise), "14/12/2025");
        ASSERT_TRUE(n.linear) << n.refusal;
        const WavelengthCalibration& k = *n.linear;
        EXPECT_EQ(k.fecha, "14/12/2025");
        EXPECT_GE(k.lines.size(), 5u);
        for (double r = c.lon1; r <= c.lon2; r += 10) EXPECT_NEAR(k.apply(r), drive(r), 0.002) << r;
        EXPECT_LT(k.sigma_nm, 0.002);
        // Every line used is a tabulated one, once, and none of the blended pair at 597.5 nm.
        for (std::size_t j = 0; j < k.lines.size(); ++j) {
            EXPECT_NE(k.lines[j].true_nm, 597.4627);
            EXPECT_NE(k.lines[j].true_nm, 597.5534);
            EXPECT_NEAR(k.lines[j].residual_nm, 0, 0.003);
            for (std::size_t i = 0; i < j; ++i) EXPECT_NE(k.lines[i].true_nm, k.lines[j].true_nm);
        }
        EXPECT_FALSE(n.curved);
    }
}

TEST(CalibrateNeon, OffersTheQuadraticTermWhenTheResidualsCurve) {
    // A drive whose dispersion drifts: 3e-5 nm⁻¹ (reading - 640)², 0.3 nm at the ends.
    const auto drive = [](double r) { return 0.2 + r + 3e-5 * (r - 640) * (r - 640); };
    const NeonCalibration n = calibrate_neon(lamp_scan(540, 750, 5000, drive, 0.001), "");
    ASSERT_TRUE(n.linear) << n.refusal;
    ASSERT_TRUE(n.quadratic);
    EXPECT_TRUE(n.curved);
    EXPECT_LT(n.quadratic->sigma_nm, n.linear->sigma_nm / 10);
    EXPECT_NEAR(n.quadratic->c[2], 3e-5, 1e-6);
    for (double r = 550; r <= 740; r += 10) EXPECT_NEAR(n.quadratic->apply(r), drive(r), 0.003);
}

TEST(CalibrateNeon, RefusesWhatIsNotALampScan) {
    // The ruby: two lines, neither a neon line.
    std::vector<double> ruby;
    const RubySample sample(0);
    for (int i = 0; i < 1000; ++i) ruby.push_back(sample.light({690 + i * 0.01, 0}));
    const NeonCalibration a = calibrate_neon(*spectrum_points(690, 700, ruby), "");
    EXPECT_FALSE(a.linear);
    EXPECT_NE(a.refusal.find("al menos 3"), std::string::npos) << a.refusal;
    // A flat spectrum.
    const NeonCalibration b =
        calibrate_neon(*spectrum_points(600, 610, std::vector<double>(500, 1.0)), "");
    EXPECT_FALSE(b.linear);
    EXPECT_FALSE(b.refusal.empty());
}

TEST(FindLines, FindsTheLinesAboveTheNoiseAndNotTheNoise) {
    const auto drive = [](double r) { return r; };
    const SpectrumPoints s = lamp_scan(630, 660, 1500, drive, 0.002);
    const NoiseLevel noise = noise_level(s.values);
    EXPECT_NEAR(noise.baseline, 0.1, 0.005);
    // The lines' flanks take a few of the differences: the estimate errs a little high.
    EXPECT_NEAR(noise.sigma, 0.002, 0.0007);
    const std::vector<FoundLine> found = find_lines(s);
    // 630.4789 ... 653.2882: the table lines within the scan, but for 659.8953 nm, which the
    // end of the scan (the last point at 659.98 nm) cuts before its half height.
    std::vector<double> expected;
    for (double t : neon_lines_nm())
        if (t > 630 && t < 659) expected.push_back(t);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
        EXPECT_NEAR(found[k].nm, expected[k], 0.03);
        EXPECT_NEAR(found[k].fwhm_nm, 0.2, 0.06) << found[k].nm;
    }
}

TEST(CalibrationFormula, SaysTheLinesAndTheScatter) {
    WavelengthCalibration c;
    c.c = {0.35, 1.0004};
    c.sigma_nm = 0.00123;
    c.lines.resize(12);
    EXPECT_EQ(calibration_formula(c), "λ = 0.35 + 1.0004·λ, σ = .0012 nm, 12 líneas");
    EXPECT_EQ(calibration_formula(c, "lambda", "sigma"),
              "lambda = 0.35 + 1.0004·lambda, sigma = .0012 nm, 12 líneas");
    c.c = {-0.5, 1.001, -2.5e-6};
    c.sigma_nm = 3.14e-5;
    EXPECT_EQ(calibration_formula(c), "λ = -0.5 + 1.001·λ - 2.5E-06·λ², σ = 3.1E-05 nm, 12 líneas");
}

}  // namespace
}  // namespace lumo
