// The thickness of a simulated film, end to end: a double-mode scan of the film through the
// menus, its maxima marked with the mouse on the plot and accumulated with "Acumular" as a user
// would, then "Calcular grosor" with the film's index. The order fit must give the film's
// thickness back; the laboratory's line stays what its formula gives for the marked maxima.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/samples.h"
#include "files/number_text.h"
#include "journal_window.h"
#include "scan_steps.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

struct Film {
    const char* what;
    double thickness_um, index, gap_ev;
    const char *lon1, *lon2;
    int points;
    const char* duration;
};

// Where the user clicks the top of each fringe. The user tells the fringes apart by eye: each
// one is looked for within half a spacing of where 2 n d = m lambda puts it (the truth serves
// only to tell one fringe from the next, never to place a top). Within it the top
// is read from the data alone: the highest point of a 7-point running mean, then the vertex of
// a parabola through the points within a sixth of a spacing of it, as the eye averages the
// noise over the top of a fringe.
std::vector<double> fringe_tops(const Workspace& ws, const Film& f) {
    const int n = static_cast<int>(ws.Num_Puntos);
    const auto lambda = [&](int i) { return ws.Lon1 + (i - 1) * (ws.Lon2 - ws.Lon1) / n; };
    const double two_nd = 2 * f.index * f.thickness_um * 1000;  // nm
    std::vector<double> tops;
    for (int m = 1; m < 1000; ++m) {
        const double at = two_nd / m;
        const double spacing = at * at / two_nd;
        // A top too near either end of the scan to be seen as one is not marked.
        if (at - spacing / 6 < ws.Lon1 || at + spacing / 6 > lambda(n)) continue;
        int best = 0;
        double best_mean = -1e300;
        for (int i = 4; i + 3 <= n; ++i) {
            if (std::fabs(lambda(i) - at) > spacing / 2) continue;
            double mean = 0;
            for (int j = i - 3; j <= i + 3; ++j) mean += ws.Espectro(j) / 7.0;
            if (mean > best_mean) best_mean = mean, best = i;
        }
        // Least squares of T = c0 + c1 u + c2 u^2, u = lambda - lambda(best).
        double s[5] = {0, 0, 0, 0, 0}, t[3] = {0, 0, 0};
        for (int i = 1; i <= n; ++i) {
            const double u = lambda(i) - lambda(best);
            if (std::fabs(u) > spacing / 6) continue;
            double p = 1;
            for (int k = 0; k < 5; ++k, p *= u) {
                s[k] += p;
                if (k < 3) t[k] += p * ws.Espectro(i);
            }
        }
        // Cramer's rule on the 3 x 3 normal equations.
        const auto det = [](double a, double b, double c, double d, double e, double g, double h,
                            double k, double l) {
            return a * (e * l - g * k) - b * (d * l - g * h) + c * (d * k - e * h);
        };
        const double d0 = det(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
        const double c1 = det(s[0], t[0], s[2], s[1], t[1], s[3], s[2], t[2], s[4]) / d0;
        const double c2 = det(s[0], s[1], t[0], s[1], s[2], t[1], s[2], s[3], t[2]) / d0;
        tops.push_back(lambda(best) - c1 / (2 * c2));
    }
    std::sort(tops.begin(), tops.end());
    return tops;
}

// 1 / lambda against the order by least squares, each maximum weighing λ⁴ (the click's error
// in λ is an error in 1/λ of σ_λ / λ²), from the plain weighted sums: d and sigma_d in um.
void order_fit(const std::vector<float>& marked, double index, double& d, double& sigma) {
    std::vector<double> l(marked.begin(), marked.end());
    std::sort(l.begin(), l.end());
    const double m = static_cast<double>(l.size());
    double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t k = 0; k < l.size(); ++k) {
        const double x = static_cast<double>(k), y = 1 / l[k], w = std::pow(l[k], 4);
        sw += w, sx += w * x, sy += w * y, sxx += w * x * x, sxy += w * x * y;
    }
    const double b = (sw * sxy - sx * sy) / (sw * sxx - sx * sx);
    const double a = (sy - b * sx) / sw;
    double ssr = 0;
    for (std::size_t k = 0; k < l.size(); ++k) {
        const double r = 1 / l[k] - a - b * static_cast<double>(k);
        ssr += std::pow(l[k], 4) * r * r;
    }
    const double sigma_b = std::sqrt(ssr / (m - 2) / (sxx - sx * sx / sw));
    d = 1 / (2 * index * std::fabs(b)) / 1000;
    sigma = d * sigma_b / std::fabs(b);
}

