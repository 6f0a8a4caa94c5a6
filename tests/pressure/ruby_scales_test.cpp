// The ruby scales against values worked out by hand from the published formulas (the box
// texts: 7 significant digits of the 32-bit float), the temperature shift of R1, and where
// a scale has no value.
#include "pressure/ruby_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

TEST(RubyScales, TemperatureMovesTheZeroOfEveryScale) {
    struct Case {
        double kelvin;
        const char *mao, *dewaele, *ruby2020;
    };
    const Case cases[] = {
        {77, " 166.2229", " 169.0198", " 166.2761"},
        {400, " 118.7192", " 120.4344", " 118.1758"},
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
              "Shen et al. 2020 (Ruby2020); λ0 = 693.4948 nm; T = 77 K");
    EXPECT_EQ(scale_caption(on(RubyScale::Dewaele2008), true, 703.24),
              "Dewaele et al. 2008; λ0 = 694.4 nm; sin corrección de temperatura");
}

}  // namespace
}  // namespace lumo
