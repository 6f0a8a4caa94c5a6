// The envelope method on spectra of the simulated film whose truth is known, as a double-mode
// scan records them (film_spectra.h): 5000 points from 0.92 to 2.4 times the gap's wavelength,
// the detector's 1 % noise, three seeds each. The end-to-end test through the window is
// tests/ui/pelicula_verdad_test.cpp; this one covers more films at less cost.
#include "film/film_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "film/cauchy.h"
#include "film_spectra.h"

namespace lumo {
namespace {

struct Truth {
    const char* what;
    double d_um, a, b, gap;
    // The tolerance of d. 0.3 % wherever the method's own precision allows it; the films with
    // few or faint fringes have a larger σ, and there the σ is what the test holds d to.
    double d_tolerance;
    double end = 2.4;  // the range's end, times the gap's wavelength
    // B to 10 %; scanned on to 3.2 λ_gap a 0.5 µm film gives B from 4 extremes spread over
    // 1000-2800 nm, with a σ of 5-12 % itself, and B is held to 3 σ instead.
    bool b_to_sigma = false;
};

test::FilmScan scan_of(const Truth& f, std::uint32_t seed, double noise) {
    const double gap_nm = 1239.84 / f.gap;
    return test::film_scan(FilmSample(f.d_um, f.a, f.b, 1.52, f.gap), 0.92 * gap_nm, f.end * gap_nm,
                           5000, seed, noise);
}

FilmResult analyse(const test::FilmScan& scan, bool c_term = false) {
    FilmInput in;
    in.lambda_nm = scan.lambda_nm;
    in.t = scan.t;
    in.substrate = 1.52;
    in.c_term = c_term;
    return analyse_film(in);
}

// The largest relative error of the fitted n(λ) over the transparent part (α d below 1 %).
double worst_index_error(const Truth& f, const test::FilmScan& scan, const FilmResult& r) {
    const FilmSample truth(f.d_um, f.a, f.b, 1.52, f.gap);
    double worst = 0;
    for (std::size_t i = 0; i < scan.lambda_nm.size(); i += 10) {
        const double l = scan.lambda_nm[i];
        if (truth.absorption_cm(l) * f.d_um * 1e-4 > 0.01) continue;
        worst = std::max(worst, std::fabs(r.index[i] / truth.index(l) - 1));
    }
    return worst;
}

const Truth kFilms[] = {
    // Four transparent extremes (orders 2 to 3.5): their outer envelopes are not measured
    // better than about 1 %, which leaves d 0.4-0.5 % low with a σ of about 1 %.
    {"0.5 um, 3.5 + 5e4/l2, 1.42 eV", 0.5, 3.5, 5e4, 1.42, 0.01},
    {"0.5 um, 2.6 + 2.5e4/l2, 1.9 eV", 0.5, 2.6, 2.5e4, 1.9, 0.01},
    // The same films scanned on to 3.2 λ_gap: orders down to 1.5, 4 extremes that count.
    {"0.5 um, 3.5 + 5e4/l2, 1.42 eV, to 3.2 l_gap", 0.5, 3.5, 5e4, 1.42, 0.003, 3.2, true},
    {"0.5 um, 2.6 + 2.5e4/l2, 1.9 eV, to 3.2 l_gap", 0.5, 2.6, 2.5e4, 1.9, 0.003, 3.2, true},
    // Eight faint fringes (n = 1.8 on glass of 1.52): σ of d about 0.3 %.
    {"1 um, 1.8, 2.6 eV", 1, 1.8, 0, 2.6, 0.006},
    {"1 um, 2.6 + 2.5e4/l2, 1.9 eV", 1, 2.6, 2.5e4, 1.9, 0.003},
    {"1 um, 3.5 + 5e4/l2, 1.42 eV", 1, 3.5, 5e4, 1.42, 0.003},
    {"2 um, 2.3 + 4e4/l2, 3.0 eV", 2, 2.3, 4e4, 3.0, 0.003},
    {"2 um, 3.5 + 5e4/l2, 1.42 eV", 2, 3.5, 5e4, 1.42, 0.003},
    {"5 um, 1.8, 2.6 eV", 5, 1.8, 0, 2.6, 0.003},
    {"5 um, 2.6 + 2.5e4/l2, 1.9 eV", 5, 2.6, 2.5e4, 1.9, 0.003},
    {"5 um, 3.5 + 5e4/l2, 1.42 eV", 5, 3.5, 5e4, 1.42, 0.003},
};

TEST(FilmAnalysis, ThicknessAndDispersionOfEachFilmComeBack) {
    for (const Truth& f : kFilms) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(f.what) + ", seed " + std::to_string(seed));
            const test::FilmScan scan = scan_of(f, seed, 0.01);
            const FilmResult r = analyse(scan);
            ASSERT_EQ(r.refusal, "");
            const double d = r.thickness_nm / 1000, sigma = r.thickness_sigma_nm / 1000;
            std::cout << "[ figures  ] " << f.what << " seed " << seed << ": d "
                      << 100 * (d / f.d_um - 1) << " % (σ " << 100 * sigma / d << " %), A "
                      << r.cauchy[0] << ", B " << r.cauchy[1] << " ± " << r.cauchy_sigma[1] << ", "
                      << r.counted << " of " << r.rows.size() << " extremes\n";
            EXPECT_NEAR(d / f.d_um, 1, f.d_tolerance);
            EXPECT_LT(std::fabs(d - f.d_um), 3 * sigma) << "σ holds the truth";
            EXPECT_LT(worst_index_error(f, scan, r), 0.01) << "n within 1 %";
            // B within 10 %; without dispersion, within 10 % of the largest B of the table.
            if (f.b_to_sigma)
                EXPECT_LT(std::fabs(r.cauchy[1] - f.b), 3 * r.cauchy_sigma[1]) << "B within 3 σ";
            else
                EXPECT_NEAR(r.cauchy[1], f.b, 0.1 * std::max(f.b, 5e4)) << "B within 10 %";
        }
    }
}

