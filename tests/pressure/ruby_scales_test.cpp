// The ruby scales against values worked out by hand from the published formulas (the box
// texts: 7 significant digits of the 32-bit float), the temperature shift of R1, and where
// a scale has no value.
#include "pressure/ruby_scales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "files/number_text.h"
#include "pressure/ruby_reading.h"

namespace lumo {
namespace {

RubySettings on(RubyScale s, std::optional<double> kelvin = std::nullopt) {
    RubySettings r;
    r.scale = s;
    r.kelvin = kelvin;
    return r;
}

std::string box(const RubySettings& s, bool neon, double rubi, double neon_nm = 0) {
    const auto p = ruby_pressure(s, neon, rubi, neon_nm);
    return p ? number_text(*p) : "(none)";
}

TEST(RubyScales, SpectrometerWavelengthGivesThePressureOfEachScale) {
    // λ0 694.38 nm, no temperature; the laboratory's scale is Mao 1986 here.
    struct Case {
        double lambda;
        const char *lab, *dewaele, *ruby2020;
    };
    const Case cases[] = {
        {694.38, " 0", " 0", " 0"},
        {690, "-117.6055", "-117.8728", "-113.7666"},
        {695.38, " 27.5521", " 27.82262", " 27.14885"},
        {696.38, " 55.36954", " 55.99187", " 54.7344"},
        {699.38, " 140.4357", " 142.6177", " 140.1113"},
        {704.38, " 287.725", " 294.2898", " 291.1401"},
        {714.38, " 604.0024", " 626.8386", " 625.9504"},
        {724.38, " 951.2058", " 1001.978", " 1004.431"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lambda);
        EXPECT_EQ(box(on(RubyScale::Laboratorio), false, c.lambda), c.lab);
        EXPECT_EQ(box(on(RubyScale::Mao1986), false, c.lambda), c.lab);
        EXPECT_EQ(box(on(RubyScale::Dewaele2008), false, c.lambda), c.dewaele);
        EXPECT_EQ(box(on(RubyScale::Ruby2020), false, c.lambda), c.ruby2020);
    }
}

TEST(RubyScales, NeonReferenceGivesTheLaboratoryLineAndTheLiteratureFromItsZero) {
    // Neon at 703.24 nm: λ0 = 694.40 nm.
    struct Case {
        double rubi;
        const char *lab, *mao, *dewaele, *ruby2020;
    };
    const Case cases[] = {
        {696.225, " 50", " 50.48078", " 51.03558", " 49.87395"},  // 1.825 / 0.0365
        {704.40, " 273.9726", " 287.7163", " 294.2808", " 291.1311"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubi);
        EXPECT_EQ(box(on(RubyScale::Laboratorio), true, c.rubi, 703.24), c.lab);
        EXPECT_EQ(box(on(RubyScale::Mao1986), true, c.rubi, 703.24), c.mao);
        EXPECT_EQ(box(on(RubyScale::Dewaele2008), true, c.rubi, 703.24), c.dewaele);
        EXPECT_EQ(box(on(RubyScale::Ruby2020), true, c.rubi, 703.24), c.ruby2020);
    }
}

TEST(RubyScales, RubyEightPointEightFourBelowNeonIsZeroWithinBinaryRounding) {
    // 694.40 - 703.24 + 8.84 is not exactly 0 in binary: the box reads "-8.760116E-13".
    const auto p = ruby_pressure(RubySettings{}, true, 694.40, 703.24);
    ASSERT_TRUE(p);
    EXPECT_LT(std::fabs(*p), 1e-9);
}

TEST(RubyScales, TemperatureShiftOfR1) {
    struct Case {
        double kelvin, nm;
    };
    // Hand values of the three pieces of the fit (ΔT = T - 296 K).
    const Case cases[] = {{10, -0.887},   {49.9, -0.887},  {50, -0.87749},
                          {77, -0.88521}, {150, -0.75283}, {296, 0},
                          {400, 0.75314}, {600, 2.23578},  {900, 5.338}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kelvin);
        const auto shift = temperature_shift_nm(c.kelvin);
        ASSERT_TRUE(shift);
        EXPECT_NEAR(*shift, c.nm, 5e-5);
    }
    for (double outside : {0.0, -5.0, 900.001, 1000.0, std::nan("")})
        EXPECT_FALSE(temperature_shift_nm(outside)) << outside;
}

// As Datchi et al. (2007) use their shift: it is subtracted from the measured line and the
// scale is applied against the ambient λ0, x = (λ - Δλ(T) - λ0) / λ0. Independently, in
// Python: for T in (77, 400): x = (699.38 - datchi(T) - 694.38) / 694.38, then each scale's
// formula, as 32-bit floats.
TEST(RubyScales, TemperatureShiftIsSubtractedFromTheLineOfEveryScale) {
    struct Case {
        double kelvin;
        const char *mao, *dewaele, *ruby2020;
    };
    const Case cases[] = {
        {77, " 166.005", " 168.7964", " 166.0545"},
        {400, " 118.8506", " 120.5684", " 118.3083"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kelvin);
        EXPECT_EQ(box(on(RubyScale::Mao1986, c.kelvin), false, 699.38), c.mao);
        EXPECT_EQ(box(on(RubyScale::Laboratorio, c.kelvin), false, 699.38), c.mao);
        EXPECT_EQ(box(on(RubyScale::Dewaele2008, c.kelvin), false, 699.38), c.dewaele);
        EXPECT_EQ(box(on(RubyScale::Ruby2020, c.kelvin), false, 699.38), c.ruby2020);
    }
    // The neon-referenced line: 77 K puts the zero at 694.40 - 0.88521 nm, so the ruby there
    // reads 0 and the same 1.825 nm above it 50 kbar.
    const RubySettings cold = on(RubyScale::Laboratorio, 77);
    EXPECT_LT(std::fabs(*ruby_pressure(cold, true, 694.40 - 0.88521, 703.24)), 1e-3);
    EXPECT_NEAR(*ruby_pressure(cold, true, 696.225 - 0.88521, 703.24), 50, 1e-3);
}

TEST(RubyScales, TheUsersZeroReplacesTheLaboratorys) {
    // A ruby measured at 694.25 nm outside the cell; the line at 695.25 nm inside:
    // Mao: 10 (1904 / 7.665) ((695.25 / 694.25)^7.665 - 1) = 27.5573 kbar.
    RubySettings own = on(RubyScale::Mao1986);
    own.lambda0 = 694.25;
    EXPECT_NEAR(*ruby_pressure(own, false, 695.25, 0), 27.5573, 1e-3);
    EXPECT_NEAR(*ruby_pressure(own, true, 695.25, 703.24), 27.5573, 1e-3);  // neon ignored
    // The laboratory's line from the user's zero: 1 nm / 0.0365 nm per kbar.
    RubySettings own_line = on(RubyScale::Laboratorio);
    own_line.lambda0 = 694.25;
    EXPECT_NEAR(*ruby_pressure(own_line, true, 695.25, 703.24), 27.39726, 1e-4);
}

TEST(RubyScales, PowerScalesHaveNoValueWithoutPositiveWavelengths) {
    for (RubyScale s : {RubyScale::Laboratorio, RubyScale::Mao1986, RubyScale::Dewaele2008,
                        RubyScale::Ruby2020}) {
        SCOPED_TRACE(scale_name(s));
        EXPECT_FALSE(ruby_pressure(on(s), false, 0, 0));
        EXPECT_FALSE(ruby_pressure(on(s), false, -5, 0));
    }
    // Neon marked at 0 nm: λ0 -8.84 nm. Only the laboratory's line has a value.
    EXPECT_TRUE(ruby_pressure(on(RubyScale::Laboratorio), true, 694.4, 0));
    EXPECT_FALSE(ruby_pressure(on(RubyScale::Mao1986), true, 694.4, 0));
}

TEST(RubyScales, CaptionNamesScaleZeroAndTemperature) {
    EXPECT_EQ(scale_caption(RubySettings{}, false, 0),
              "Del laboratorio; λ0 = 694.38 nm; sin corrección de temperatura");
    EXPECT_EQ(scale_caption(on(RubyScale::Ruby2020, 77), false, 0),
              "Shen et al. 2020 (Ruby2020); λ0 = 694.38 nm; T = 77 K");
    EXPECT_EQ(scale_caption(on(RubyScale::Dewaele2008), true, 703.24),
              "Dewaele et al. 2008; λ0 = 694.4 nm; sin corrección de temperatura");
}

// Datchi et al. (2007), the line at 600 K and at 900 K: a ruby whose R1 stands at 60 GPa on
// the Mao scale (694.25 (1 + 7.665 60 / 1904)^(1 / 7.665) = 714.1209 nm) plus the shift of
// their eq. (2) (600 K: 2.23578 nm, 900 K: 5.33800 nm) reads 60 GPa, where a zero moved to
// λ0 + Δλ(T) read 59.789 and 59.498 GPa. In Python:
//   lam = 694.25 * (1 + 7.665 * 60 / 1904) ** (1 / 7.665) + datchi(T)
//   mao(x) = 1904 / 7.665 * ((1 + x) ** 7.665 - 1)
//   old = mao((lam - 694.25 - datchi(T)) / (694.25 + datchi(T)))
TEST(RubyScales, HotRubyReadsThePressureAsDatchiUseTheShift) {
    struct Case {
        double kelvin, shift, moved_zero_gpa;
    };
    const Case cases[] = {{600, 2.23577534464, 59.78886640896461},
                          {900, 5.33799988864, 59.49835140702169}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kelvin);
        EXPECT_NEAR(*temperature_shift_nm(c.kelvin), c.shift, 1e-9);
        const double line = 694.25 * std::pow(1 + 7.665 * 60 / 1904.0, 1 / 7.665) + c.shift;
        RubySettings s = on(RubyScale::Mao1986, c.kelvin);
        s.lambda0 = 694.25;
        EXPECT_NEAR(*ruby_pressure(s, false, line, 0), 600, 1e-3);
        // The zero moved instead, as before: short by the amount above.
        const RubyZero moved{694.25 + c.shift, 0};
        EXPECT_NEAR(*ruby_pressure_kbar(RubyScale::Mao1986, false, moved, line) / 10,
                    c.moved_zero_gpa, 1e-9);
    }
}

