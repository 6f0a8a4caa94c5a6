#include "acquisition/samples.h"

#include <cmath>
#include <numbers>
#include <random>

namespace lumo {

namespace {

// Uniform in [0, 1) from one 32-bit draw of std::mt19937, whose sequence the
// language fixes: the lines of a seed are the same with every compiler.
double uniform(std::mt19937& generator, double low, double high) {
    return low + (high - low) * (static_cast<double>(generator()) / 4294967296.0);
}

double wrap(double fraction) {
    if (!std::isfinite(fraction)) return 0.0;
    return fraction - std::floor(fraction);
}

double lorentzian(double offset, double half_width) {
    const double u = offset / half_width;
    return 1.0 / (1.0 + u * u);
}

double gaussian(double offset, double sigma) {
    const double u = offset / sigma;
    return std::exp(-0.5 * u * u);
}

constexpr double kRubyR1Height = 7.0;
constexpr double kRubyR2Height = 3.5;

constexpr double kNeonSigma = 0.2 / 2.3548200450309493;  // 0.2 nm at half maximum
constexpr double kNeonBackground = 0.1;

constexpr double kPhotonEnergyNm = 1239.84;  // E (eV) = 1239.84 / λ (nm)
constexpr double kEdgeStrength = 1e5;        // A, cm⁻¹ eV^1/2: α = A √(E - Eg) / E
constexpr double kUrbachEnergy = 0.025;      // E_U, eV, the width of the exponential tail

constexpr double kNoiseFraction = 0.01;

}  // namespace

double lamp_reference(double wavelength_nm) {
    const double u = (wavelength_nm - 800.0) / 400.0;
    return 1.5 + 4.0 * std::exp(-u * u);
}

double ruby_line_nm(double ambient_nm, double pressure_gpa, RubyScale scale) {
    // The scale's own inverse, with the line's ambient wavelength as its zero (the neon
    // reference only matters to the laboratory's line).
    const RubyZero zero{ambient_nm, 0};
    const auto line = ruby_line_at(scale, scale == RubyScale::Laboratorio, zero, 10 * pressure_gpa);
    return line ? *line : ambient_nm;
}

// --- lineas ----------------------------------------------------------------------

LinesSample::LinesSample(std::uint32_t seed) {
    std::mt19937 shape(seed);
    // Three to five lines, one in each equal slot of 0.08..0.92 and in the middle
    // 60 % of its slot, so that neighbours stay several widths apart and their
    // heights do not pile up.
    const int count = 3 + static_cast<int>(shape() % 3);
    const double first = 0.08;
    const double slot = (0.92 - first) / count;
    const int tallest = static_cast<int>(shape() % static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        Line line;
        line.position = first + slot * (i + uniform(shape, 0.2, 0.8));
        line.width = uniform(shape, 0.005, 0.015);
        // One line stands out, as the line that a measurement is made for does.
        line.height = i == tallest ? uniform(shape, 4.5, 6.0) : uniform(shape, 0.8, 3.5);
        lines_.push_back(line);
    }
    reference_centre_ = uniform(shape, 0.4, 0.7);
}

double LinesSample::baseline(double fraction) const {
    const double x = wrap(fraction);
    return 0.7 + 0.3 * x + 0.25 * std::sin(std::numbers::pi * x);
}

double LinesSample::light(const SweepPoint& at) const {
    const double x = wrap(at.fraction);
    double sum = baseline(x);
    for (const Line& line : lines_) sum += line.height * gaussian(x - line.position, line.width);
    return sum;
}

double LinesSample::reference(const SweepPoint& at) const {
    const double d = (wrap(at.fraction) - reference_centre_) / 0.35;
    return 1.45 + 0.9 * std::exp(-d * d);
}

double LinesSample::noise(const SweepPoint& at) const {
    return kNoiseFraction * baseline(at.fraction);
}

// --- rubi ------------------------------------------------------------------------

RubySample::RubySample(double pressure_gpa, RubyScale scale, double instrument_fwhm_nm)
    : r1_(ruby_line_nm(kRubyR1Nm, pressure_gpa, scale)),
      r2_(ruby_line_nm(kRubyR2Nm, pressure_gpa, scale)) {
    // Thompson, Cox and Hastings (1987): the pseudo-Voigt of a Lorentzian of width fL seen
    // through a Gaussian of width fG (full widths at half maximum).
    const double fl = kRubyLorentzFwhmNm;
    if (!(std::isfinite(instrument_fwhm_nm) && instrument_fwhm_nm > 0)) {
        // The Lorentzian alone, exactly.
        fwhm_ = fl;
        eta_ = 1;
        return;
    }
    const double fg = instrument_fwhm_nm;
    const double f5 = std::pow(fg, 5) + 2.69269 * std::pow(fg, 4) * fl +
                      2.42843 * std::pow(fg, 3) * fl * fl + 4.47163 * fg * fg * std::pow(fl, 3) +
                      0.07842 * fg * std::pow(fl, 4) + std::pow(fl, 5);
    fwhm_ = std::pow(f5, 0.2);
    const double r = fl / fwhm_;
    eta_ = 1.36603 * r - 0.47719 * r * r + 0.11116 * r * r * r;
}

double RubySample::background(double wavelength_nm) const {
    const double u = (wavelength_nm - 705.0) / 40.0;
    return 0.15 + 0.05 * std::exp(-u * u);
}

double RubySample::light(const SweepPoint& at) const {
    const double x = at.wavelength_nm;
    const double hw = fwhm_ / 2;
    // A Gaussian of the same half width at half maximum: exp(-ln 2 (offset / hw)²).
    const auto line = [&](double offset) {
        return eta_ * lorentzian(offset, hw) +
               (1 - eta_) * gaussian(offset, hw / std::sqrt(2 * std::numbers::ln2));
    };
    return background(x) + kRubyR1Height * line(x - r1_) + kRubyR2Height * line(x - r2_);
}

double RubySample::reference(const SweepPoint& at) const {
    return lamp_reference(at.wavelength_nm);
}

double RubySample::noise(const SweepPoint& at) const {
    return kNoiseFraction * background(at.wavelength_nm);
}

// --- neon ------------------------------------------------------------------------

const std::vector<NeonSample::Line>& NeonSample::lines() {
    // Ne I, wavelengths in air (nm); heights on a scale of 7 for the strongest. The four
    // at NIST's relative intensities: 587.2828, 596.5471, 597.4627 and 705.9108 nm.
    static const std::vector<Line> table = {
        {533.0778, 0.8}, {540.0562, 1.5},  {585.2488, 5.0},  {587.2828, 1.75}, {588.1895, 3.0},
        {594.4834, 3.0}, {596.5471, 1.75}, {597.4627, 1.75}, {597.5534, 1.5},  {602.9997, 1.5},
        {607.4338, 3.0}, {609.6163, 3.5},  {612.8450, 1.5},  {614.3063, 5.0},  {616.3594, 3.0},
        {621.7281, 2.0}, {626.6495, 3.5},  {630.4789, 2.0},  {633.4428, 3.5},  {638.2991, 4.0},
        {640.2248, 7.0}, {650.6528, 5.0},  {653.2882, 3.0},  {659.8953, 3.5},  {667.8276, 4.0},
        {671.7043, 3.5}, {692.9467, 5.5},  {702.4050, 2.0},  {703.2413, 6.0},  {705.9108, 3.5},
        {717.3938, 2.5}, {724.5167, 4.0},  {743.8899, 2.5},  {747.2439, 1.0},  {748.8871, 2.5},
        {753.5774, 2.0}, {754.4044, 1.5},  {837.7607, 4.0},  {849.5360, 3.0},  {865.4383, 3.0},
        {878.0621, 2.0}, {885.3867, 2.0},  {914.8672, 1.5},
    };
    return table;
}

double NeonSample::light(const SweepPoint& at) const {
    double sum = kNeonBackground;
    for (const Line& line : lines()) {
        const double offset = at.wavelength_nm - line.wavelength_nm;
        if (std::fabs(offset) < 12 * kNeonSigma) sum += line.height * gaussian(offset, kNeonSigma);
    }
    return sum;
}

double NeonSample::reference(const SweepPoint& at) const {
    return lamp_reference(at.wavelength_nm);
}

double NeonSample::noise(const SweepPoint&) const { return kNoiseFraction * kNeonBackground; }

// --- rubineon --------------------------------------------------------------------

double RubyNeonSample::light(const SweepPoint& at) const {
    return ruby_.light(at) + kNeonStrength * NeonSample().light(at);
}

double RubyNeonSample::reference(const SweepPoint& at) const {
    return lamp_reference(at.wavelength_nm);
}

double RubyNeonSample::noise(const SweepPoint& at) const { return ruby_.noise(at); }

// --- capa ------------------------------------------------------------------------

FilmSample::FilmSample(double thickness_um, double index, double gap_ev)
    : thickness_um_(thickness_um), index_(index), gap_ev_(gap_ev) {}

FilmSample::FilmSample(double thickness_um, double index, double dispersion_nm2, double substrate,
                       double gap_ev)
    : thickness_um_(thickness_um),
      index_(index),
      dispersion_nm2_(dispersion_nm2),
      substrate_(substrate),
      gap_ev_(gap_ev) {}

double FilmSample::index(double wavelength_nm) const {
    if (dispersion_nm2_ == 0) return index_;
    return index_ + dispersion_nm2_ / (wavelength_nm * wavelength_nm);
}

double FilmSample::absorption_cm(double wavelength_nm) const {
    if (!(wavelength_nm > 0)) return HUGE_VAL;
    const double e = kPhotonEnergyNm / wavelength_nm;
    // The direct edge above E_t = Eg + E_U / 2, the Urbach tail below, equal at E_t.
    const double joint = gap_ev_ + kUrbachEnergy / 2;
    if (e >= joint) return kEdgeStrength * std::sqrt(e - gap_ev_) / e;
    const double at_joint = kEdgeStrength * std::sqrt(kUrbachEnergy / 2) / joint;
    return at_joint * std::exp((e - joint) / kUrbachEnergy);
}

double FilmSample::transmittance(double wavelength_nm) const {
    const double alpha = absorption_cm(wavelength_nm);
    if (!std::isfinite(alpha)) return 0;
    const double n = index(wavelength_nm);
    const double s = substrate_;
    const double x = std::exp(-alpha * thickness_um_ * 1e-4);
    const double phi = 4 * std::numbers::pi * n * thickness_um_ * 1000.0 / wavelength_nm;
    const double a = 16 * n * n * s;
    const double b = (n + 1) * (n + 1) * (n + 1) * (n + s * s);
    const double c = 2 * (n * n - 1) * (n * n - s * s);
    const double d = (n - 1) * (n - 1) * (n - 1) * (n - s * s);
    const double denominator = b - c * x * std::cos(phi) + d * x * x;
    if (!(denominator > 0)) return 0;
    const double t = a * x / denominator;
    return std::isfinite(t) && t > 0 ? t : 0;
}

double FilmSample::light(const SweepPoint& at) const {
    return lamp_reference(at.wavelength_nm) * transmittance(at.wavelength_nm);
}

double FilmSample::reference(const SweepPoint& at) const {
    return lamp_reference(at.wavelength_nm);
}

double FilmSample::noise(const SweepPoint& at) const {
    return kNoiseFraction * lamp_reference(at.wavelength_nm);
}

// --- sustrato --------------------------------------------------------------------

SubstrateSample::SubstrateSample(double index) : index_(index) {}

double SubstrateSample::transmittance() const { return 2 * index_ / (index_ * index_ + 1); }

double SubstrateSample::light(const SweepPoint& at) const {
    return lamp_reference(at.wavelength_nm) * transmittance();
}

double SubstrateSample::reference(const SweepPoint& at) const {
    return lamp_reference(at.wavelength_nm);
}

double SubstrateSample::noise(const SweepPoint& at) const {
    return kNoiseFraction * lamp_reference(at.wavelength_nm);
}

}  // namespace lumo
