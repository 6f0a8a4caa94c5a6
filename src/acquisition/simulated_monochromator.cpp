/*
 * Works out where the simulated sweep stands. The reading runs linearly from the range's start to
 * its end over sweep_seconds, counted from the scan's recorded start on the clock. It then passes
 * through the drive error. parse_drive_error turns the LUMO_MONOCROMADOR text into such an error
 * or a message.
 */
#include "acquisition/simulated_monochromator.h"

#include <cmath>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

double SimulatedMonochromator::sweep_seconds() const {
    if (std::isfinite(ws_.Duracion) && ws_.Duracion > 0) return ws_.Duracion;
    // For example, 500 points at an 80 ms interval plus the 20 ms allowance give 500 × 100 / 1000
    // = 50 s.
    const double scan = ws_.Num_Puntos * (reloj_.interval() + kTickAllowanceMs) / 1000.0;
    return std::isfinite(scan) && scan > 0 ? scan : 0;
}

SweepPoint SimulatedMonochromator::position() const {
    double lon1 = std::isfinite(ws_.Lon1) ? ws_.Lon1 : 0;
    double lon2 = std::isfinite(ws_.Lon2) ? ws_.Lon2 : lon1;
    // The range on screen came from a calibration: the monochromator was set to its readings.
    if (const auto& l = ws_.Lectura_Monocromador; l && l->lon1 == ws_.Lon1 && l->lon2 == ws_.Lon2) {
        lon1 = l->lectura1;
        lon2 = l->lectura2;
    }
    const double duration = sweep_seconds();
    double fraction = 0;
    if (duration > 0) {
        const double elapsed = clock_.seconds() - scan_.sweep_start_s;
        // Before the start, or with a non-finite time, the fraction stays 0. It is not capped at
        // 1, so after the sweep the wavelength goes on past Lon2.
        if (std::isfinite(elapsed) && elapsed > 0) fraction = elapsed / duration;
    }
    const double reading = lon1 + (lon2 - lon1) * fraction;
    const double wavelength = drive_.offset_nm + drive_.scale * reading;
    if (!std::isfinite(fraction) || !std::isfinite(wavelength))
        return {drive_.offset_nm + drive_.scale * lon1, 0};
    return {wavelength, fraction};
}

DriveErrorSetting parse_drive_error(const std::string& text) {
    DriveErrorSetting out;
    // An empty or blank-only text leaves no error and no message.
    if (text.find_first_not_of(" \t") == std::string::npos) return out;
    const std::string wrong =
        "LUMO_MONOCROMADOR debe ser \"desplazamiento_nm,escala\", con el "
        "desplazamiento entre -50 y 50 nm y la escala entre 0.9 y 1.1 "
        "(vale \"" +
        text + "\")";
    const std::size_t comma = text.find(',');
    // Exactly one comma is needed: "3,1.02" gives offset 3 and scale 1.02, while "3,1,2" is
    // refused.
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
        out.message = wrong;
        return out;
    }
    std::optional<double> offset, scale;
    try {
        offset = exact_text_value(text.substr(0, comma));
        scale = exact_text_value(text.substr(comma + 1));
    } catch (const RunError&) {
        // a number beyond a double: refused below with the others
    }
    // Written as a negated range test, so NaN values are refused too.
    if (!offset || !scale || !(*offset >= -50 && *offset <= 50 && *scale >= 0.9 && *scale <= 1.1)) {
        out.message = wrong;
        return out;
    }
    out.error = DriveError{*offset, *scale};
    return out;
}

}  // namespace lumo
