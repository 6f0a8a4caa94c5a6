#include "pressure/ruby_scales.h"

#include <cmath>

namespace lumo {

const char* scale_name(RubyScale s) {
    switch (s) {
        case RubyScale::Laboratorio:
            return "Del laboratorio";
        case RubyScale::Mao1986:
            return "Mao et al. 1986";
        case RubyScale::Dewaele2008:
            return "Dewaele et al. 2008";
        case RubyScale::Ruby2020:
            return "Shen et al. 2020 (Ruby2020)";
    }
    return "";
}

std::optional<double> temperature_shift_nm(double kelvin) {
    if (!(kelvin > 0 && kelvin <= 900)) return std::nullopt;
    if (kelvin < 50) return -0.887;
    const double d = kelvin - 296;
    if (kelvin < 296) return 0.00664 * d + 6.76e-6 * d * d - 2.33e-8 * d * d * d;
    return 0.00746 * d - 3.01e-6 * d * d + 8.76e-9 * d * d * d;
}

namespace {
// (A / B) ((1 + x)^B - 1) in kbar.
double power_scale(double a, double b, double x) { return 10 * (a / b) * (std::pow(1 + x, b) - 1); }
}  // namespace

std::optional<double> ruby_pressure_kbar(RubyScale s, bool neon_reference, const RubyZero& zero,
                                         double lambda) {
    if (s == RubyScale::Laboratorio && neon_reference)
        return zero.shift(lambda) / kLaboratoryShiftNm;
    const double lambda0 = zero.lambda0();
    if (!(lambda > 0 && lambda0 > 0)) return std::nullopt;
    const double x = zero.shift(lambda) / lambda0;
    switch (s) {
        case RubyScale::Laboratorio:
        case RubyScale::Mao1986:
            return power_scale(1904, 7.665, x);
        case RubyScale::Dewaele2008:
            return power_scale(1920, 9.61, x);
        case RubyScale::Ruby2020:
            return 10 * 1870 * x * (1 + 5.63 * x);
    }
    return std::nullopt;
}

}  // namespace lumo
