// The pseudo-Voigt peak shape: its value built two ways, its refinement against scipy's
// curve_fit with the same model, its mixing η recovered from noisy lines, and the peak files
// that carry η as a fourth number.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "energy/peak_file.h"
#include "energy/peak_fit.h"
#include "energy/peak_model.h"
#include "energy/refine.h"
#include "files/file_io.h"
#include "files/records.h"
#include "files/run_error.h"
#include "support/test_data.h"

namespace lumo {
namespace {

struct Points {
    std::vector<double> e, y;
};

Points read_fixture(const std::string& name) {
    Points p;
    RecordReader r(read_file(test::data(name)));
    while (!r.eof()) {
        p.e.push_back(r.number());
        p.y.push_back(r.number());
    }
    return p;
}

TEST(PseudoVoigt, IsTheMixOfTheWindowsLorentzianAndAGaussianOfTheSameHalfWidth) {
    const double e0 = 2, a = 3, w = 0.01;
    for (double eta : {0.0, 0.3, 0.6, 1.0})
        for (double e : {2.0, 2.004, 2.01, 2.02, 1.97}) {
            SCOPED_TRACE(eta);
            SCOPED_TRACE(e);
            // The Gaussian of the same half width: the energy window's exp(-r²) with its width
            // scaled by 1 / sqrt(ln 2), so that both halve at E0 ± w.
            const double gauss = peak_term(false, 1.0, e, e0, a, w / std::sqrt(std::numbers::ln2));
            const double lorentz = peak_term(true, 1.0, e, e0, a, w);
            EXPECT_NEAR(peak_value(kPseudoVoigt, 1, e, e0, a, w, eta),
                        eta * lorentz + (1 - eta) * gauss, 1e-14);
        }
    // Half height at E0 ± w whatever the mixing; the Lorentzian's wings are the wider.
    for (double eta : {0.0, 0.25, 0.8, 1.0}) {
        EXPECT_NEAR(peak_value(kPseudoVoigt, 2, 2.01, 2, 3, 0.01, eta), 1.5, 1e-12);
        EXPECT_NEAR(peak_value(kPseudoVoigt, 2, 1.99, 2, 3, 0.01, eta), 1.5, 1e-12);
    }
    EXPECT_GT(peak_value(kPseudoVoigt, 1, 2.05, 2, 3, 0.01, 0.9),
              peak_value(kPseudoVoigt, 1, 2.05, 2, 3, 0.01, 0.1));
    EXPECT_TRUE(known_shape(kPseudoVoigt));
}

// tests/data/pseudo_voigt_eta06.csv: 401 points E = 1.70..1.80 eV of one pseudo-Voigt
// (E0 1.75 eV, A 5, w 0.006 eV, η 0.6) on a constant 0.3 with normal noise of σ 0.02, and the
// fit of scipy 1.10.1 from the same start, by this script:
//   rng = np.random.RandomState(27); E = np.linspace(1.70, 1.80, 401)
//   def model(E, e0, a, w, eta, c):
//       r = (E - e0) / w
//       return a * (eta / (1 + r*r) + (1 - eta) * np.exp(-np.log(2) * r*r)) + c
//   y = model(E, 1.75, 5.0, 0.006, 0.6, 0.3) + rng.normal(0, 0.02, E.size)
//   popt, pcov = curve_fit(model, E, y, p0=[1.7505, 4.5, 0.007, 0.5, 0.25], method="lm",
//                          xtol=1e-15, ftol=1e-15, gtol=1e-15, maxfev=100000)
//   sigma = np.sqrt(np.diag(pcov))
TEST(PseudoVoigt, RefinementAgreesWithCurveFitOnTheSameModel) {
    const Points p = read_fixture("pseudo_voigt_eta06.csv");
    ASSERT_EQ(p.e.size(), 401u);
    RefineRequest r;
    r.pseudo_voigt = true;
    r.energies = p.e;
    r.values = p.y;
    Peak start{1.7505, 4.5, 0.007};
    start.eta = 0.5;
    r.start = {start};
    r.background = Background::Constant;
    r.background_start = {0.25};
    const RefineResult g = refine_peaks(r);
    ASSERT_TRUE(g.converged);
    ASSERT_EQ(g.per_peak, 4u);
    ASSERT_EQ(g.sigma.size(), 5u);
    const double expected[5] = {1.750003101592014, 5.0016920311654705, 0.005992091468841126,
                                0.6019586432564553, 0.30034441504116516};
    const double sigma[5] = {5.269502076124301e-06, 0.005482322525298236, 9.011643593439253e-06,
                             0.005421612021591909, 0.0018009002723169873};
    const double got[5] = {g.peaks[0].energia, g.peaks[0].altura, std::fabs(g.peaks[0].anchura),
                           g.peaks[0].eta, g.background_values[0]};
    for (int j = 0; j < 5; ++j) {
        EXPECT_NEAR(got[j], expected[j], 1e-6 * std::fabs(expected[j])) << "parameter " << j;
        EXPECT_NEAR(g.sigma[static_cast<std::size_t>(j)], sigma[j], 1e-6 * sigma[j])
            << "error " << j;
    }
    EXPECT_NEAR(g.chi2_red, 0.00040350645580340753, 1e-6 * 0.00040350645580340753);
}

// Lines of η = 0.6 with normal noise of 1 % of their height, five seeds: η comes back within
// 0.05, and the window's report says it.
TEST(PseudoVoigt, MixingOfANoisyLineComesBackWithinFiveHundredths) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 gen(seed);
        std::normal_distribution<double> noise(0, 0.05);
        RefineRequest r;
        r.pseudo_voigt = true;
        for (int i = 0; i < 300; ++i) {
            const double e = 1.76 + 0.06 * i / 299.0;
            r.energies.push_back(e);
            r.values.push_back(pseudo_voigt_term(e, 1.79, 5.0, 0.004, 0.6) + 0.2 + noise(gen));
        }
        Peak start{1.7902, 4, 0.005};
        start.eta = 0.5;
        r.start = {start};
        r.background = Background::Linear;
        r.background_start = {0.2, 0};
        const RefineResult g = refine_peaks(r);
        ASSERT_TRUE(g.converged);
        EXPECT_NEAR(g.peaks[0].eta, 0.6, 0.05);
        EXPECT_NEAR(g.peaks[0].energia, 1.79, 5e-5);
        const std::string report = refinement_report(g, 1239.8);
        EXPECT_NE(report.find("η ="), std::string::npos) << report;
    }
}