// The inverse and the slope of every scale agree with its pressure: the line at P reads P, and
// dP/dλ is the derivative of P(λ) (a central difference of 1 pm).
TEST(RubyScales, InverseAndSlopeAgreeWithThePressure) {
    const RubyScale scales[] = {RubyScale::Laboratorio, RubyScale::Mao1986, RubyScale::Dewaele2008,
                                RubyScale::Ruby2020};
    for (RubyScale s : scales)
        for (bool neon : {false, true})
            for (double kelvin : {0.0, 77.0, 600.0})
                for (double kbar : {0.0, 50.0, 173.0, 600.0, 1500.0}) {
                    SCOPED_TRACE(std::string(scale_name(s)) + (neon ? " neon " : " ") +
                                 std::to_string(kelvin) + " K " + std::to_string(kbar));
                    RubyZero zero{neon ? 703.2413 : 694.25, neon ? 8.84 : 0};
                    if (kelvin > 0) zero.temperature = *temperature_shift_nm(kelvin);
                    const auto line = ruby_line_at(s, neon, zero, kbar);
                    ASSERT_TRUE(line);
                    EXPECT_NEAR(*ruby_pressure_kbar(s, neon, zero, *line), kbar, 1e-9);
                    const double h = 1e-3;
                    const double numeric = (*ruby_pressure_kbar(s, neon, zero, *line + h) -
                                            *ruby_pressure_kbar(s, neon, zero, *line - h)) /
                                           (2 * h);
                    EXPECT_NEAR(*ruby_pressure_slope(s, neon, zero, *line), numeric,
                                1e-6 * std::fabs(numeric));
                }
    // Below the lowest pressure a power law reaches, no line.
    EXPECT_FALSE(ruby_line_at(RubyScale::Mao1986, false, RubyZero{694.25, 0}, -3000));
    EXPECT_FALSE(ruby_line_at(RubyScale::Ruby2020, false, RubyZero{694.25, 0}, -1000));
}

