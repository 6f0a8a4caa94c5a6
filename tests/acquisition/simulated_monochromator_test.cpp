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

// The drive error (LUMO_MONOCROMADOR): the wavelength that passes is offset + scale x
// reading, and a calibrated scan's range sweeps the readings it came from.
TEST(DriveError, TheWavelengthIsTheReadingMovedByOffsetAndScale) {
    Rig r;
    r.ws.Lon1 = 690;
    r.ws.Lon2 = 700;
    r.ws.Duracion = 100;
    r.clock.now = 50;  // half way: the reading is 695 nm
    EXPECT_NEAR(r.monochromator.position().wavelength_nm, 695, 1e-12);
    r.monochromator.set_drive_error({0.35, 1.0004});
    EXPECT_NEAR(r.monochromator.position().wavelength_nm, 0.35 + 1.0004 * 695, 1e-9);
    EXPECT_NEAR(r.monochromator.position().fraction, 0.5, 1e-12);
    // The range on screen came from a calibration of the readings 689.5 .. 699.5: the
    // monochromator was set to those.
    r.ws.Lectura_Monocromador = Workspace::LecturaCalibrada{689.5, 699.5, 690, 700};
    EXPECT_NEAR(r.monochromator.position().wavelength_nm, 0.35 + 1.0004 * 694.5, 1e-9);
    // Another range on screen is set as it stands.
    r.ws.Lon1 = 600;
    r.ws.Lon2 = 610;
    EXPECT_NEAR(r.monochromator.position().wavelength_nm, 0.35 + 1.0004 * 605, 1e-9);
}

TEST(DriveError, ReadFromItsSettingOrRefusedWithItsName) {
    struct Case {
        const char* text;
        bool given;
        double offset, scale;
        bool refused;
    };
    const Case cases[] = {
        {"", false, 0, 1, false},
        {"   ", false, 0, 1, false},
        {"0.35,1.0004", true, 0.35, 1.0004, false},
        {" -1.5 , 0.9995 ", true, -1.5, 0.9995, false},
        {"0.35", false, 0, 1, true},
        {"0.35;1.0004", false, 0, 1, true},
        {"0.35,1.0004,2", false, 0, 1, true},
        {"abc,1", false, 0, 1, true},
        {"60,1", false, 0, 1, true},
        {"0,1.2", false, 0, 1, true},
        {"0,nan", false, 0, 1, true},
        {"1E400,1", false, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DriveErrorSetting s = parse_drive_error(c.text);
        EXPECT_EQ(s.error.has_value(), c.given);
        EXPECT_EQ(!s.message.empty(), c.refused);
        if (c.refused) {
            EXPECT_EQ(s.message.rfind("LUMO_MONOCROMADOR debe ser", 0), 0u) << s.message;
        }
        if (s.error) {
            EXPECT_EQ(s.error->offset_nm, c.offset);
            EXPECT_EQ(s.error->scale, c.scale);
        }
    }
}

}  // namespace
}  // namespace lumo
