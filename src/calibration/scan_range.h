// What a wavelength calibration in force does to the spectra.
//
// A scan: the user sets the monochromator to the start and end typed in "Condiciones", which
// are its readings; with a calibration in force the spectrum's range becomes the calibrated
// wavelengths of those readings, Lon1 = cal(reading1), Lon2 = cal(reading2). A linear
// calibration maps the uniform grid of readings onto a uniform grid of wavelengths, so every
// point then stands at its true wavelength and the .ASC format is unchanged; a quadratic one
// is applied to the start and end only, and the points between stay evenly spaced.
//
// The readings are kept (Workspace::Lectura_Monocromador) with the range they gave: while the
// range on screen is still that one (the user scans again without a new "Condiciones", or
// accepts it unchanged), the next scan starts from the same readings instead of calibrating
// the calibrated range a second time. A range that differs is a new pair of readings.
//
// The scan's information texts record the calibration in slot 1 ("Monocromador:"), after
// what the user wrote there: "Calibración neón 14/12/2025: lambda = 0.35012 + 1.0003987·
// lambda, sigma = .0012 nm, 12 líneas" ("lambda" and "sigma" spelled out, since the .ASC
// file is Windows-1252, which has no λ or σ). A scan without a calibration removes that part.
#pragma once

#include <string>

#include "calibration/neon_calibration.h"
#include "workspace/workspace.h"

namespace lumo {

// The text of the information slot for `c`.
std::string calibration_info_text(const WavelengthCalibration& c);

// Whether slot 1 records a calibration already.
bool records_calibration(const Workspace& ws);

// Slot 1 with the calibration `c` recorded (or, with none, the record taken out).
void record_calibration(Workspace& ws, const WavelengthCalibration* c);

// Before a scan starts: the range from the readings of its start and end, as above.
void calibrate_scan_range(Workspace& ws, const WavelengthCalibration* c);

// "Aplicar al espectro en pantalla": the range of the spectrum on screen is taken as the
// readings and replaced by their calibrated wavelengths; its points stay. The calibration is
// recorded in slot 1.
void calibrate_spectrum(Workspace& ws, const WavelengthCalibration& c);

}  // namespace lumo