// The σ of a fitted line's pressure: the slope times σ, and with the neon reference the neon
// line's σ adds in quadrature (the laboratory's line: both 1 / 0.0365 kbar per nm).
TEST(RubyScales, SigmaOfThePressureComesFromTheLinesAndTheSlope) {
    RubySettings lab;
    const auto p = ruby_pressure_sigma(lab, true, 696.225, 0.003, 703.24, 0.004);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->kbar, 50, 1e-9);
    EXPECT_NEAR(p->sigma, std::hypot(0.003, 0.004) / 0.0365, 1e-6);
    RubySettings mao = on(RubyScale::Mao1986);
    mao.lambda0 = 694.25;
    const auto q = ruby_pressure_sigma(mao, false, 704.6542415892173, 0.001, 0, 0);
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->kbar, 300, 1e-6);
    // dP/dλ = 10 A / λ0 (λ / λ0)^(B - 1), in kbar per nm.
    const double slope = 10 * 1904 / 694.25 * std::pow(704.6542415892173 / 694.25, 6.665);
    EXPECT_NEAR(q->sigma, slope * 0.001, 1e-9);
    // The neon offset taken replaces the laboratory's.
    RubySettings taken;
    taken.neon_offset = 8.9913;
    EXPECT_NEAR(ruby_pressure_sigma(taken, true, 694.25, 0, 703.2413, 0)->kbar, 0, 1e-9);
    EXPECT_NEAR(*ruby_pressure(RubySettings{}, true, 694.25, 703.2413), -4.1452, 1e-4);
}

