// What a calibration in force does to the range of the scans and of the spectrum on screen,
// and how the information text records it.
#include "calibration/scan_range.h"

#include <gtest/gtest.h>

#include "files/number_text.h"

namespace lumo {
namespace {

WavelengthCalibration linear(double c0, double c1) {
    WavelengthCalibration c;
    c.fecha = "14/12/2025";
    c.c = {c0, c1};
    c.sigma_c = {0, 0};
    c.sigma_nm = 0.0012;
    c.lines.resize(12);
    return c;
}

TEST(ScanRange, ScansStartFromTheReadingsAndAreNotCalibratedTwice) {
    Workspace ws;
    ws.Lon1 = 690;
    ws.Lon2 = 700;
    const WavelengthCalibration c = linear(0.35, 1.0004);
    calibrate_scan_range(ws, &c);
    EXPECT_DOUBLE_EQ(ws.Lon1, 0.35 + 1.0004 * 690);
    EXPECT_DOUBLE_EQ(ws.Lon2, 0.35 + 1.0004 * 700);
    ASSERT_TRUE(ws.Lectura_Monocromador);
    EXPECT_EQ(ws.Lectura_Monocromador->lectura1, 690);
    // The next scan with the same range: the same readings, the same range.
    calibrate_scan_range(ws, &c);
    EXPECT_DOUBLE_EQ(ws.Lon1, 0.35 + 1.0004 * 690);
    // The range typed back as the box shows it (15 digits) is still the same range.
    ws.Lon1 = text_value(number_text(ws.Lon1));
    ws.Lon2 = text_value(number_text(ws.Lon2));
    calibrate_scan_range(ws, &c);
    EXPECT_DOUBLE_EQ(ws.Lon1, 0.35 + 1.0004 * 690);
    // A new range is a new pair of readings.
    ws.Lon1 = 600;
    ws.Lon2 = 610;
    calibrate_scan_range(ws, &c);
    EXPECT_DOUBLE_EQ(ws.Lon1, 0.35 + 1.0004 * 600);
    EXPECT_DOUBLE_EQ(ws.Lectura_Monocromador->lectura2, 610);
    // Without the calibration the readings come back.
    calibrate_scan_range(ws, nullptr);
    EXPECT_EQ(ws.Lon1, 600);
    EXPECT_EQ(ws.Lon2, 610);
    EXPECT_FALSE(ws.Lectura_Monocromador);
}

TEST(ScanRange, TheInformationTextRecordsTheCalibrationAfterTheUsersText) {
    Workspace ws;
    ws.Lon1 = 690;
    ws.Lon2 = 700;
    ws.Datos_Info(1) = "Jobin-Yvon HR640";
    const WavelengthCalibration c = linear(0.35, 1.0004);
    calibrate_scan_range(ws, &c);
    const std::string recorded =
        "Calibración neón 14/12/2025: lambda = 0.35 + 1.0004·lambda, sigma = .0012 nm, 12 "
        "líneas";
    EXPECT_EQ(ws.Datos_Info(1), "Jobin-Yvon HR640; " + recorded);
    EXPECT_TRUE(records_calibration(ws));
    calibrate_scan_range(ws, &c);  // recorded once, not twice
    EXPECT_EQ(ws.Datos_Info(1), "Jobin-Yvon HR640; " + recorded);
    calibrate_scan_range(ws, nullptr);
    EXPECT_EQ(ws.Datos_Info(1), "Jobin-Yvon HR640");
    ws.Datos_Info(1) = "";
    WavelengthCalibration q = c;
    q.c.push_back(1e-6);
    q.sigma_c.push_back(0);
    calibrate_scan_range(ws, &q);
    EXPECT_EQ(ws.Datos_Info(1),
              "Calibración neón 14/12/2025: lambda = 0.35 + 1.0004·lambda + 1E-06·lambda², "
              "sigma = .0012 nm, 12 líneas (en los extremos)");
}

TEST(ScanRange, TheSpectrumOnScreenKeepsItsPointsAndTakesTheCalibratedRange) {
    Workspace ws;
    ws.Num_Puntos = 3;
    ws.Lon1 = 640;
    ws.Lon2 = 643;
    for (int i = 1; i <= 3; ++i) ws.Espectro(i) = static_cast<float>(i);
    calibrate_spectrum(ws, linear(-0.5, 1.001));
    EXPECT_DOUBLE_EQ(ws.Lon1, -0.5 + 1.001 * 640);
    EXPECT_DOUBLE_EQ(ws.Lon2, -0.5 + 1.001 * 643);
    EXPECT_EQ(ws.Espectro(2), 2.0f);
    EXPECT_TRUE(records_calibration(ws));
}

}  // namespace
}  // namespace lumo