TEST(ThicknessOfAFilm, TheOrderFitGivesTheFilmBackBesideTheLaboratoryFormula) {
    const Film films[] = {
        // A ZnS-like film, transparent down to 400 nm (gap 3.6 eV).
        {"2 um, n 2.4, 400-1000 nm", 2, 2.4, 3.6, "400", "1000", 3000, "120"},
        // A GaAs-like film below its 1.42 eV gap.
        {"5 um, n 3.5, 950-1500 nm", 5, 3.5, 1.42, "950", "1500", 3000, "120"},
    };
    for (const Film& f : films) {
        SCOPED_TRACE(f.what);
        test::TempFolder folder;
        test::JournalWindow w(folder.path(),
                              std::make_shared<FilmSample>(f.thickness_um, f.index, f.gap_ev));
        test::set_points(w.lumo, w.prompter(), f.points);
        test::set_conditions(w.lumo, w.prompter(), f.duration, f.lon1, f.lon2);
        test::set_double_mode(w.lumo, w.prompter());  // the ratio is the transmittance
        ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
        test::launch(w.lumo, w.prompter());
        test::run_to_end(w.timer(), w.prompter(), f.points);

        const std::vector<double> tops = fringe_tops(w.ws, f);
        ASSERT_GE(tops.size(), 10u);
        const std::string count = std::to_string(tops.size());
        w.prompter().expect_form("Num_Max", [&](Form& d) {
            d.type("Text_Num_Max", count);
            d.click("Command1");
        });
        w.prompter().expect_message(
            "INFORMACION",
            "Marcar los máximos con el puntero del ratón,  pulsando el botón izquierdo, y "
            "acumular pulsando el botón que aparece en la pantalla");
        ASSERT_TRUE(w.lumo.choose_menu("Muestra_Calc_Grosor"));

        // Each top clicked on the plot, then "Acumular"; the last press asks for the index.
        std::vector<float> marked;
        const double lon1 = w.ws.Lon1, lon2 = w.ws.Lon2;
        for (std::size_t k = 0; k < tops.size(); ++k) {
            const double x = 500 * (tops[k] - lon1) / (lon2 - lon1);
            ASSERT_TRUE(w.lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, x, 40}));
            marked.push_back(static_cast<float>(text_value(w.lumo.control("PuntX").text)));
            if (k + 1 < tops.size()) {
                ASSERT_TRUE(w.lumo.click("Bot_Acumula"));
            }
        }

        // What the box must say, computed here from the marked wavelengths.
        double spacing = 0, mean = 0;
        for (std::size_t k = 1; k < marked.size(); ++k)
            spacing += static_cast<double>(marked[k]) - static_cast<double>(marked[k - 1]);
        spacing /= static_cast<double>(marked.size() - 1);
        for (float l : marked) mean += l;
        mean /= static_cast<double>(marked.size());
        const float laboratory = static_cast<float>(mean * mean / (1000 * spacing * 2 * f.index));
        std::string lab_text = number_text(laboratory);
        if (lab_text.size() > 5) lab_text.resize(6);
        double d = 0, sigma = 0;
        order_fit(marked, f.index, d, sigma);
        const int decimals = 1 - static_cast<int>(std::floor(std::log10(sigma)));
        const std::string expected =
            "Grosor de la muestra: " + lab_text +
            " micras\nGrosor por órdenes de interferencia: " + plain_text(d, decimals) + " ± " +
            plain_text(sigma, decimals) + " µm (" + count + " máximos)";
        w.prompter().expect_form("Ind_frm", [&](Form& dlg) {
            dlg.type("Text_Indice", bare_text(f.index));
            dlg.click("Command1");
        });
        w.prompter().expect_message("RESULTADO", expected);
        ASSERT_TRUE(w.lumo.click("Bot_Acumula"));
        w.prompter().verify();

        EXPECT_NEAR(d / f.thickness_um, 1, 0.002) << d << " um";
        EXPECT_LT(sigma / d, 0.005) << sigma << " um";
        EXPECT_FLOAT_EQ(w.ws.Grosor, laboratory);
        std::cout << "[ figures  ] " << f.what << ": " << tops.size() << " maxima; orders " << d
                  << " +- " << sigma << " um (" << 100 * (d / f.thickness_um - 1) << " %, sigma "
                  << 100 * sigma / d << " %); laboratory " << laboratory << " um ("
                  << 100 * (laboratory / f.thickness_um - 1) << " %)\n";
    }
}

}  // namespace
}  // namespace lumo