TEST(FilmAnalysis, TheSigmaOfTheThicknessHoldsTheTruthOverTenSeeds) {
    for (const Truth& f : {kFilms[5], kFilms[7], kFilms[10]}) {
        int within = 0;
        for (std::uint32_t seed = 11; seed <= 20; ++seed) {
            const FilmResult r = analyse(scan_of(f, seed, 0.01));
            ASSERT_EQ(r.refusal, "");
            within += std::fabs(r.thickness_nm - 1000 * f.d_um) < 3 * r.thickness_sigma_nm;
        }
        EXPECT_EQ(within, 10) << f.what;
    }
}

TEST(FilmAnalysis, WithoutNoiseTheMethodIsExactWhereTheFilmHasFringesEnough) {
    // A film like the paper's simulated a-Si:H: 1 µm, n = 2.6 + 3·10⁵ nm²/λ², on s = 1.51
    // here 1.52. (The paper's table of n and d at its extremes is not reproduced here.)
    const FilmSample film(1.0, 2.6, 3e5, 1.52, 1.6);
    const test::FilmScan scan = test::film_scan(film, 700, 1900, 5000, 1, 0);
    const FilmResult r = analyse(scan);
    ASSERT_EQ(r.refusal, "");
    // Without noise the envelopes of the extremes nearest the edge still carry the bend of the
    // absorption over their fringe: d within 0.3 %.
    EXPECT_NEAR(r.thickness_nm, 1000, 3);
    EXPECT_NEAR(r.cauchy[0], 2.6, 0.01);
    EXPECT_NEAR(r.cauchy[1], 3e5, 0.02 * 3e5);
    for (const FilmExtremumRow& row : r.rows) {
        if (!row.counts) continue;
        const double m = 2 * film.index(row.extremum.lambda_nm) * 1000 / row.extremum.lambda_nm;
        EXPECT_NEAR(row.order, m, 0.01) << row.extremum.lambda_nm;
        EXPECT_EQ(std::fmod(row.order, 1) == 0, row.extremum.kind == ExtremumKind::Maximum);
    }
    // With the C term the three coefficients; n over the range as good.
    const FilmResult c = analyse(scan, true);
    ASSERT_EQ(c.cauchy.size(), 3u);
    EXPECT_NEAR(cauchy_index(c.cauchy, 1200), film.index(1200), 2e-3);
}

TEST(FilmAnalysis, RefusesWhatTheMethodCannotTake) {
    const Truth& f = kFilms[5];
    const test::FilmScan scan = scan_of(f, 1, 0.01);
    struct Case {
        const char* what;
        FilmInput in;
        std::string refusal;
    };
    FilmInput few;
    few.lambda_nm.assign(scan.lambda_nm.begin(), scan.lambda_nm.begin() + 40);
    few.t.assign(scan.t.begin(), scan.t.begin() + 40);
    FilmInput flat;
    for (int i = 0; i < 500; ++i) {
        flat.lambda_nm.push_back(500 + i);
        flat.t.push_back(0.8);
    }
    FilmInput intensity{scan.lambda_nm, scan.t, 1.52, false, {}};
    for (double& v : intensity.t) v *= 5;  // a single-mode scan: the lamp times T
    FilmInput below_one{scan.lambda_nm, scan.t, 0.9, false, {}};
    FilmInput above_four{scan.lambda_nm, scan.t, 4.5, false, {}};
    const Case cases[] = {
        {"40 points", few,
         "El espectro tiene muy pocos puntos para el método de las envolventes (al menos 50)."},
        {"no fringe", flat,
         "Se necesitan al menos 4 extremos de interferencia (máximos y mínimos) para el método de "
         "las envolventes; hay 0."},
        {"an intensity", intensity,
         "El espectro no es una transmitancia: pasa de 1 (hasta 4.6). Medir en modo doble o "
         "normalizar con un espectro de referencia (menú \"Gráfica\")."},
        {"s below 1", below_one, "El índice del sustrato debe ser un número entre 1 y 4."},
        {"s above 4", above_four, "El índice del sustrato debe ser un número entre 1 y 4."},
    };
    for (const Case& c : cases) EXPECT_EQ(analyse_film(c.in).refusal, c.refusal) << c.what;
}

TEST(FilmAnalysis, AFringeLeftOutIsAWholeOrderAndAnAddedOneReplacesNothing) {
    const test::FilmScan scan = scan_of(kFilms[5], 1, 0.01);
    const FilmResult found = analyse(scan);
    ASSERT_EQ(found.refusal, "");
    FilmInput in{scan.lambda_nm, scan.t, 1.52, false, {}};
    for (std::size_t k = 0; k < found.rows.size(); ++k)
        if (k != 2) in.extrema.push_back(found.rows[k].extremum);
    const FilmResult skipped = analyse_film(in);
    ASSERT_EQ(skipped.refusal, "");
    EXPECT_EQ(skipped.rows.size(), found.rows.size() - 1);
    EXPECT_EQ(skipped.rows[2].order, found.rows[3].order) << "the orders stay where they were";
    EXPECT_NEAR(skipped.thickness_nm, found.thickness_nm, 3 * found.thickness_sigma_nm);
}

}  // namespace
}  // namespace lumo
