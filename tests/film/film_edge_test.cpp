// The edge of the simulated films, as the absorption window's edge fit sees the α of the
// envelope method: the gap within 5 meV and the Urbach energy within 10 % wherever the data
// reach above the joint of the power law and the tail; where they do not (a thick film of a
// low gap, whose transmittance drowns about the joint), the fit says that its gap rests on the
// tail's shape.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "absorption/edge_fit.h"
#include "film/film_analysis.h"
#include "film_spectra.h"
#include "workspace/workspace.h"

namespace lumo {
namespace {

struct Film {
    const char* what;
    double d_um, a, b, gap;
};

EdgeFitResult edge_of(const Film& f, std::uint32_t seed) {
    const double gap_nm = 1239.84 / f.gap;
    const test::FilmScan scan = test::film_scan(FilmSample(f.d_um, f.a, f.b, 1.52, f.gap),
                                                0.92 * gap_nm, 2.4 * gap_nm, 5000, seed);
    FilmInput in{scan.lambda_nm, scan.t, 1.52, false, {}};
    const FilmResult r = analyse_film(in);
    EXPECT_EQ(r.refusal, "");
    // What "Enviar a absorción" puts into the absorption spectrum.
    auto ws = std::make_unique<Workspace>();
    int k = 0;
    for (std::size_t i = 0; i < scan.lambda_nm.size(); ++i) {
        if (!r.alpha_cm[i]) continue;
        ++k;
        ws->Energia(k) = static_cast<float>(kFilmEvNm / scan.lambda_nm[i]);
        ws->Alfa(k) = *r.alpha_cm[i];
    }
    ws->Alfa_Inicio = 1;
    ws->Alfa_Fin = static_cast<std::int16_t>(k);
    const double d_um = static_cast<float>(r.thickness_nm / 1000);
    return fit_absorption_edge(
        edge_fit_request(*ws, proposed_edge_points(*ws, d_um), d_um, kEdgeDirect));
}

TEST(FilmEdge, GapAndUrbachEnergyOfEachFilmComeBack) {
    const Film films[] = {
        {"0.5 um, 2.6, 2.6 eV", 0.5, 2.6, 0, 2.6},
        {"0.5 um, 3.5 + 5e4, 1.42 eV", 0.5, 3.5, 5e4, 1.42},
        {"1 um, 2.6 + 2.5e4, 1.9 eV", 1, 2.6, 2.5e4, 1.9},
        {"2 um, 3.5 + 5e4, 1.42 eV", 2, 3.5, 5e4, 1.42},
        {"5 um, 1.8, 2.6 eV", 5, 1.8, 0, 2.6},
        {"5 um, 2.6 + 2.5e4, 1.9 eV", 5, 2.6, 2.5e4, 1.9},
    };
    for (const Film& f : films)
        for (std::uint32_t seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(std::string(f.what) + ", seed " + std::to_string(seed));
            const EdgeFitResult e = edge_of(f, seed);
            ASSERT_TRUE(e.converged);
            std::cout << "[ figures  ] " << f.what << " seed " << seed << ": Eg "
                      << 1000 * (e.gap_ev - f.gap) << " meV (σ " << 1000 * e.gap_sigma << "), E_U "
                      << 1000 * e.urbach_ev << " meV, χ²red " << e.chi2_red << ", " << e.above_joint
                      << " of " << e.points << " points above the joint\n";
            EXPECT_NEAR(e.gap_ev, f.gap, 0.005);
            EXPECT_NEAR(e.urbach_ev, 0.025, 0.0025);
        }
}

// A 5 µm film of a 1.42 eV gap: α d reaches 4 at 13 meV above the gap, 0.5 meV above the
// joint at Eg + E_U/2: only 20 to 28 noisy points lie above the joint, and the gap found (8 to
// 9 meV low in these seeds, with a σ of 3 meV that does not cover it) rests on the shape of
// the tail. The result says so; E_U stays right.
TEST(FilmEdge, AThickFilmWhoseEdgeDrownsAtTheJointSaysSo) {
    const Film f{"5 um, 3.5 + 5e4, 1.42 eV", 5, 3.5, 5e4, 1.42};
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
        const EdgeFitResult e = edge_of(f, seed);
        ASSERT_TRUE(e.converged);
        std::cout << "[ figures  ] " << f.what << " seed " << seed << ": Eg "
                  << 1000 * (e.gap_ev - f.gap) << " meV (σ " << 1000 * e.gap_sigma << "), "
                  << e.above_joint << " points above the joint\n";
        EXPECT_LT(e.above_joint, kEdgeFewAbove);
        EXPECT_EQ(edge_fit_lines(e, kEdgeDirect).size(), 5u);
        EXPECT_NEAR(e.urbach_ev, 0.025, 0.0025);
    }
}

}  // namespace
}  // namespace lumo