TEST(PseudoVoigt, MixingStaysWithinZeroAndOne) {
    // A pure Gaussian line asks for η below 0; the fit stops at 0.
    RefineRequest r;
    r.pseudo_voigt = true;
    for (int i = 0; i < 200; ++i) {
        const double e = 1.9 + 0.2 * i / 199.0;
        r.energies.push_back(e);
        r.values.push_back(4 * std::exp(-std::numbers::ln2 * std::pow((e - 2) / 0.01, 2)) +
                           0.001 * std::sin(37.0 * i));
    }
    Peak start{2.001, 3.5, 0.012};
    start.eta = 0.7;
    r.start = {start};
    const RefineResult g = refine_peaks(r);
    ASSERT_TRUE(g.converged);
    EXPECT_GE(g.peaks[0].eta, 0.0);
    EXPECT_LT(g.peaks[0].eta, 0.01);
    EXPECT_NEAR(g.peaks[0].energia, 2, 1e-5);
}

// The hand fit with the new shape: the marked peak starts at η = 0.5, the table keeps each
// peak's η, and the refined η goes into the table.
TEST(PseudoVoigt, TableKeepsEachPeaksMixing) {
    Workspace ws;
    ws.Tipo_Pico = kPseudoVoigt;
    ws.Indice_Pico = 1;
    mark_energy(ws, "2.0", "3");
    EXPECT_EQ(ws.Pico_Eta, 0.5);
    ws.Pico_Anchura = 0.01f;
    ws.Pico_Eta = 0.8;
    ASSERT_TRUE(Acumular_Pico(ws));
    const std::vector<Peak> peaks = table_peaks(ws);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_EQ(peaks[0].eta, 0.8);
}

