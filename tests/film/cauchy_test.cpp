// The Cauchy fit of n(λ) against numpy's linear least squares:
//   X = [1, 1/λ², (1/λ⁴)]; c = lstsq(X, n); r = n - X c
//   cov = inv(X^T X) (r·r) / (K - p); rms = sqrt(mean(r²))
#include "film/cauchy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lumo {
namespace {

// Seven wavelengths in nm, from 1500 down to 600, one for each index below.
const std::vector<double> kLambda = {1500, 1200, 1000, 900, 800, 700, 600};
// Small offsets added to each index, so neither fit passes exactly through the points and the
// residuals, σ and rms are not zero.
const std::vector<double> kScatter = {0.001, -0.002, 0.0015, 0.0, -0.001, 0.002, -0.0005};

// Builds n = 2.3 + 4e4/λ² + scatter for each λ; at 1000 nm that is 2.3 + 0.04 + 0.0015 = 2.3415.
std::vector<double> indices() {
    std::vector<double> n;
    for (std::size_t k = 0; k < kLambda.size(); ++k)
        n.push_back(2.3 + 4e4 / (kLambda[k] * kLambda[k]) + kScatter[k]);
    return n;
}

TEST(Cauchy, TwoAndThreeTermsAsNumpyFitsThem) {
    const auto two = fit_cauchy(kLambda, indices(), 2);
    ASSERT_TRUE(two);
    EXPECT_NEAR(two->coefficients[0], 2.3000393023644814, 1e-12);
    EXPECT_NEAR(two->coefficients[1], 40074.312334466, 1e-7);
    EXPECT_NEAR(two->sigma[0], 0.0012531712161789968, 1e-12);
    EXPECT_NEAR(two->sigma[1], 791.9795252412484, 1e-8);
    EXPECT_NEAR(two->covariance[0][1], -0.8740517509379014, 1e-10);
    EXPECT_NEAR(two->rms, 0.001327479994610032, 1e-14);
    EXPECT_EQ(two->points, 7);
    const auto three = fit_cauchy(kLambda, indices(), 3);
    ASSERT_TRUE(three);
    EXPECT_NEAR(three->coefficients[0], 2.2993725136857175, 1e-11);
    // The B and C terms are large numbers, so they are held to a relative tolerance rather than an
    // absolute one.
    EXPECT_NEAR(three->coefficients[1] / 41160.75953077612, 1, 1e-9);
    EXPECT_NEAR(three->coefficients[2] / -338364286.0156057, 1, 1e-8);
    EXPECT_NEAR(three->sigma[2] / 1228232538.731947, 1, 1e-8);
    // At 1000 nm, 1/λ² is 1e-6 and 1/λ⁴ is 1e-12, which gives the sum expected here.
    EXPECT_NEAR(cauchy_index(three->coefficients, 1000),
                2.2993725136857175 + 41160.75953077612e-6 - 338364286.0156057e-12, 1e-12);
}

TEST(Cauchy, NeedsMorePointsThanTerms) {
    // With as many points as terms, the fit is expected to give no result.
    EXPECT_FALSE(fit_cauchy({1000, 900}, {2.3, 2.31}, 2));
    EXPECT_FALSE(fit_cauchy({1000, 900, 800}, {2.3, 2.31, 2.32}, 3));
    // Three points at one wavelength also give no result, although three points exceed two terms.
    EXPECT_FALSE(fit_cauchy({1000, 1000, 1000}, {2.3, 2.31, 2.32}, 2)) << "one wavelength";
    EXPECT_TRUE(fit_cauchy({1000, 900, 800}, {2.3, 2.31, 2.32}, 2));
}

}  // namespace
}  // namespace lumo
