// Ruby pressure scales: the pressure in a diamond-anvil or membrane cell from the shift of
// the ruby R1 fluorescence line, in kbar.
//
// The laboratory's own scale (the default):
//   with the neon line as reference (mode 1):  P = (λ - λNe + 8.84) / 0.0365 kbar
//     (the ruby line at zero pressure lies 8.84 nm below the neon line at 703.24 nm and
//     moves 0.0365 nm per kbar);
//   with the wavelength read on a separate spectrometer (mode 2): the Mao 1986 scale below
//     with λ0 = 694.38 nm.
// The scales of the literature, with x = Δλ / λ0 = (λ - λ0) / λ0 (P in GPa, times 10 for
// kbar):
//   Mao, Xu and Bell, J. Geophys. Res. 91, 4673 (1986), quasi-hydrostatic:
//     P = (A / B) ((1 + x)^B - 1),  A = 1904 GPa, B = 7.665
//   Dewaele, Torrent, Loubeyre and Mezouar, Phys. Rev. B 78, 104102 (2008):
//     P = (A / B) ((1 + x)^B - 1),  A = 1920 GPa, B = 9.61
//   Shen et al. (IPPS task group), High Press. Res. 40, 299 (2020), "Ruby2020":
//     P = A x (1 + 5.63 x),  A = 1870 GPa
//
// The zero λ0 is the laboratory's (λNe - 8.84 nm in mode 1, 694.38 nm in mode 2) unless the
// user gives the R1 line measured on the same ruby at ambient pressure. A temperature T in
// (0, 900] K moves the zero by the shift of R1 with temperature (Datchi et al., High Press.
// Res. 27, 447 (2007); ΔT = T - 296 K, shift in nm):
//   T < 50:          -0.887
//   50 <= T < 296:    0.00664 ΔT + 6.76e-6 ΔT² - 2.33e-8 ΔT³
//   T >= 296:         0.00746 ΔT - 3.01e-6 ΔT² + 8.76e-9 ΔT³
#pragma once

#include <optional>
#include <string>

namespace lumo {

enum class RubyScale { Laboratorio, Mao1986, Dewaele2008, Ruby2020 };

// The name of a scale as its menu item shows it: "Del laboratorio", "Mao et al. 1986",
// "Dewaele et al. 2008", "Shen et al. 2020 (Ruby2020)".
const char* scale_name(RubyScale s);

inline constexpr double kNeonToRubyNm = 8.84;          // ruby zero below the neon line, nm
inline constexpr double kLaboratoryShiftNm = 0.0365;   // nm per kbar, neon-referenced scale
inline constexpr double kSpectrometerZeroNm = 694.38;  // ruby zero of the separate spectrometer

// The zero of a scale, kept as the reference line and an offset, λ0 = reference - offset,
// so that the shift λ - λ0 is computed as (λ - reference) + offset: for the neon-referenced
// scale that is the laboratory's own (λ - λNe + 8.84), which gives exactly 0 for a ruby
// line 8.84 nm below the neon line as far as binary arithmetic allows.
struct RubyZero {
    double reference = kSpectrometerZeroNm;  // nm
    double offset = 0;                       // nm
    double lambda0() const { return reference - offset; }
    double shift(double lambda) const { return lambda - reference + offset; }
};

// The shift of R1 with temperature, nm (Datchi 2007, above); nothing for a temperature
// outside (0, 900] K, to which the fit does not reach.
std::optional<double> temperature_shift_nm(double kelvin);

// The pressure of the ruby line at `lambda` (nm) on scale `s`, kbar, as a double (not yet
// rounded). `neon_reference` chooses the laboratory's neon-referenced linear form (mode 1);
// the other scales do not depend on it. Nothing when the scale has no value: a power or
// ratio scale needs a positive λ and a positive λ0 (a negative base has no real power).
std::optional<double> ruby_pressure_kbar(RubyScale s, bool neon_reference, const RubyZero& zero,
                                         double lambda);

}  // namespace lumo
