#include "pressure/ruby_scales.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/vector_code.h"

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
constexpr double kMaoA = 1904, kMaoB = 7.665, kDewaeleA = 1920, kDewaeleB = 9.61;

Law law_of(RubyScale s) {
    switch (s) {
        case RubyScale::Dewaele2008:
            return {kDewaeleA, kDewaeleB, false};
        case RubyScale::Ruby2020:
            return {kRuby2020A, kRuby2020C, true};
        case RubyScale::Laboratorio:
        case RubyScale::Mao1986:
            break;
    }
    return {kMaoA, kMaoB, false};
}

bool linear(RubyScale s, bool neon_reference) {
    return s == RubyScale::Laboratorio && neon_reference;
}

// The power law's (1 + x)^B - 1 without a power: x times the binomial series
// Σ_{k>=0} C(B, k + 1) x^k, summed by Horner's rule over kTerms terms wherever |x| <= kSeriesX
// (a shift of up to 86 nm from a 694 nm zero, some 360 GPa on Mao's scale: past every ruby
// measurement). There the terms left out add less than 1e-16 of the sum for B = 7.665 and
// 9.61 (for k > B the binomials fall fast and alternate), and every term is smaller than the
// one before (|C(B, k + 2) / C(B, k + 1)| |x| <= (B - 1) / 2 * 0.125 < 1), so the sum is as
// exact as its roundings allow: a few units in the last place, closer to the true value near
// x = 0 than pow(1 + x, B) - 1, which loses the digits that cancel there. Beyond kSeriesX the
// scale takes std::pow.
constexpr double kSeriesX = 0.125;
constexpr int kTerms = 16;

struct Series {
    double c[kTerms];  // C(B, k + 1), k = 0 .. kTerms - 1
};

constexpr Series series_of(double b) {
    Series s{};
    double c = b;
    for (int k = 0; k < kTerms; ++k) {
        s.c[k] = c;
        c = c * (b - (k + 1)) / (k + 2);
    }
    return s;
}

constexpr Series kMaoSeries = series_of(kMaoB), kDewaeleSeries = series_of(kDewaeleB);

// The series of a power law's B (those of the two power scales are worked out once).
Series series_for(double b) {
    if (b == kMaoB) return kMaoSeries;
    if (b == kDewaeleB) return kDewaeleSeries;
    return series_of(b);
}

// The series' sum at x, Horner's rule from the last term (the array form's lanes do the same
// operations in the same order).
double series_sum(const Series& s, double x) {
    double sum = s.c[kTerms - 1];
    for (int k = kTerms - 2; k >= 0; --k) sum = sum * x + s.c[k];
    return sum;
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
    if (std::fabs(*x) <= kSeriesX) return 10 * (l.a / l.b) * (*x * series_sum(series_for(l.b), *x));
    return 10 * (l.a / l.b) * (std::pow(1 + *x, l.b) - 1);
}

namespace {

// The array form's vector part: every lane's pressure as ruby_pressure_kbar gives it where
// the scale is linear, the parabola or the series; NaN in the lanes it leaves to the scalar
// form (a power law beyond the series, λ <= 0). False when some lane was left.
LUMO_VECTOR_CLONES
bool pressures_in_lanes(int form, double a, const Series& series, double reference, double offset,
                        double temperature, double lambda0, const double* lambda, std::size_t count,
                        double* kbar) {
    using vec::Doubles, vec::kLanes;
    using Bits = long long __attribute__((vector_size(kLanes * sizeof(long long))));
    using Unsigned = unsigned long long __attribute__((vector_size(kLanes * sizeof(long long))));
    static_assert(sizeof(Bits) == sizeof(Doubles));
    constexpr long long kMagnitude = 0x7fffffffffffffffLL;
    const long long series_limit = std::bit_cast<long long>(kSeriesX);
    const long long quiet_nan = std::bit_cast<long long>(std::numeric_limits<double>::quiet_NaN());
    const Doubles nan = Doubles{} + std::numeric_limits<double>::quiet_NaN();
    const double factor = 10 * a;
    Doubles checks = {};
    std::size_t j = 0;
    for (; j + kLanes <= count; j += kLanes) {
        Doubles l;
        std::memcpy(&l, lambda + j, sizeof l);
        const Doubles shift = l - reference + offset - temperature;
        Doubles p;
        if (form == 0) {
            p = shift / kLaboratoryShiftNm;
        } else {
            const Doubles x = shift / lambda0;
            if (form == 1)
                p = factor * x * (1 + series.c[0] * x);
            else {
                // series_sum, lane by lane.
                Doubles sum = Doubles{} + series.c[kTerms - 1];
                for (int k = kTerms - 2; k >= 0; --k) sum = sum * x + series.c[k];
                p = factor * (x * sum);
            }
            // The lanes outside, λ <= 0 or 1 + x <= 0 (and for the series |x| > kSeriesX), are
            // made NaN. Judged on the bits, as integers, since the vector units' comparisons of
            // doubles here go one lane at a time: a double's bits read as a signed integer are
            // <= 0 exactly when it is +0 or has its sign set, and |x| <= kSeriesX exactly when
            // the bits of |x| are no more than those of kSeriesX (a NaN's are more).
            // (A cast between vector types of one size keeps the bits; unsigned arithmetic
            // wraps where a signed one would overflow.)
            const Bits lb = (Bits)l, ob = (Bits)(1 + x);
            Bits outside = (lb >> 63) | ((Bits)((Unsigned)lb - 1ULL) >> 63) | (ob >> 63) |
                           ((Bits)((Unsigned)ob - 1ULL) >> 63);
            if (form == 2) outside |= (series_limit - ((Bits)x & kMagnitude)) >> 63;
            p = (Doubles)((Bits)p | (outside & quiet_nan));
        }
        checks += p * 0.0;
        std::memcpy(kbar + j, &p, sizeof p);
    }
    for (; j < count; ++j) kbar[j] = nan[0];
    return vec::all_zero(checks) && count % kLanes == 0;
}

}  // namespace

void ruby_pressures_kbar(RubyScale s, bool neon_reference, const RubyZero& zero,
                         const double* lambda, std::size_t count, double* kbar) {
    const Law l = law_of(s);
    const int form = linear(s, neon_reference) ? 0 : l.parabola ? 1 : 2;
    const double lambda0 = zero.lambda0();
    bool whole = false;
    if (form == 0 || lambda0 > 0) {
        // The parabola keeps its C in the series' first place; the power law has A / B before
        // its sum, as one pressure computes it.
        Series series{};
        if (form == 1) series.c[0] = l.b;
        if (form == 2) series = series_for(l.b);
        const double a = form == 2 ? l.a / l.b : l.a;
        whole = pressures_in_lanes(form, a, series, zero.reference, zero.offset, zero.temperature,
                                   lambda0, lambda, count, kbar);
    }
    if (whole) return;
    // The lanes left over and the last few points: one at a time.
    for (std::size_t j = 0; j < count; ++j) {
        if (!std::isnan(kbar[j]) && lambda0 > 0) continue;
        const auto p = ruby_pressure_kbar(s, neon_reference, zero, lambda[j]);
        kbar[j] = p ? *p : std::numeric_limits<double>::quiet_NaN();
    }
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
