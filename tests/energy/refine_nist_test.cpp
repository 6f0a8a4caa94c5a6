// The refinement against certified reference fits: NIST's Statistical Reference Datasets
// Gauss1, Gauss2 and Gauss3 (tests/data/Gauss*.dat, as NIST publishes them), two Gaussians on a
// decaying exponential background,
//   y = b1 exp(-b2 x) + b3 exp(-(x - b4)^2 / b5^2) + b6 exp(-(x - b7)^2 / b8^2),
// which is the energy window's Gaussian (divisor 1, so NIST's b5 and b8 are the half widths w
// themselves, times 1) on "Fondo exponencial". From both of NIST's starting points every
// parameter, its standard deviation and the residual sum of squares must agree with the
// certified values to 6 significant digits (a relative difference under 1e-6).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "energy/refine.h"
#include "support/test_data.h"

namespace lumo {
namespace {

struct Certified {
    double start[2][8] = {};  // b1..b8 of NIST's Start 1 and Start 2
    double value[8] = {};
    double sd[8] = {};
    double rss = 0;
    std::vector<double> x, y;
};

// Reads a StRD file: the lines "  bK =  start1  start2  certified  sd", the residual sum of
// squares, and the data after the line "Data:   y          x" (an earlier "Data:" line
// describes the response).
Certified read_strd(const std::string& name) {
    Certified c;
    std::ifstream in(test::data(name));
    EXPECT_TRUE(in) << name;
    std::string line;
    bool data = false;
    int parameters = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream s(line);
        if (data) {
            double y = 0, x = 0;
            if (s >> y >> x) {
                c.x.push_back(x);
                c.y.push_back(y);
            }
            continue;
        }
        std::string word;
        s >> word;
        if (word == "Data:" && line.find(" y ") != std::string::npos) {
            data = true;
        } else if (word.size() == 2 && word[0] == 'b' && word[1] >= '1' && word[1] <= '8') {
            const int k = word[1] - '1';
            std::string equals;
            s >> equals >> c.start[0][k] >> c.start[1][k] >> c.value[k] >> c.sd[k];
            ++parameters;
        } else if (line.find("Residual Sum of Squares:") != std::string::npos) {
            c.rss = std::stod(line.substr(line.find(':') + 1));
        }
    }
    EXPECT_EQ(parameters, 8) << name;
    return c;
}

// The request for b1..b8: peaks (E0, A, w) = (b4, b3, b5) and (b7, b6, b8), background
// (b1, b2).
RefineRequest request_from(const Certified& c, const double* b) {
    RefineRequest r;
    r.lorentzian = false;
    r.gauss_divisor = 1;
    r.start = {{b[3], b[2], b[4]}, {b[6], b[5], b[7]}};
    r.background = Background::Exponential;
    r.background_start = {b[0], b[1]};
    r.energies = c.x;
    r.values = c.y;
    return r;
}

// Result j (E0, A, w, E0, A, w, b, c) is NIST's parameter b(index[j] + 1).
constexpr int kIndex[8] = {3, 2, 4, 6, 5, 7, 0, 1};

TEST(RefinementNist, GivesTheCertifiedFitsBackFromBothStartingPoints) {
    for (const char* name : {"Gauss1.dat", "Gauss2.dat", "Gauss3.dat"}) {
        const Certified c = read_strd(name);
        ASSERT_EQ(c.x.size(), 250u) << name;
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(std::string(name) + ", start " + std::to_string(start + 1));
            const RefineResult got = refine_peaks(request_from(c, c.start[start]));
            ASSERT_TRUE(got.converged);
            ASSERT_EQ(got.sigma.size(), 8u);
            const double value[8] = {
                got.peaks[0].energia,     got.peaks[0].altura,     std::fabs(got.peaks[0].anchura),
                got.peaks[1].energia,     got.peaks[1].altura,     std::fabs(got.peaks[1].anchura),
                got.background_values[0], got.background_values[1]};
            double worst = std::fabs(got.rss - c.rss) / c.rss;
            for (int j = 0; j < 8; ++j) {
                const int b = kIndex[j];
                worst = std::max(
                    {worst, std::fabs(value[j] - c.value[b]) / std::fabs(c.value[b]),
                     std::fabs(got.sigma[static_cast<std::size_t>(j)] - c.sd[b]) / c.sd[b]});
                EXPECT_NEAR(value[j], c.value[b], 1e-6 * std::fabs(c.value[b])) << "b" << b + 1;
                EXPECT_NEAR(got.sigma[static_cast<std::size_t>(j)], c.sd[b], 1e-6 * c.sd[b])
                    << "sd of b" << b + 1;
            }
            EXPECT_NEAR(got.rss, c.rss, 1e-6 * c.rss);
            std::printf(
                "[ figure ] %s start %d: worst relative difference %.2g (%.1f digits), "
                "%d iterations\n",
                name, start + 1, worst, -std::log10(std::max(worst, 1e-300)), got.iterations);
            EXPECT_EQ(got.points, 250);
        }
    }
}

}  // namespace
}  // namespace lumo
