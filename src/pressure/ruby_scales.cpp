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

// The constants of the ratio scales: P (GPa) = (A / B) ((1 + x)^B - 1), or for Ruby2020
// P = A x (1 + C x).
struct Law {
    double a, b;
    bool parabola;
};
constexpr double kRuby2020A = 1870, kRuby2020C = 5.63;

Law law_of(RubyScale s) {
    switch (s) {
        case RubyScale::Dewaele2008:
            return {1920, 9.61, false};
        case RubyScale::Ruby2020:
            return {kRuby2020A, kRuby2020C, true};
        case RubyScale::Laboratorio:
        case RubyScale::Mao1986:
            break;
    }
    return {1904, 7.665, false};
}

bool linear(RubyScale s, bool neon_reference) {
    return s == RubyScale::Laboratorio && neon_reference;
}

// x = (λ - Δλ(T) - λ0) / λ0 where it is defined.
std::optional<double> ratio(const RubyZero& zero, double lambda) {
    const double lambda0 = zero.lambda0();
    if (!(lambda > 0 && lambda0 > 0)) return std::nullopt;
    const double x = zero.shift(lambda) / lambda0;
    if (!(1 + x > 0)) return std::nullopt;
    return x;
}

}  // namespace

std::optional<double> ruby_pressure_kbar(RubyScale s, bool neon_reference, const RubyZero& zero,
                                         double lambda) {
    if (linear(s, neon_reference)) return zero.shift(lambda) / kLaboratoryShiftNm;
    const auto x = ratio(zero, lambda);
    if (!x) return std::nullopt;
    const Law l = law_of(s);
    if (l.parabola) return 10 * l.a * *x * (1 + l.b * *x);
    return 10 * (l.a / l.b) * (std::pow(1 + *x, l.b) - 1);
}

std::optional<double> ruby_pressure_slope(RubyScale s, bool neon_reference, const RubyZero& zero,
                                          double lambda) {
    if (linear(s, neon_reference)) return 1 / kLaboratoryShiftNm;
    const auto x = ratio(zero, lambda);
    if (!x) return std::nullopt;
    const double lambda0 = zero.lambda0();
    const Law l = law_of(s);
    if (l.parabola) return 10 * l.a * (1 + 2 * l.b * *x) / lambda0;
    return 10 * l.a * std::pow(1 + *x, l.b - 1) / lambda0;
}

std::optional<double> ruby_line_at(RubyScale s, bool neon_reference, const RubyZero& zero,
                                   double kbar) {
    // λ = λ0 (1 + x) + Δλ(T), written from the reference as the shift is.
    const auto line = [&zero](double x) {
        return zero.reference - zero.offset + zero.temperature + zero.lambda0() * x;
    };
    if (linear(s, neon_reference))
        return zero.reference - zero.offset + zero.temperature + kbar * kLaboratoryShiftNm;
    if (!(zero.lambda0() > 0)) return std::nullopt;
    const double gpa = kbar / 10;
    const Law l = law_of(s);
    if (l.parabola) {
        // C x² + x - P / A = 0, the root that is 0 at P = 0 (written without cancellation).
        const double q = 1 + 4 * l.b * gpa / l.a;
        if (!(q >= 0)) return std::nullopt;
        return line(2 * (gpa / l.a) / (1 + std::sqrt(q)));
    }
    const double base = 1 + l.b * gpa / l.a;
    if (!(base > 0)) return std::nullopt;
    return line(std::pow(base, 1 / l.b) - 1);
}

}  // namespace lumo
