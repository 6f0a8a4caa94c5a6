#include "acquisition/simulated_monochromator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/fakes.h"

namespace lumo {
namespace {

struct Rig {
    test::FixedClock clock;
    test::ManualTimer timer{clock};
    Workspace ws;
    ScanState scan;
    SimulatedMonochromator monochromator{clock, ws, scan, timer};
};

TEST(SimulatedMonochromator, SweepsTheRangeInTheDurationFromTheStartOfTheSweep) {
    struct Case {
        double lon1, lon2, duracion, start, now;
        double wavelength, fraction;
    };
    const Case cases[] = {
        {690, 698, 200, 10, 10, 690, 0},      // at the start
        {690, 698, 200, 10, 110, 694, 0.5},   // half way
        {690, 698, 200, 10, 210, 698, 1},     // at the end
        {690, 698, 200, 10, 260, 700, 1.25},  // the motor runs on past Lon2
        {690, 698, 200, 10, 5, 690, 0},       // before the start: at Lon1
        {800, 400, 100, 0, 25, 700, 0.25},    // a downward sweep
        {500, 500, 100, 0, 50, 500, 0.5},     // no range: it stays put
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.now));
        Rig r;
        r.ws.Lon1 = c.lon1;
        r.ws.Lon2 = c.lon2;
        r.ws.Duracion = c.duracion;
        r.scan.sweep_start_s = c.start;
        r.clock.now = c.now;
        const SweepPoint at = r.monochromator.position();
        EXPECT_NEAR(at.wavelength_nm, c.wavelength, 1e-9);
        EXPECT_NEAR(at.fraction, c.fraction, 1e-12);
    }
}

TEST(SimulatedMonochromator, WithoutADurationItLastsAsLongAsTheScan) {
    // A scan launched without "Condiciones": Duracion 0, the timer's 50 ms, 500 points
    // taken every 70 ms: the motor is set to the scan's 35 s.
    Rig r;
    r.ws.Num_Puntos = 500;
    r.ws.Lon1 = 0;
    r.ws.Lon2 = 500;
    r.timer.set_interval(50);
    EXPECT_DOUBLE_EQ(r.monochromator.sweep_seconds(), 35);
    r.clock.now = 17.5;
    EXPECT_DOUBLE_EQ(r.monochromator.position().wavelength_nm, 250);

    // Nothing to go by: it stands at Lon1.
    r.ws.Num_Puntos = 0;
    EXPECT_DOUBLE_EQ(r.monochromator.sweep_seconds(), 0);
    EXPECT_DOUBLE_EQ(r.monochromator.position().wavelength_nm, 0);
}

TEST(SimulatedMonochromator, NumbersThatAreNotFiniteNeverReachAReading) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Rig r;
    r.clock.now = 3;
    r.ws.Duracion = 1e-310;  // a fraction beyond any double
    r.ws.Lon2 = 800;
    SweepPoint at = r.monochromator.position();
    EXPECT_TRUE(std::isfinite(at.wavelength_nm) && std::isfinite(at.fraction));
    r.ws.Duracion = nan;
    r.ws.Lon1 = inf;
    at = r.monochromator.position();
    EXPECT_TRUE(std::isfinite(at.wavelength_nm) && std::isfinite(at.fraction));
    r.ws.Lon1 = 1e308;
    r.ws.Lon2 = -1e308;
    r.ws.Duracion = 1;
    at = r.monochromator.position();
    EXPECT_TRUE(std::isfinite(at.wavelength_nm) && std::isfinite(at.fraction));
}

}  // namespace
}  // namespace lumo
