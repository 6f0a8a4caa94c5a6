// The wavelength calibration in force and the neon offset of the pressure window, kept
// between runs in a file of their own beside the configuration file ("calibracion.ini" in the
// folder of lumo.ini): lumo.ini keeps the three numbers that the laboratory's files share,
// and nothing else writes this one.
//
// The file, in the written-record form (Windows-1252, CR LF), one record a line:
//   "desplazamiento_neon",8.99                       the ambient R1 line below the neon line, nm
// and, while a calibration is in force,
//   "calibracion","14/12/2025",1,.0012,.35,1.0004,0  its date, degree (1 or 2), σ (nm) and
//                                                    c0, c1, c2 (0 for a linear one)
//   "sigma_coeficientes",.01,1.5E-05,0               the coefficients' σ
//   "linea",694.1,2E-05,694.3                        each line used: read, its σ, tabulated
#pragma once

#include <optional>
#include <string>

#include "calibration/neon_calibration.h"

namespace lumo {

struct StoredCalibration {
    std::optional<WavelengthCalibration> calibracion;
    double desplazamiento_neon = 8.84;  // nm
};

// The file beside `ini_path`; empty when there is no configuration file (nothing is then
// read, and writing fails with RunError 52).
std::string calibration_file_path(const std::string& ini_path);

std::string calibration_file_bytes(const StoredCalibration& s);

// The contents of the bytes. RunError 13 for a record that is not one of the above or whose
// numbers are not numbers (or out of sense: a degree other than 1 or 2, an offset outside
// 0..50 nm, a negative σ), 62 for a file that ends inside a record.
StoredCalibration parse_calibration_file(const std::string& bytes);

// Nothing when there is no file (or no path); RunError when there is one that cannot be read or
// parsed.
std::optional<StoredCalibration> Leer_Calibracion(const std::string& path);

// Writes the file, creating its folder when missing; the old one stays whole until the new one
// is. RunError on failure.
void Escribir_Calibracion(const std::string& path, const StoredCalibration& s);

}  // namespace lumo
