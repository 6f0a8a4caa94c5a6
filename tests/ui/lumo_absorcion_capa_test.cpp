// The absorption edge of the simulated film, measured as a user would: a double-mode scan of
// `capa` (1 µm, n 3.5, gap 1.50 eV) across the edge, the limits marked on the plot, α
// calculated, and the gap read from the (αE)² plot by the least-squares line over the points
// where α lies between 30 % and 80 % of its largest value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "absorption_steps.h"
#include "acquisition/samples.h"
#include "journal_window.h"
#include "scan_steps.h"

namespace lumo {
namespace {

constexpr double kGap = 1.50;

struct ScanRange {
    int points;
    double lon1, lon2;
    double wavelength(int i) const { return lon1 + (i - 1) * (lon2 - lon1) / points; }
};
const ScanRange kEdgeScan{700, 700, 1050};

// The film's fringes in the transparent part (below 1.40 eV, beyond 885 nm), smoothed over 7
// points: the point, nearest the long-wavelength end, where they cross their mean level
// √(Tmax Tmin). There the transparent film transmits what it transmits on average, and the
// calculation's scale to the plate's T0 is least biased by the fringe the point stands on.
double fringe_mean_crossing(const Workspace& ws, const ScanRange& r) {
    std::vector<double> smooth(static_cast<std::size_t>(r.points + 1), 0);
    for (int i = 4; i <= r.points - 3; ++i)
        for (int j = i - 3; j <= i + 3; ++j)
            smooth[static_cast<std::size_t>(i)] += ws.Espectro(j) / 7.0;
    int first = 1;
    while (r.wavelength(first) < 885) ++first;
    const int last = r.points - 3;
    const auto [lo, hi] = std::minmax_element(smooth.begin() + first, smooth.begin() + last + 1);
    const double level = std::sqrt(*lo * *hi);
    for (int i = last; i > first; --i) {
        const double here = smooth[static_cast<std::size_t>(i)] - level;
        const double before = smooth[static_cast<std::size_t>(i - 1)] - level;
        if (here * before <= 0) return r.wavelength(i);
    }
    ADD_FAILURE() << "no crossing";
    return r.wavelength(last);
}

// A double-mode scan of the film, thickness `micras`, over the range.
void scan_film(test::JournalWindow& w, const ScanRange& r) {
    test::set_points(w.lumo, w.prompter(), r.points);
    test::set_conditions(w.lumo, w.prompter(), std::to_string(r.points / 4),
                         std::to_string(static_cast<int>(r.lon1)),
                         std::to_string(static_cast<int>(r.lon2)));
    test::set_double_mode(w.lumo, w.prompter());
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    test::launch(w.lumo, w.prompter());
    test::run_to_end(w.timer(), w.prompter(), r.points);
}

double number_after(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no \"" << key << "\" in \"" << text << "\"";
        return 0;
    }
    return std::stod(text.substr(at + key.size()));
}

TEST(LumoAbsorcionCapa, TheGapOfTheScannedFilmComesBackWithinTenMeV) {
    test::JournalWindow w("", std::make_shared<FilmSample>(1.0, 3.5, kGap));
    scan_film(w, kEdgeScan);
    // The scan is the transmittance already (the double mode's ratio): nothing to normalise.
    const double reference = fringe_mean_crossing(w.ws, kEdgeScan);
    test::mark_limits(w.lumo, w.prompter(), 720, reference);
    test::expect_calculation_dialogs(w.prompter(), "1", "3.5", true);

    std::string tauc, square, logarithm;
    test::expect_alpha(w.prompter(), [&](Form& alpha) {
        // The points with α between 30 % and 80 % of its largest value: the line is drawn
        // from the lowest energy to reach 30 % to the highest still below 80 %.
        const Workspace& ws = w.ws;
        double top = 0;
        for (int i = static_cast<int>(ws.Alfa_Inicio); i <= ws.Alfa_Fin; ++i)
            top = std::max(top, ws.Alfa(i));
        double e_lo = 1e9, e_hi = 0;
        for (int i = static_cast<int>(ws.Alfa_Inicio); i <= ws.Alfa_Fin; ++i) {
            const double e = ws.Energia(i);
            if (ws.Alfa(i) >= .3 * top) e_lo = std::min(e_lo, e);
            if (ws.Alfa(i) <= .8 * top) e_hi = std::max(e_hi, e);
        }
        const auto x_of = [&](double e) {
            return 500 * (e - ws.Ener_Min) / (ws.Ener_Max - ws.Ener_Min);
        };
        w.prompter().expect_form("Alfa_Cuad", [&](Form& f) {
            f.mouse_down("Graf_Alfa_Cuad", MouseEvent{1, 0, x_of(e_lo), 10});
            f.mouse_down("Graf_Alfa_Cuad", MouseEvent{1, 0, x_of(e_hi), 300});
            f.choose_menu("Recta_Ajuste");
            tauc = f.control("Text_Corte").text;
            square = f.control("Text_Corte2").text;
            f.choose_menu("Alfa_Cuad_Cerrar");
        });
        ASSERT_TRUE(alpha.choose_menu("Calculo_AlfaCuadrado"));
    });
    ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
    w.prompter().verify();
    std::cout << "reference " << reference << " nm; " << tauc << "; " << square << "\n";
    const double eg_square = number_after(square, " Alfa^2: Eg = ");
    const double eg_tauc = number_after(tauc, " (Alfa E)^2: Eg = ");
    EXPECT_NEAR(eg_tauc, kGap, .010) << tauc;
    EXPECT_NEAR(eg_square, kGap, .020) << square;
}

// The Urbach tail of a 10 µm film: log α is a straight line of slope log₁₀e / E_U where the
// film absorbs enough for its fringes to fade (αd above 1) and still passes light above the
// detector's noise (αd below 3). The user draws the line over that stretch of the log plot,
// read from the curve (a running mean over 15 points), and fits it.
TEST(LumoAbsorcionCapa, TheUrbachTailOfAThickerFilmGivesItsEnergyWithinTenPercent) {
    const double micras = 10;
    const ScanRange range{2000, 825, 925};
    test::JournalWindow w("", std::make_shared<FilmSample>(micras, 3.5, kGap));
    scan_film(w, range);
    const double reference = fringe_mean_crossing(w.ws, range);
    test::mark_limits(w.lumo, w.prompter(), 826, reference);
    test::expect_calculation_dialogs(w.prompter(), "10", "3.5", true);

    std::string urbach;
    double debug_lo = 0, debug_hi = 0;
    test::expect_alpha(w.prompter(), [&](Form& alpha) {
        const Workspace& ws = w.ws;
        const int first = static_cast<int>(ws.Alfa_Inicio), last = ws.Alfa_Fin;
        const double lo = 1 / (micras * 1e-4), hi = 3 / (micras * 1e-4);  // cm⁻¹
        double e_lo = 1e9, e_hi = 0;
        for (int i = first + 7; i <= last - 7; ++i) {
            double mean = 0;
            for (int j = i - 7; j <= i + 7; ++j) mean += std::log(std::max(ws.Alfa(j), 1.0)) / 15;
            const double e = ws.Energia(i);
            if (std::exp(mean) >= lo && std::exp(mean) <= hi && e < kGap) {
                e_lo = std::min(e_lo, e);
                e_hi = std::max(e_hi, e);
            }
        }
        const auto x_of = [&](double e) {
            return 500 * (e - ws.Ener_Min) / (ws.Ener_Max - ws.Ener_Min);
        };
        debug_lo = e_lo;
        debug_hi = e_hi;
        w.prompter().expect_form("Logalfa", [&](Form& f) {
            f.mouse_down("Graf_Logalfa", MouseEvent{1, 0, x_of(e_lo), 100});
            f.mouse_down("Graf_Logalfa", MouseEvent{1, 0, x_of(e_hi), 300});
            f.choose_menu("Recta_Ajuste");
            urbach = f.control("Text_Corte").text;
            f.choose_menu("Cerrar_Logalfa");
        });
        ASSERT_TRUE(alpha.choose_menu("Calculo_Log_Alfa"));
    });
    ASSERT_TRUE(w.lumo.choose_menu("Absorcion_Calcular"));
    w.prompter().verify();
    std::cout << "reference " << reference << " nm; " << urbach << "\n";
    std::cout << "fitted " << debug_lo << " .. " << debug_hi << " eV\n";
    EXPECT_NEAR(number_after(urbach, " EU = "), 25, 2.5) << urbach;
}

}  // namespace
}  // namespace lumo
