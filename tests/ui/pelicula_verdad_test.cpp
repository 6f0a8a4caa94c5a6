// The truth of the envelope method and of the edge fit, end to end: films of 0.5, 1, 2 and
// 5 µm, dispersive or not, on glass (s = 1.52), scanned in double mode through the menus with
// the simulated detector's 1 % noise over a range from the edge well into the transparent
// region, then "Muestra" > "Película sobre sustrato" as the user opens it, its numbers read off
// the window, α sent to the absorption window and the edge fitted in its α² window with the
// button "Ajuste del borde (Tauc + Urbach)". Each must give back what the film was made with.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "absorption/edge_fit.h"
#include "film/film_analysis.h"
#include "pelicula_steps.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

using test::FilmTruth;
using test::reading_after;

constexpr double kEdgeScanStart = 0.92;  // of the gap's wavelength
constexpr double kEdgeScanEnd = 2.4;

FilmTruth film(const char* what, double d, double a, double b, double gap,
               double end = kEdgeScanEnd) {
    const double gap_nm = 1239.84 / gap;
    return {what, d, a, b, gap, std::round(kEdgeScanStart * gap_nm), std::round(end * gap_nm)};
}

struct Measured {
    test::Reading d, a, b, gap, urbach;
};

// One film through the user's path.
Measured measure(const FilmTruth& f, std::uint32_t seed, bool edge) {
    test::TempFolder folder;
    test::JournalWindow w(folder.path(), test::film_of(f), true, seed);
    test::scan_film(w, f);
    Measured m;
    test::in_film_window(w, [&](Form& pelicula) {
        EXPECT_EQ(pelicula.control("Text_Sustrato").text, "1.52");
        const std::string grosor = pelicula.control("Lab_Grosor").caption;
        const std::string cauchy = pelicula.control("Lab_Cauchy").caption;
        m.d = reading_after(grosor, "d = ");
        m.a = reading_after(cauchy, "A = ");
        m.b = reading_after(cauchy, "B = ");
        std::cout << "[ figures  ] " << f.what << " seed " << seed << ": " << grosor << "; "
                  << cauchy << "\n";
        if (!edge) return;
        w.prompter().expect_form("Alpha", [&](Form& alpha) {
            w.prompter().expect_form("Alfa_Cuad", [&](Form& square) {
                // The box says what the window computes; what matters is read off Text_Corte.
                const Workspace& ws = w.ws;
                const EdgeFitResult r = fit_absorption_edge(edge_fit_request(
                    ws, proposed_edge_points(ws, ws.Grosor), ws.Grosor, kEdgeDirect));
                std::string box;
                for (const std::string& l : edge_fit_lines(r, kEdgeDirect))
                    box += (box.empty() ? "" : "\n") + l;
                w.prompter().expect_message("RESULTADO", box);
                EXPECT_TRUE(square.click("Bot_Borde"));
                const std::string text = square.control("Text_Corte").text;
                m.gap = reading_after(text, "Eg = ");
                m.urbach = reading_after(text, "EU = ");
                std::cout << "[ figures  ] " << f.what << " seed " << seed << ": " << text << "\n";
                square.choose_menu("Alfa_Cuad_Cerrar");
            });
            EXPECT_TRUE(alpha.choose_menu("Calculo_AlfaCuadrado"));
            alpha.choose_menu("Alpha_Cerrar");
        });
        EXPECT_TRUE(pelicula.choose_menu("Pelicula_Enviar"));
    });
    w.prompter().verify();
    return m;
}

// n(λ) = A + B/λ² against the truth over the transparent part of the range (α d below 1 %).
double worst_index_error(const FilmTruth& f, const Measured& m) {
    const FilmSample truth(f.d_um, f.a, f.b, 1.52, f.gap_ev);
    double worst = 0;
    for (double l = f.lon1; l <= f.lon2; l += 5) {
        if (truth.absorption_cm(l) * f.d_um * 1e-4 > 0.01) continue;
        const double n = m.a.value + m.b.value / (l * l);
        worst = std::max(worst, std::fabs(n / truth.index(l) - 1));
    }
    return worst;
}

const FilmTruth kFilms[] = {
    // A 0.5 µm film has only orders 2 to 4 up to 2.4 λ_gap, 3 of its extremes transparent, and
    // the envelopes of the outer ones, whose fringe runs into the range's end or the edge,
    // are not measured better than about 1 %: d comes 0.4-0.5 % low there (1.1 % without
    // noise), within its σ of 1.2 %. Scanned on to 3.2 λ_gap (2800 nm), with orders down to
    // 1.5 and 4 extremes that count, it comes within 0.3 %.
    film("0.5 um, n = 3.5 + 5e4/l2, gap 1.42 eV", 0.5, 3.5, 5e4, 1.42, 3.2),
    film("1 um, n = 2.6 + 2.5e4/l2, gap 1.9 eV", 1.0, 2.6, 2.5e4, 1.9),
    film("2 um, n = 1.8, gap 2.6 eV", 2.0, 1.8, 0, 2.6),
    film("5 um, n = 2.6 + 2.5e4/l2, gap 1.9 eV", 5.0, 2.6, 2.5e4, 1.9),
};

TEST(PeliculaVerdad, ThicknessIndexGapAndUrbachEnergyOfEachFilmComeBack) {
    for (const FilmTruth& f : kFilms) {
        SCOPED_TRACE(f.what);
        const Measured m = measure(f, 1, true);
        const double d = f.d_um;
        EXPECT_NEAR(m.d.value / d, 1, 0.003) << "d within 0.3 %";
        EXPECT_LT(std::fabs(m.d.value - d), 3 * m.d.sigma) << "d within 3 σ";
        EXPECT_LT(worst_index_error(f, m), 0.01) << "n within 1 %";
        // B within 10 %; a film without dispersion, within 10 % of the largest B here.
        EXPECT_NEAR(m.b.value, f.b, 0.1 * std::max(f.b, 5e4)) << "B";
        EXPECT_NEAR(m.gap.value, f.gap_ev, 0.005) << "Eg within 5 meV";
        EXPECT_NEAR(m.urbach.value, 25, 2.5) << "E_U within 10 %";
    }
}

// σ of d is honest: over 10 seeds of the detector's noise the truth lies within 3 σ each time.
TEST(PeliculaVerdad, TheSigmaOfTheThicknessHoldsTheTruthOverTenSeeds) {
    const FilmTruth& f = kFilms[1];
    int within = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        const Measured m = measure(f, seed, false);
        const bool in = std::fabs(m.d.value - f.d_um) < 3 * m.d.sigma;
        within += in;
        EXPECT_TRUE(in) << "seed " << seed << ": " << m.d.value << " ± " << m.d.sigma;
    }
    std::cout << "[ figures  ] " << f.what << ": truth within 3 σ in " << within << " of 10\n";
}

}  // namespace
}  // namespace lumo
