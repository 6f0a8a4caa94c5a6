// A scan keeps to the duration typed in "Condiciones": the N points span it whatever fraction
// of a millisecond D / N has, and each point is read where the read-out says it is. Driven
// through the menus and dialogs with the manual timer, on the simulated monochromator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "acquisition/monochromator.h"
#include "files/number_text.h"
#include "journal_window.h"
#include "scan_steps.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

// The monochromator as the instruments see it, with the time and the place of every look.
class WatchedMonochromator : public Monochromator {
  public:
    WatchedMonochromator(const Monochromator& inner, const test::FixedClock& clock)
        : inner_(inner), clock_(clock) {}
    SweepPoint position() const override {
        const SweepPoint p = inner_.position();
        looks.push_back({clock_.now, p.wavelength_nm});
        return p;
    }
    struct Look {
        double time_s, wavelength_nm;
    };
    mutable std::vector<Look> looks;

  private:
    const Monochromator& inner_;
    const test::FixedClock& clock_;
};

constexpr double kStartS = 5;  // the user closes the start message 5 s after Lanzar

TEST(ScanDuration, TheLastPointIsDueAtNMinusOneNthsOfTheDurationAndEveryPointWhereItIsRead) {
    struct Case {
        const char* duration;
        double seconds;
        int points;
        int points_at_conditions;  // the count in force when "Condiciones" was accepted
    };
    const Case cases[] = {
        {"400", 400, 1500, 1500},   // 266.67 ms a point: the rule's 246 ms + 20 ended 1 s early
        {"110", 110, 500, 500},     // 220 ms, a whole number
        {"7", 7, 3, 3},             // 2333.33 ms
        {"27.5", 27.5, 1000, 500},  // "Número de puntos" after "Condiciones": 27.5 ms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.duration) + " s, " + std::to_string(c.points) + " points");
        test::TempFolder folder;
        test::JournalWindow w(folder.path());
        WatchedMonochromator watched(w.monochromator, w.fake.clock);
        w.hpib.set_monochromator(&watched);
        test::set_points(w.lumo, w.prompter(), c.points_at_conditions);
        test::set_conditions(w.lumo, w.prompter(), c.duration, "400", "800");
        if (c.points != c.points_at_conditions) test::set_points(w.lumo, w.prompter(), c.points);
        ASSERT_EQ(w.ws.Num_Puntos, c.points);
        // Slot 9 keeps the duration as typed.
        EXPECT_EQ(w.ws.Datos_Info(9), std::string(c.duration) + " s");
        ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
        w.prompter().expect_message("  ", "Pulsar el botón para iniciar el barrido", Answer::Ok,
                                    [&] { w.fake.clock.now = kStartS; });
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));

        double worst_nm = 0;
        for (int i = 1; i <= c.points; ++i) {
            if (i == c.points) w.prompter().expect_message("INFORMACION", "Barrido terminado");
            watched.looks.clear();
            ASSERT_TRUE(w.timer().tick()) << "point " << i;
            ASSERT_FALSE(watched.looks.empty()) << "point " << i << " read nothing";
            const double read_at = watched.looks.front().wavelength_nm;
            const double labelled = text_value(w.lumo.control("PuntX").text);
            worst_nm = std::max(worst_nm, std::fabs(labelled - read_at));
            // Point i is due (i - 1) D / N after the start.
            ASSERT_NEAR(watched.looks.front().time_s - kStartS, (i - 1) * c.seconds / c.points,
                        1e-3)
                << "point " << i;
        }
        EXPECT_FALSE(w.timer().enabled());
        EXPECT_LE(worst_nm, 1e-9);
        // The last point falls within 1 ms of (N - 1) D / N, and a step short of 800 nm.
        EXPECT_NEAR(w.fake.clock.now - kStartS, (c.points - 1) * c.seconds / c.points, 1e-3);
        EXPECT_NEAR(text_value(w.lumo.control("PuntX").text), 800 - 400.0 / c.points, 1e-9);
    }
}

TEST(ScanDuration, AnIntervalSetByHandTicksEveryIntervalPlusTwentyMilliseconds) {
    test::TempFolder folder;
    test::JournalWindow w(folder.path());
    test::set_conditions(w.lumo, w.prompter(), "400", "400", "800");  // 780 ms by the rule
    w.prompter().expect_form("Ajuste", [](Form& f) {
        f.type("Text_Dura", "100");
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Prueba_Barrido"));
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    test::launch(w.lumo, w.prompter());
    EXPECT_EQ(w.timer().period(), 120);
    EXPECT_EQ(w.timer().interval(), 100);
}

TEST(ScanDuration, NumeroDePuntosAfterCondicionesFollowsTheDurationOrIsRefusedByTheRule) {
    struct Case {
        const char* typed;
        double points;          // the count afterwards
        std::int32_t interval;  // ms, afterwards
        const char* refusal;    // nothing: accepted
    };
    const Case cases[] = {
        {"250", 250, 60, nullptr},  // 20 s: 80 ms a point
        {"400", 400, 30, nullptr},
        // 20 s cannot hold 1000 points of at least 21 ms: the old count and interval stay.
        {"1000", 500, 20,
         "Intervalo de reloj no válido: 0 ms. Para 1000 puntos la duración del barrido debe "
         "ser de al menos 21 s."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::TempFolder folder;
        test::JournalWindow w(folder.path());
        test::set_conditions(w.lumo, w.prompter(), "20", "400", "800");
        ASSERT_EQ(w.ws.Intervalo_Reloj, 20);
        w.prompter().expect_form("NPuntos", [&](Form& f) {
            f.type("Text1", c.typed);
            if (c.refusal) w.prompter().expect_message("AVISO", c.refusal);
            f.click("Command1");
            if (c.refusal) f.click("Command2");
        });
        ASSERT_TRUE(w.lumo.choose_menu("Menu_NumeroPuntos"));
        w.prompter().verify();
        EXPECT_EQ(w.ws.Num_Puntos, c.points);
        EXPECT_EQ(w.ws.Intervalo_Reloj, c.interval);
        EXPECT_EQ(w.timer().interval(), c.interval);
        EXPECT_EQ(w.ws.Datos_Info(9), "20 s");
    }
}

}  // namespace
}  // namespace lumo
