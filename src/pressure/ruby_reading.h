// The pressure that the window Calcpres shows: the ruby scale, its zero and the temperature
// chosen for the session, applied to the marked lines (neon reference) or to the wavelength
// typed from the separate spectrometer.
#pragma once

#include <optional>
#include <string>

#include "pressure/ruby_scales.h"

namespace lumo {

// What the user chose in Calcpres. The scale lasts for the session; the zero and the
// temperature come from the window's boxes and start empty each time it opens. The neon
// offset is the laboratory's 8.84 nm until "Tomar desplazamiento del neón" takes another,
// which the configuration keeps (calibration/calibration_file.h).
struct RubySettings {
    RubyScale scale = RubyScale::Laboratorio;
    std::optional<double> lambda0;       // nm, the R1 line of the same ruby at ambient pressure
    std::optional<double> kelvin;        // K, in (0, 900]
    double neon_offset = kNeonToRubyNm;  // nm, the ambient R1 line below the neon line
};

// The zero in force: the user's λ0, else the laboratory's (λNe - neon offset with the neon
// reference, 694.38 nm otherwise), with R1's temperature shift when a temperature is set.
RubyZero ruby_zero(const RubySettings& s, bool neon_reference, double lambda_neon);

// A pressure with its standard error, kbar.
struct PressureWithSigma {
    double kbar = 0;
    double sigma = 0;
};

// The pressure of a fitted R1 line at `lambda_rubi` ± `sigma_rubi` (nm) and, with the neon
// reference, of the neon line at `lambda_neon` ± `sigma_neon`, with its σ carried through
// the scale's slope: σP² = (dP/dλ σR1)² + (dP/dλNe σNe)², where dP/dλNe = -dP/dλ for the
// laboratory's line and the zero's own derivative for the ratio scales. Nothing when the
// scale has no value there.
std::optional<PressureWithSigma> ruby_pressure_sigma(const RubySettings& s, bool neon_reference,
                                                     double lambda_rubi, double sigma_rubi,
                                                     double lambda_neon, double sigma_neon);

// The pressure of the ruby line at `lambda_rubi`, kbar, rounded to a 32-bit float (RunError 6
// when it is beyond a float). Nothing when the scale has no value there.
std::optional<float> ruby_pressure(const RubySettings& s, bool neon_reference, double lambda_rubi,
                                   double lambda_neon);

// The caption of Lab_Escala: the scale, λ0 and the temperature in force, e.g.
// "Mao et al. 1986; λ0 = 694.38 nm; T = 77 K" or "...; sin corrección de temperatura".
std::string scale_caption(const RubySettings& s, bool neon_reference, double lambda_neon);

}  // namespace lumo