void table_of(Workspace& ws, double tipo, std::initializer_list<Peak> peaks) {
    ws.Tipo_Pico = tipo;
    ws.Indice_Pico = 1;
    for (const Peak& p : peaks) {
        ws.Pico_Energia = p.energia;
        ws.Pico_Altura = p.altura;
        ws.Pico_Anchura = static_cast<float>(p.anchura);
        ws.Pico_Eta = p.eta;
        Acumular_Pico(ws);
    }
}

TEST(PeakFile, PseudoVoigtPeaksCarryTheirMixingAsAFourthNumber) {
    Workspace ws;
    Peak a{2.25, 1.5, 0.01}, b{1.75, 30000, 0.0125};
    a.eta = 0.6;
    b.eta = 0.25;
    table_of(ws, kPseudoVoigt, {a, b});
    EXPECT_EQ(peak_file_bytes(ws), "2.25,1.5,.01,.6\r\n1.75,30000,.0125,.25\r\n");
    // The other shapes keep the laboratory's three numbers.
    ws.Tipo_Pico = kLorentziana;
    EXPECT_EQ(peak_file_bytes(ws), "2.25,1.5,.01\r\n1.75,30000,.0125\r\n");
}

TEST(PeakFile, ReadsThreeOrFourNumbersALine) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t peaks;
        bool with_eta;
        int error;  // 0: read
        int line;
    };
    const Case cases[] = {
        {"three numbers, as the laboratory's files", "2.25,1.5,.01\r\n1.75,3,.0125\r\n", 2, false,
         0, 0},
        {"four numbers", "2.25,1.5,.01,.6\r\n", 1, true, 0, 0},
        {"no end of line, blank lines after", "2.25,1.5,.01\n\r\n\r\n", 1, false, 0, 0},
        {"empty", "", 0, false, 0, 0},
        {"two numbers", "2.25,1.5\r\n", 0, false, 13, 1},
        {"five numbers", "1,2,3,4,5\r\n", 0, false, 13, 1},
        {"a mixed file", "2.25,1.5,.01\r\n1.75,3,.0125,.5\r\n", 0, false, 13, 2},
        {"a text", "2.25,abc,.01\r\n", 0, false, 13, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int line = -1;
        if (c.error == 0) {
            const PeakFileContents got = read_peak_file(c.bytes, line);
            EXPECT_EQ(got.peaks.size(), c.peaks);
            EXPECT_EQ(got.with_eta, c.with_eta);
        } else {
            try {
                read_peak_file(c.bytes, line);
                ADD_FAILURE() << "read";
            } catch (const RunError& e) {
                EXPECT_EQ(e.number, c.error);
                EXPECT_EQ(line, c.line);
            }
        }
    }
    std::string many;
    for (int i = 0; i < 21; ++i) many += "2,1,.01\r\n";
    int line = 0;
    EXPECT_THROW(read_peak_file(many, line), RunError);
    // What the writer writes comes back.
    Workspace ws;
    Peak a{2.25, 1.5, 0.01};
    a.eta = 0.6;
    table_of(ws, kPseudoVoigt, {a});
    const PeakFileContents back = read_peak_file(peak_file_bytes(ws), line);
    ASSERT_EQ(back.peaks.size(), 1u);
    EXPECT_EQ(back.peaks[0].eta, 0.6);
    EXPECT_FLOAT_EQ(static_cast<float>(back.peaks[0].anchura), 0.01f);
}

}  // namespace
}  // namespace lumo
