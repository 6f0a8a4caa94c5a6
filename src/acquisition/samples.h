// The samples that the simulated detectors look at: what reaches the detector
// behind the monochromator at each place of its sweep (monochromator.h).
//
// Each sample gives, at a sweep point, three numbers in the units of the HP-IB
// instruments (the card reads them scaled to volts):
//   light       input 1 without noise: what the measurement is made for;
//   reference   input 2, the lamp's smooth reference of the double mode, without
//               noise and never below 1, so that a ratio is finite and well behaved;
//   noise       the standard deviation of the noise that the detector adds to input
//               1: 1 % of the level that the sample's lines stand on (its baseline or
//               background; for the film, 1 % of the lamp's light).
// Every number is finite for any finite sweep point.
//
// The samples (chosen by name, sample_settings.h):
//
//   lineas  A baseline with three to five Gaussian lines, placed from a seed as
//           fractions of the sweep, so they fall at the same places of whatever
//           range is scanned: the made-up spectrum of earlier versions, and the
//           default. Input 2 is a broad hump, also by sweep fraction.
//
//   rubi    Ruby photoluminescence: the R1 and R2 lines, 694.25 and 692.86 nm at
//           ambient pressure and 298 K, each a Lorentzian of 0.5 nm full width at
//           half maximum seen through the monochromator's Gaussian instrument
//           function of 0.3 nm: a Voigt profile, drawn as the pseudo-Voigt of
//           Thompson, Cox and Hastings (J. Appl. Cryst. 20, 79 (1987), eqs. 3-5),
//             f = (fG⁵ + 2.69269 fG⁴fL + 2.42843 fG³fL² + 4.47163 fG²fL³
//                  + 0.07842 fG fL⁴ + fL⁵)^(1/5),
//             η = 1.36603 (fL/f) - 0.47719 (fL/f)² + 0.11116 (fL/f)³,
//           f = 0.6463 nm and η = 0.8227 here, which is within about 1 % of the Voigt
//           and is exactly the shape a pseudo-Voigt fit looks for (energy/peak_model.h).
//           The Lorentzian-only ruby (no instrument function) stays available. R1 is
//           twice as high as R2 (7 and 3.5), on a weak, smooth background of about
//           0.15-0.2. Under a pressure P (GPa) both lines move by a ruby scale
//           (pressure/ruby_scales.h; quasi-hydrostatic Mao, Xu and Bell (1986) unless
//           another is asked for), from λ0 = 694.25 nm for R1. The scale is R1's; R2 is
//           moved by the same law from its own λ0, an approximation (R2's shift with
//           pressure is close to R1's but not equal).
//
//   neon    A neon calibration lamp: the tabulated Ne I lines between 533 and 915 nm
//           (wavelengths in air, nm) as narrow Gaussian peaks 0.2 nm wide at half
//           maximum, on a faint background of 0.1. The heights follow the lines'
//           usual relative intensities, rounded (the strongest 7); the wavelengths
//           are what a calibration relies on. The four strong lines 587.2828,
//           596.5471, 597.4627 and 705.9108 nm carry NIST's relative intensities
//           (Atomic Spectra Database: 5000, 5000, 5000 and 10000) on the scale of the
//           640.2248 nm line (20000, height 7): 1.75, 1.75, 1.75 and 3.5.
//
//   rubineon  The ruby with the neon lamp's light in the same scan, as the pressure is
//           read against the neon line: rubi plus neon at 0.3 of its strength, so that
//           the ruby's R1 stays the strongest line.
//
//   capa    Transmission of a thin semiconductor film (thickness d, refractive
//           index n) on a thick transparent substrate (index s: 1.5, or as given), in
//           air, as the detector sees it: the lamp's light times the transmittance T,
//             T = A x / (B - C x cos φ + D x²),   φ = 4 π n d / λ,   x = exp(-α d),
//             A = 16 n² s, B = (n+1)³ (n+s²), C = 2 (n²-1)(n²-s²), D = (n-1)³ (n-s²)
//           (Swanepoel 1983, for a weakly absorbing film). Where the film is
//           transparent (n > s) the maxima lie where 2 n d = m λ, so their spacing in
//           wavenumber is 1 / (2 n d). The absorption coefficient α (cm⁻¹) at the
//           photon energy E = 1239.84 / λ (eV, λ in nm) is the textbook edge of a
//           direct allowed gap Eg (parabolic bands; Pankove, Optical Processes in
//           Semiconductors, 1971, ch. 3):
//             E >= E_t:  α = A √(E - Eg) / E,   A = 10⁵ cm⁻¹ eV^½
//           (about 2·10⁴ cm⁻¹ 0.1 eV above the gap), and below it the exponential
//           Urbach tail (Urbach 1953) with E_U = 25 meV,
//             E <  E_t:  α = α_t exp((E - E_t) / E_U),   E_t = Eg + E_U / 2,
//           α_t the edge's value at E_t, so the two join continuously there.
//           At a wavelength of 0 or below the film is opaque. In double mode the
//           ratio of the two inputs is T itself.
//           A film may disperse as real ones do: n(λ) = A + B / λ² (Cauchy; A the
//           index given, B in nm², 0 for the film without dispersion), everywhere in T
//           (the phase φ and the interface terms alike).
//
//   sustrato  The bare substrate of the film, a thick transparent plate of index s
//           with incoherent multiple reflections at its two faces:
//           T_s = (1 - R)² / (1 - R²) = 2 s / (s² + 1), R = ((s - 1) / (s + 1))².
//
// Input 2 of rubi, neon, capa and sustrato is the same lamp: 1.5 + 4 exp(-((λ - 800) / 400)²).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/monochromator.h"
#include "pressure/ruby_scales.h"

