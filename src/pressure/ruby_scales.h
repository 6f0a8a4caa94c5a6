// Ruby pressure scales: the pressure in a diamond-anvil or membrane cell from the shift of
// the ruby R1 fluorescence line, in kbar. Every formula of a scale lives here, once: the
// pressure of a line, the line of a pressure (which the simulated ruby uses to move its
// lines) and the slope dP/dλ (which gives the pressure its σ).
//
// The laboratory's own scale (the default):
//   with the neon line as reference (mode 1):  P = (λ - λNe + d) / 0.0365 kbar
//     (the ruby line at zero pressure lies d = 8.84 nm below the neon line at 703.24 nm, the
//     laboratory's offset unless the user took another one, and moves 0.0365 nm per kbar);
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
// The zero λ0 is the laboratory's (λNe - d in mode 1, 694.38 nm in mode 2) unless the user
// gives the R1 line measured on the same ruby at ambient pressure and temperature.
//
// Temperature. R1 moves with temperature as well as with pressure (Datchi, Dewaele,
// Loubeyre, Letoullec, Le Godec and Canny, High Press. Res. 27, 447 (2007); ΔT = T - 296 K,
// shift in nm, their eqs. (2) and (3)):
//   T < 50:          -0.887
//   50 <= T < 296:    0.00664 ΔT + 6.76e-6 ΔT² - 2.33e-8 ΔT³
//   T >= 296:         0.00746 ΔT - 3.01e-6 ΔT² + 8.76e-9 ΔT³
// As Datchi et al. use it (and the Ruby2020 paper after them), the two shifts add: the
// temperature shift Δλ(T) is subtracted from the measured line and the scale is applied to
// what is left against the ambient λ0,
//   x = (λ - Δλ(T) - λ0) / λ0,
// not against a zero moved to λ0 + Δλ(T), which would also scale down the pressure shift by
// λ0 / (λ0 + Δλ(T)).
#pragma once

#include <cstddef>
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
inline constexpr double kNeonReferenceNm = 703.2413;   // the neon line of mode 1 (Ne I, air)

// The zero of a scale, kept as the reference line and an offset, λ0 = reference - offset,
// so that the shift λ - λ0 is computed as (λ - reference) + offset: for the neon-referenced
// scale that is the laboratory's own (λ - λNe + 8.84), which gives exactly 0 for a ruby
// line 8.84 nm below the neon line as far as binary arithmetic allows. `temperature` is
// R1's temperature shift Δλ(T), subtracted from the measured line.
struct RubyZero {
    double reference = kSpectrometerZeroNm;  // nm
    double offset = 0;                       // nm
    double temperature = 0;                  // nm
    double lambda0() const { return reference - offset; }
    // λ - Δλ(T) - λ0.
    double shift(double lambda) const { return lambda - reference + offset - temperature; }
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

// The pressures of `count` ruby lines on one scale and zero, kbar, into `kbar`: each as
// ruby_pressure_kbar gives it, bit for bit, and NaN where that gives nothing. Eight lines at
// a time on the processor's vector units.
void ruby_pressures_kbar(RubyScale s, bool neon_reference, const RubyZero& zero,
                         const double* lambda, std::size_t count, double* kbar);

// dP/dλ of the same scale at `lambda`, kbar per nm: what turns the σ of a fitted line into
// the σ of its pressure. Nothing where the pressure has none.
std::optional<double> ruby_pressure_slope(RubyScale s, bool neon_reference, const RubyZero& zero,
                                          double lambda);

// The inverse: where the ruby line stands (nm) when the scale reads `kbar`. Nothing where the
// scale cannot reach that pressure (below the lowest pressure a power law or Ruby2020's
// parabola gives).
std::optional<double> ruby_line_at(RubyScale s, bool neon_reference, const RubyZero& zero,
                                   double kbar);

}  // namespace lumo
