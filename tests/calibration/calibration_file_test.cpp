// The calibration kept beside the configuration file: what it writes, what it reads back,
// and what it refuses.
#include "calibration/calibration_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/file_io.h"
#include "files/run_error.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

// A linear calibration whose two lines carry a residual of 0. The residual is not written to the
// file and is worked out again on reading.
StoredCalibration sample_calibration() {
    StoredCalibration s;
    s.desplazamiento_neon = 8.9913;
    WavelengthCalibration c;
    c.fecha = "14/12/2025";
    c.c = {0.35, 1.0004};
    c.sigma_c = {0.01, 1.5e-5};
    c.sigma_nm = 0.0012;
    c.lines = {{640.0, 2e-5, 640.6060, 0}, {703.0, 3e-5, 703.6312, 0}};
    s.calibracion = c;
    return s;
}

TEST(CalibrationFile, WritesTheOffsetTheCalibrationAndItsLines) {
    // An empty StoredCalibration writes only the offset, 8.84. Numbers drop the leading zero (.35)
    // and use a two-digit exponent (1.5E-05). Each line row holds the reading, the second field
    // and the true wavelength.
    EXPECT_EQ(calibration_file_bytes(StoredCalibration{}), "\"desplazamiento_neon\",8.84\r\n");
    EXPECT_EQ(calibration_file_bytes(sample_calibration()),
              "\"desplazamiento_neon\",8.9913\r\n"
              "\"calibracion\",\"14/12/2025\",1,.0012,.35,1.0004,0\r\n"
              "\"sigma_coeficientes\",.01,1.5E-05,0\r\n"
              "\"linea\",640,2E-05,640.606\r\n"
              "\"linea\",703,3E-05,703.6312\r\n");
}

TEST(CalibrationFile, ReadsBackWhatItWrote) {
    StoredCalibration s = sample_calibration();
    s.calibracion->c.push_back(-2.5e-6);
    s.calibracion->sigma_c.push_back(1e-7);
    // A third coefficient and its σ are added to check that a longer polynomial survives the round
    // trip. The residual read back must equal 703.6312 minus the calibration applied to 703.0.
    const StoredCalibration back = parse_calibration_file(calibration_file_bytes(s));
    EXPECT_EQ(back.desplazamiento_neon, 8.9913);
    ASSERT_TRUE(back.calibracion);
    EXPECT_EQ(back.calibracion->fecha, "14/12/2025");
    EXPECT_EQ(back.calibracion->c, s.calibracion->c);
    EXPECT_EQ(back.calibracion->sigma_c, s.calibracion->sigma_c);
    ASSERT_EQ(back.calibracion->lines.size(), 2u);
    EXPECT_NEAR(back.calibracion->lines[1].residual_nm, 703.6312 - back.calibracion->apply(703.0),
                1e-12);
}

// Refused: an offset that is not a number or lies out of range, an unknown key, a calibration row
// whose count field 3 disagrees with its two coefficients, a calibration without its σ row, a line
// with no calibration before it, and a negative σ.
TEST(CalibrationFile, RefusesWhatItDidNotWrite) {
    const char* const bad[] = {
        "\"desplazamiento_neon\",abc\r\n",
        "\"desplazamiento_neon\",-3\r\n",
        "\"desplazamiento_neon\",80\r\n",
        "\"otra_cosa\",1\r\n",
        "\"calibracion\",\"1/1/2025\",3,.001,1,1,0\r\n\"sigma_coeficientes\",0,0,0\r\n",
        "\"calibracion\",\"1/1/2025\",1,.001,1,1,0\r\n",  // without its σ
        "\"linea\",1,0,1\r\n",                            // a line of no calibration
        "\"calibracion\",\"1/1/2025\",1,-.001,1,1,0\r\n\"sigma_coeficientes\",0,0,0\r\n",
    };
    for (const char* bytes : bad) {
        SCOPED_TRACE(bytes);
        EXPECT_THROW(parse_calibration_file(bytes), RunError);
    }
}

// The calibration file is calibracion.ini in the folder of the configuration file, and an empty
// configuration path gives an empty path. Reading a missing file or an empty path gives no
// calibration, while writing to an empty path throws. Writing creates the missing conf folder.
TEST(CalibrationFile, LivesBesideTheConfigurationAndIsMadeWhole) {
    test::TempFolder tmp;
    const std::string ini = tmp.at("conf/lumo.ini");
    const std::string path = calibration_file_path(ini);
    EXPECT_EQ(path, tmp.at("conf/calibracion.ini"));
    EXPECT_EQ(calibration_file_path(""), "");
    EXPECT_FALSE(Leer_Calibracion(path));
    EXPECT_FALSE(Leer_Calibracion(""));
    EXPECT_THROW(Escribir_Calibracion("", StoredCalibration{}), RunError);
    Escribir_Calibracion(path, sample_calibration());  // the folder is made
    const auto read = Leer_Calibracion(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->desplazamiento_neon, 8.9913);
    // A file spoilt by hand is an error, never half a calibration.
    std::ofstream(path, std::ios::binary) << "\"calibracion\",\"x\",1,.1,1\r\n";
    EXPECT_THROW(Leer_Calibracion(path), RunError);
}

}  // namespace
}  // namespace lumo