namespace lumo {

class Sample {
  public:
    virtual ~Sample() = default;
    virtual double light(const SweepPoint& at) const = 0;
    virtual double reference(const SweepPoint& at) const = 0;
    virtual double noise(const SweepPoint& at) const = 0;
};

// The lamp of the double mode's reference, by wavelength.
double lamp_reference(double wavelength_nm);

// Wavelength of a ruby line at pressure p (GPa), from its wavelength at ambient
// pressure, by the ruby scale `scale` (the Mao 1986 quasi-hydrostatic one unless said;
// the laboratory's scale moves it by its neon-referenced line, 0.0365 nm per kbar).
double ruby_line_nm(double ambient_nm, double pressure_gpa, RubyScale scale = RubyScale::Mao1986);

inline constexpr double kRubyR1Nm = 694.25;
inline constexpr double kRubyR2Nm = 692.86;
inline constexpr double kRubyLorentzFwhmNm = 0.5;     // the lines' own width
inline constexpr double kRubyInstrumentFwhmNm = 0.3;  // the monochromator's Gaussian

class LinesSample : public Sample {
  public:
    // One Gaussian line: centre and standard deviation as sweep fractions, height.
    struct Line {
        double position = 0;
        double width = 0;
        double height = 0;
    };

    explicit LinesSample(std::uint32_t seed);
    double light(const SweepPoint& at) const override;
    double reference(const SweepPoint& at) const override;
    double noise(const SweepPoint& at) const override;

    // The baseline under the lines, 0.7..1.15. Fractions outside 0..1 wrap around
    // (only the fraction counts).
    double baseline(double fraction) const;
    const std::vector<Line>& lines() const { return lines_; }

  private:
    std::vector<Line> lines_;
    double reference_centre_ = 0.55;
};

class RubySample : public Sample {
  public:
    // `instrument_fwhm_nm`: the Gaussian instrument function's full width at half maximum;
    // 0 gives the Lorentzian-only lines.
    explicit RubySample(double pressure_gpa, RubyScale scale = RubyScale::Mao1986,
                        double instrument_fwhm_nm = kRubyInstrumentFwhmNm);
    double light(const SweepPoint& at) const override;
    double reference(const SweepPoint& at) const override;
    double noise(const SweepPoint& at) const override;

    double r1_nm() const { return r1_; }
    double r2_nm() const { return r2_; }
    double background(double wavelength_nm) const;
    // The lines' profile: full width at half maximum (nm) and pseudo-Voigt mixing η.
    double fwhm_nm() const { return fwhm_; }
    double eta() const { return eta_; }

  private:
    double r1_, r2_;
    double fwhm_, eta_;
};

// The ruby and the neon lamp in one scan (rubineon).
class RubyNeonSample : public Sample {
  public:
    explicit RubyNeonSample(double pressure_gpa, RubyScale scale = RubyScale::Mao1986)
        : ruby_(pressure_gpa, scale) {}
    double light(const SweepPoint& at) const override;
    double reference(const SweepPoint& at) const override;
    double noise(const SweepPoint& at) const override;
    const RubySample& ruby() const { return ruby_; }
    static constexpr double kNeonStrength = 0.3;

  private:
    RubySample ruby_;
};

class NeonSample : public Sample {
  public:
    struct Line {
        double wavelength_nm;
        double height;
    };
    double light(const SweepPoint& at) const override;
    double reference(const SweepPoint& at) const override;
    double noise(const SweepPoint& at) const override;

    static const std::vector<Line>& lines();
};

class FilmSample : public Sample {
  public:
    // The film without dispersion on a substrate of index 1.5.
    FilmSample(double thickness_um, double index, double gap_ev);
    // n(λ) = index + dispersion_nm2 / λ², on a substrate of index `substrate`.
    FilmSample(double thickness_um, double index, double dispersion_nm2, double substrate,
               double gap_ev);
    double light(const SweepPoint& at) const override;
    double reference(const SweepPoint& at) const override;
    double noise(const SweepPoint& at) const override;

    // The truth that an analysis of the scan can be checked against.
    double absorption_cm(double wavelength_nm) const;  // α, cm⁻¹
    double transmittance(double wavelength_nm) const;  // T, 0..1
    double index(double wavelength_nm) const;          // n(λ)

    static constexpr double kSubstrateIndex = 1.5;

  private:
    double thickness_um_, index_, dispersion_nm2_ = 0, substrate_ = kSubstrateIndex, gap_ev_;
};

class SubstrateSample : public Sample {
  public:
    explicit SubstrateSample(double index);
    double light(const SweepPoint& at) const override;
    double reference(const SweepPoint& at) const override;
    double noise(const SweepPoint& at) const override;

    double transmittance() const;  // 2 s / (s² + 1)

  private:
    double index_;
};

}  // namespace lumo