// Many lines at once give each line's pressure bit for bit, NaN where one line has none; and
// the power laws, summed as a series without a power, stay within 1e-12 of the formula worked
// out in 80-bit arithmetic, (A / B) expm1(B log1p(x)), from the same x: across the series'
// edge at |x| = 0.125 (where the scale goes over to std::pow), near x = 0 (where
// pow(1 + x, B) - 1 itself loses digits), and for counts that leave a few lines over a whole
// vector.
TEST(RubyScales, ManyLinesAtOnceGiveEachLinesPressureAndTheFormulasValue) {
    struct Law {
        RubyScale scale;
        long double a, b;  // b = 0: not a power law
    };
    const Law laws[] = {{RubyScale::Laboratorio, 1904, 7.665L},
                        {RubyScale::Mao1986, 1904, 7.665L},
                        {RubyScale::Dewaele2008, 1920, 9.61L},
                        {RubyScale::Ruby2020, 0, 0}};
    for (const Law& law : laws)
        for (bool neon : {false, true})
            for (double kelvin : {0.0, 77.0}) {
                SCOPED_TRACE(std::string(scale_name(law.scale)) + (neon ? " neon " : " ") +
                             std::to_string(kelvin) + " K");
                RubyZero zero{neon ? 703.2413 : 694.25, neon ? 8.84 : 0};
                if (kelvin > 0) zero.temperature = *temperature_shift_nm(kelvin);
                const double l0 = zero.lambda0(), dt = zero.temperature;
                std::vector<double> lambda = {l0 + dt, 0, -5, std::nan(""), l0 * 1e-9 + l0 + dt};
                for (double edge : {0.125, -0.125})
                    for (double ulps : {-2.0, 0.0, 2.0})
                        lambda.push_back(l0 * (1 + edge) + dt + ulps * 1e-13);
                for (int i = 0; i <= 4000; ++i) lambda.push_back(500 + 0.1 * i);
                for (std::size_t count : {lambda.size(), std::size_t{13}, std::size_t{3}}) {
                    std::vector<double> many(count);
                    ruby_pressures_kbar(law.scale, neon, zero, lambda.data(), count, many.data());
                    for (std::size_t j = 0; j < count; ++j) {
                        const auto one = ruby_pressure_kbar(law.scale, neon, zero, lambda[j]);
                        const double want = one ? *one : std::nan("");
                        ASSERT_TRUE(many[j] == want || (std::isnan(many[j]) && std::isnan(want)))
                            << lambda[j] << " nm: " << many[j] << " against " << want;
                    }
                }
                if (law.b == 0 || (neon && law.scale == RubyScale::Laboratorio)) continue;
                double worst = 0;
                for (double l : lambda) {
                    const auto p = ruby_pressure_kbar(law.scale, neon, zero, l);
                    if (!p) continue;
                    const long double x = zero.shift(l) / l0;  // the scale's own x
                    const long double exact =
                        10 * law.a / law.b * std::expm1(law.b * std::log1p(x));
                    if (exact == 0) {
                        EXPECT_EQ(*p, 0);
                        continue;
                    }
                    worst = std::max(worst, static_cast<double>(std::fabs((*p - exact) / exact)));
                }
                EXPECT_LT(worst, 1e-12);
            }
}

}  // namespace
}  // namespace lumo
