// The pressure read from the simulated ruby, end to end, as the user reads it: the ruby is
// scanned outside the cell, R1 marked at the highest point of the line and taken as the zero
// ("Tomar λ0" in Calcpres, spectrometer mode, scale Mao 1986); then the cell is scanned at
// 5, 10 and 30 GPa, R1 marked again and the pressure read. The simulated lines move by the
// Mao 1986 scale, so the reading must give back the pressure that was set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "acquisition/samples.h"
#include "files/number_text.h"
#include "journal_window.h"
#include "scan_steps.h"
#include "ui/Calcpres.h"

namespace lumo {
namespace {

// The ruby in the cell: its pressure is what the membrane sets between two scans.
class RubyInCell : public Sample {
  public:
    void set_pressure(double gpa) { ruby_ = RubySample(gpa); }
    double light(const SweepPoint& at) const override { return ruby_.light(at); }
    double reference(const SweepPoint& at) const override { return ruby_.reference(at); }
    double noise(const SweepPoint& at) const override { return ruby_.noise(at); }
    double r1() const { return ruby_.r1_nm(); }

  private:
    RubySample ruby_{0};
};

constexpr int kPoints = 500;

struct Marked {
    double puntx;   // nm, as the read-out shows it
    double vertex;  // nm, the top of the parabola through the highest point and its neighbours
};

// A scan of 500 points over lon1..lon1 + 10 nm in 200 s (400 ms a point), then a click on the
// highest point of the plot: the read-out PuntX shows its wavelength.
Marked scan_and_mark(test::JournalWindow& w, double lon1, bool first) {
    const double lon2 = lon1 + 10;
    test::set_conditions(w.lumo, w.prompter(), "200", number_text(lon1), number_text(lon2));
    if (!first) w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command2"); });
    test::launch(w.lumo, w.prompter());
    test::run_to_end(w.timer(), w.prompter(), kPoints);
    int top = 1;
    for (int i = 2; i <= kPoints; ++i)
        if (w.ws.Espectro(i) > w.ws.Espectro(top)) top = i;
    EXPECT_TRUE(
        w.lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, (top - 1) * 500.0 / kPoints, 300}));
    const double step = (lon2 - lon1) / kPoints;
    const double a = w.ws.Espectro(top - 1), b = w.ws.Espectro(top), c = w.ws.Espectro(top + 1);
    const double at = lon1 + (top - 1) * step;
    return {text_value(w.lumo.control("PuntX").text), at + 0.5 * step * (a - c) / (a - 2 * b + c)};
}

TEST(LumoPresionRubi, MarkedR1GivesBackTheCellPressureWithinATenthOfAGigapascal) {
    auto cell = std::make_shared<RubyInCell>();
    test::JournalWindow w("", cell);
    test::set_points(w.lumo, w.prompter(), kPoints);
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));

    // Outside the cell: R1 at 694.25 nm.
    const Marked zero = scan_and_mark(w, 690, true);
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres* c = w.lumo.calcpres();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->choose_menu("Escala_Mao"));
    c->type("Text_Rubi", w.lumo.control("PuntX").text);
    ASSERT_TRUE(c->click("Bot_Lambda0"));
    std::printf("R1 outside the cell: marked %.4f nm, line at %.4f nm, vertex %.4f nm\n",
                zero.puntx, cell->r1(), zero.vertex);
    EXPECT_LE(std::fabs(zero.puntx - cell->r1()), 0.01 + 1e-9);  // half a step of 0.02 nm

    struct Case {
        double gpa, lon1;  // the scan's window holds the moved line
    };
    for (const Case k : {Case{5, 690}, Case{10, 693}, Case{30, 700}}) {
        SCOPED_TRACE(k.gpa);
        cell->set_pressure(k.gpa);
        const Marked m = scan_and_mark(w, k.lon1, false);
        c->type("Text_Rubi", w.lumo.control("PuntX").text);
        ASSERT_TRUE(c->get_focus("Text_Presion"));
        const double gpa = text_value(c->control("Text_Presion").text) / 10;
        // The same reading from the vertices of the two lines, the way a refined R1 reads.
        const double x = (m.vertex - zero.vertex) / zero.vertex;
        const double refined = (1904 / 7.665) * (std::pow(1 + x, 7.665) - 1);
        std::printf(
            "%4.0f GPa: R1 at %.4f nm, marked %.4f nm (%+.4f), reads %.4f GPa (%+.4f); "
            "from the vertices %.4f GPa (%+.4f)\n",
            k.gpa, cell->r1(), m.puntx, m.puntx - cell->r1(), gpa, gpa - k.gpa, refined,
            refined - k.gpa);
        EXPECT_LE(std::fabs(m.puntx - cell->r1()), 0.01 + 1e-9);
        EXPECT_NEAR(gpa, k.gpa, 0.1);
        EXPECT_NEAR(refined, k.gpa, 0.02);
    }
}

}  // namespace
}  // namespace lumo
