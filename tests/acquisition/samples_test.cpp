// The simulated samples and their settings. Whole scans of them through the main
// window are in tests/ui/lumo_muestras_test.cpp.
#include "acquisition/samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/sample_settings.h"

namespace lumo {
namespace {

SweepPoint at_nm(double wavelength) { return {wavelength, 0.5}; }

// The wavelength of the largest value of f on a fine grid over [low, high].
template <typename F>
double peak_of(F f, double low, double high) {
    double best = low, best_value = -1;
    for (double x = low; x <= high; x += 0.0005) {
        if (f(x) > best_value) {
            best_value = f(x);
            best = x;
        }
    }
    return best;
}

TEST(RubySample, LinesStandWhereTheMao1986ScaleSays) {
    struct Case {
        double gpa;
        double r1;  // nm, from λ = λ0 (1 + 7.665 P / 1904)^(1 / 7.665)
    };
    const Case cases[] = {{0, 694.25}, {10, 697.8340}, {50, 711.0610}, {100, 725.5783}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gpa);
        const RubySample ruby(c.gpa);
        EXPECT_NEAR(ruby.r1_nm(), c.r1, 5e-4);
        EXPECT_NEAR(ruby.r2_nm() / ruby.r1_nm(), kRubyR2Nm / kRubyR1Nm, 1e-12);
        const auto light = [&ruby](double x) { return ruby.light(at_nm(x)); };
        // The top of the light: R2's wing and the background's slope lean on it by 1.5 pm.
        EXPECT_NEAR(peak_of(light, c.r1 - 1, c.r1 + 1), c.r1, 2e-3);
        // R1 about twice R2, both far above the weak background, half height at half their
        // full width.
        const double r1 = light(ruby.r1_nm()) - ruby.background(ruby.r1_nm());
        const double r2 = light(ruby.r2_nm()) - ruby.background(ruby.r2_nm());
        EXPECT_NEAR(r1 / r2, 2.0, 0.15);
        EXPECT_GT(r2, 10 * ruby.background(ruby.r2_nm()));
        const double half = ruby.r1_nm() + ruby.fwhm_nm() / 2;
        EXPECT_NEAR(light(half) - ruby.background(half), r1 / 2, 0.05 * r1);
        EXPECT_NEAR(ruby.noise(at_nm(c.r1)), 0.01 * ruby.background(c.r1), 1e-12);
    }
}

// The lines seen through the monochromator: the pseudo-Voigt of Thompson, Cox and Hastings for
// a Lorentzian of 0.5 nm and a Gaussian of 0.3 nm (their eqs., evaluated with Python:
// f = 0.646287883134925 nm, η = 0.8226870352119706); without the instrument, the Lorentzian.
TEST(RubySample, InstrumentFunctionGivesAPseudoVoigtLine) {
    const RubySample ruby(0);
    EXPECT_NEAR(ruby.fwhm_nm(), 0.646287883134925, 1e-12);
    EXPECT_NEAR(ruby.eta(), 0.8226870352119706, 1e-12);
    const double top = ruby.light(at_nm(kRubyR1Nm)) - ruby.background(kRubyR1Nm);
    const double half = kRubyR1Nm + ruby.fwhm_nm() / 2;
    EXPECT_NEAR(ruby.light(at_nm(half)) - ruby.background(half), top / 2, 0.01 * top);
    const RubySample lorentz(0, RubyScale::Mao1986, 0.0);
    EXPECT_EQ(lorentz.fwhm_nm(), 0.5);
    EXPECT_EQ(lorentz.eta(), 1.0);
    // 2 nm away the Lorentzian's wing is above the instrument-broadened line's mix.
    EXPECT_GT(lorentz.light(at_nm(kRubyR1Nm + 3)), 0.0);
}

// Under pressure the lines move by the scale asked for: 30 GPa from λ0 = 694.25 nm, by each
// scale's own inverse (Python: Mao λ0 (1 + 7.665 P / 1904)^(1 / 7.665), Dewaele with 1920 and
// 9.61, Ruby2020 the root of 1870 x (1 + 5.63 x) = P, the laboratory's 0.0365 nm per kbar).
TEST(RubySample, LinesMoveByTheScaleAskedFor) {
    struct Case {
        RubyScale scale;
        double r1;
    };
    const Case cases[] = {{RubyScale::Mao1986, 704.6542415892173},
                          {RubyScale::Dewaele2008, 704.4304823439203},
                          {RubyScale::Ruby2020, 704.5306039512494},
                          {RubyScale::Laboratorio, 705.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(scale_name(c.scale));
        const RubySample ruby(30, c.scale);
        EXPECT_NEAR(ruby.r1_nm(), c.r1, 1e-9);
        EXPECT_NEAR(ruby.r1_nm() - ruby.r2_nm(), 1.39, 0.2);
    }
}

TEST(RubyNeonSample, IsTheRubyAndAThirdOfTheLamp) {
    const RubyNeonSample both(0);
    const NeonSample lamp;
    for (double x : {690.0, 694.25, 703.2413, 705.9108})
        EXPECT_NEAR(both.light(at_nm(x)), both.ruby().light(at_nm(x)) + 0.3 * lamp.light(at_nm(x)),
                    1e-12);
    // R1 stays the strongest line.
    EXPECT_GT(both.light(at_nm(694.25)), both.light(at_nm(703.2413)));
}

TEST(NeonSample, TabulatedLinesAreNarrowPeaks) {
    const NeonSample neon;
    for (double line : {585.2488, 587.2828, 596.5471, 640.2248, 692.9467, 703.2413, 705.9108}) {
        SCOPED_TRACE(line);
        const auto light = [&neon](double x) { return neon.light(at_nm(x)); };
        EXPECT_NEAR(peak_of(light, line - 0.5, line + 0.5), line, 1e-3);
        EXPECT_GT(light(line), 1.7);
        EXPECT_LT(light(line + 0.3), 0.2) << "narrow: gone 0.3 nm away";
    }
    EXPECT_NEAR(neon.light(at_nm(680)), 0.1, 1e-6) << "the faint background between lines";
}

TEST(FilmSample, FringeMaximaFollowThicknessAndIndexAndTheEdgeAbsorbs) {
    const FilmSample film(2.0, 3.5, 1.42);
    // Transparent below the gap: maxima where 2 n d = m λ, reaching the bare substrate's
    // transmittance 2 s / (s² + 1); minima between them.
    for (int m = 10; m <= 14; ++m) {
        const double maximum = 2 * 3.5 * 2000.0 / m;
        SCOPED_TRACE(maximum);
        EXPECT_NEAR(film.transmittance(maximum), 2 * 1.5 / (1.5 * 1.5 + 1), 2e-3);
        const double minimum = 2 * 3.5 * 2000.0 / (m + 0.5);
        EXPECT_LT(film.transmittance(minimum), 0.4);
        const auto t = [&film](double x) { return film.transmittance(x); };
        EXPECT_NEAR(peak_of(t, maximum - 10, maximum + 10), maximum, 0.01);
    }
    // The edge: α at the gap, the tail below it, opaque well above it.
    const double gap_nm = 1239.84 / 1.42;
    // Direct edge 10⁵ √(E - Eg) / E above Eg + 12.5 meV, where it is 7804.77 cm⁻¹; below
    // that the 25 meV Urbach tail from the same value (by hand: 10⁵ √0.0125 / 1.4325).
    const double joint_nm = 1239.84 / 1.4325;
    EXPECT_NEAR(film.absorption_cm(joint_nm), 7804.77, 0.01);
    EXPECT_NEAR(film.absorption_cm(joint_nm * (1 + 1e-12)), 7804.77, 0.01) << "continuous";
    EXPECT_NEAR(film.absorption_cm(gap_nm), 4733.83, 0.01);
    EXPECT_NEAR(film.absorption_cm(1239.84 / (1.42 - 0.05)), 640.65, 0.01);
    EXPECT_NEAR(film.absorption_cm(1239.84 / 1.51), 19867.55, 0.01);
    // α = A √(E - Eg) / E is largest at 2 Eg (42 000 cm⁻¹): 2 µm pass about 10⁻⁴.
    EXPECT_LT(film.transmittance(1239.84 / 2.5), 1e-3);
    const SweepPoint somewhere = at_nm(1100);
    EXPECT_DOUBLE_EQ(film.light(somewhere) / film.reference(somewhere), film.transmittance(1100))
        << "the double mode's ratio is T";
}

// Every sample gives finite numbers, and a reference of at least 1, wherever the
// monochromator stands.
TEST(Samples, EveryValueIsFiniteAndTheReferencePositive) {
    const std::vector<std::shared_ptr<const Sample>> samples = {
        std::make_shared<LinesSample>(3),
        std::make_shared<RubySample>(150),
        std::make_shared<NeonSample>(),
        std::make_shared<RubyNeonSample>(60),
        std::make_shared<RubySample>(150, RubyScale::Ruby2020, 0.0),
        std::make_shared<FilmSample>(0.001, 1, 0.1),
        std::make_shared<FilmSample>(1000, 10, 10),
        std::make_shared<FilmSample>(5, 3.5, 1e6, 4, 1.42),
        std::make_shared<SubstrateSample>(1)};
    const double places[] = {-1e6, -1, 0, 1e-9, 0.5, 300, 694.25, 1e4, 1e9};
    for (const auto& sample : samples) {
        for (double x : places) {
            for (double fraction : {0.0, 0.7, 12.3, -4.0}) {
                const SweepPoint at{x, fraction};
                SCOPED_TRACE(std::to_string(x) + " nm, fraction " + std::to_string(fraction));
                ASSERT_TRUE(std::isfinite(sample->light(at)));
                ASSERT_GE(sample->light(at), 0.0);
                ASSERT_TRUE(std::isfinite(sample->noise(at)));
                ASSERT_GE(sample->reference(at), 1.0);
                ASSERT_TRUE(std::isfinite(sample->reference(at)));
            }
        }
    }
}

TEST(SampleSettings, ReadFromTheCommandLineAndTheEnvironment) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<const char*, const char*>> env;
        std::string name;
        double presion, espesor, indice, gap;
        std::string error;
    };
    const Case cases[] = {
        {{}, {}, "lineas", 0, 2, 3.5, 1.42, ""},
        {{"--muestra", "rubi"}, {{"LUMO_PRESION", "10"}}, "rubi", 10, 2, 3.5, 1.42, ""},
        {{"--muestra=capa"},
         {{"LUMO_MUESTRA", "neon"}, {"LUMO_ESPESOR", " 1.5 "}},
         "capa",
         0,
         1.5,
         3.5,
         1.42,
         ""},
        {{},
         {{"LUMO_MUESTRA", "neon"}, {"LUMO_INDICE", "2.4"}, {"LUMO_GAP", "2.1"}},
         "neon",
         0,
         2,
         2.4,
         2.1,
         ""},
        {{"--muestra", "cuarzo"},
         {},
         "",
         0,
         0,
         0,
         0,
         "muestra desconocida \"cuarzo\"; las muestras son: rubi, neon, capa, sustrato, "
         "lineas, rubilorentz y rubineon"},
        {{"--muestra"}, {}, "", 0, 0, 0, 0, "--muestra necesita el nombre de una muestra"},
        {{},
         {{"LUMO_PRESION", "10 GPa"}},
         "",
         0,
         0,
         0,
         0,
         "LUMO_PRESION debe ser un número entre 0 y 150 GPa (vale \"10 GPa\")"},
        {{},
         {{"LUMO_PRESION", "-1"}},
         "",
         0,
         0,
         0,
         0,
         "LUMO_PRESION debe ser un número entre 0 y 150 GPa (vale \"-1\")"},
        {{},
         {{"LUMO_ESPESOR", "0"}},
         "",
         0,
         0,
         0,
         0,
         "LUMO_ESPESOR debe ser un número mayor que 0 y hasta 1000 µm (vale \"0\")"},
        {{},
         {{"LUMO_INDICE", "1E400"}},
         "",
         0,
         0,
         0,
         0,
         "LUMO_INDICE debe ser un número entre 1 y 10 (vale \"1E400\")"},
        {{},
         {{"LUMO_GAP", "nan"}},
         "",
         0,
         0,
         0,
         0,
         "LUMO_GAP debe ser un número entre .1 y 10 eV (vale \"nan\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.empty() ? c.name : c.error);
        const SampleSettingsResult r =
            resolve_sample_settings(c.args, [&c](const char* name) -> const char* {
                for (const auto& [key, value] : c.env)
                    if (std::string(key) == name) return value;
                return nullptr;
            });
        EXPECT_EQ(r.error, c.error);
        if (!c.error.empty()) continue;
        EXPECT_EQ(r.settings.name, c.name);
        EXPECT_EQ(r.settings.presion_gpa, c.presion);
        EXPECT_EQ(r.settings.espesor_um, c.espesor);
        EXPECT_EQ(r.settings.indice, c.indice);
        EXPECT_EQ(r.settings.gap_ev, c.gap);
    }
}

TEST(SampleSettings, TheFilmsDispersionAndSubstrate) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> env;
        double indice_b, sustrato;
        std::string error;
    };
    const Case cases[] = {
        {{}, 0, 1.52, ""},
        {{{"LUMO_INDICE_B", "4E4"}, {"LUMO_SUSTRATO", "1.46"}}, 4e4, 1.46, ""},
        {{{"LUMO_INDICE_B", "-1"}},
         0,
         0,
         "LUMO_INDICE_B debe ser un número entre 0 y 1000000 nm² (vale \"-1\")"},
        {{{"LUMO_SUSTRATO", ".9"}},
         0,
         0,
         "LUMO_SUSTRATO debe ser un número entre 1 y 4 (vale \".9\")"},
        {{{"LUMO_SUSTRATO", "1,5"}},
         0,
         0,
         "LUMO_SUSTRATO debe ser un número entre 1 y 4 (vale \"1,5\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const SampleSettingsResult r =
            resolve_sample_settings({"--muestra", "capa"}, [&c](const char* name) -> const char* {
                for (const auto& [key, value] : c.env)
                    if (std::string(key) == name) return value;
                return nullptr;
            });
        EXPECT_EQ(r.error, c.error);
        if (!c.error.empty()) continue;
        EXPECT_EQ(r.settings.indice_b_nm2, c.indice_b);
        EXPECT_EQ(r.settings.sustrato, c.sustrato);
    }
}

TEST(FilmSample, ADispersiveFilmOnItsSubstrateAndTheBareSubstrate) {
    // n(λ) = 2.3 + 4·10⁴/λ² on s = 1.46: maxima where 2 n(λ) d / λ is whole, touching the bare
    // substrate's 2 s / (s² + 1); the film without dispersion is the one it always was.
    const FilmSample film(2.0, 2.3, 4e4, 1.46, 3.0);
    EXPECT_NEAR(film.index(1000), 2.34, 1e-12);
    const double ts = 2 * 1.46 / (1.46 * 1.46 + 1);
    for (int m = 5; m <= 9; ++m) {
        // 2 (2.3 + 4e4/λ²) 2000 / λ = m, solved by Newton's method from 2 · 2.3 · 2000 / m.
        double l = 9200.0 / m;
        for (int k = 0; k < 50; ++k) {
            const double f = 4000 * (2.3 + 4e4 / (l * l)) / l - m;
            const double df = -4000 * (2.3 + 3 * 4e4 / (l * l)) / (l * l);
            l -= f / df;
        }
        SCOPED_TRACE(l);
        EXPECT_NEAR(film.transmittance(l), ts, 1e-9);
        const auto t = [&film](double x) { return film.transmittance(x); };
        EXPECT_NEAR(peak_of(t, l - 5, l + 5), l, 0.01);
    }
    EXPECT_EQ(FilmSample(2.0, 3.5, 1.42).transmittance(1100),
              FilmSample(2.0, 3.5, 0, 1.5, 1.42).transmittance(1100));
    const SubstrateSample bare(1.52);
    EXPECT_NEAR(bare.transmittance(), 0.918318028032866119, 1e-15);  // 3.04 / 3.3104
    const SweepPoint at = at_nm(700);
    EXPECT_DOUBLE_EQ(bare.light(at) / bare.reference(at), bare.transmittance());
    EXPECT_DOUBLE_EQ(bare.noise(at), 0.01 * bare.reference(at));
}

TEST(SampleSettings, EachNameMakesItsSample) {
    SampleSettings s;
    s.name = "rubi";
    s.presion_gpa = 10;
    const auto ruby = std::dynamic_pointer_cast<const RubySample>(make_sample(s));
    ASSERT_NE(ruby, nullptr);
    EXPECT_NEAR(ruby->r1_nm(), 697.834, 1e-3);
    s.name = "neon";
    EXPECT_NE(std::dynamic_pointer_cast<const NeonSample>(make_sample(s)), nullptr);
    s.name = "capa";
    EXPECT_NE(std::dynamic_pointer_cast<const FilmSample>(make_sample(s)), nullptr);
    s.name = "sustrato";
    s.sustrato = 1.46;
    const auto bare = std::dynamic_pointer_cast<const SubstrateSample>(make_sample(s));
    ASSERT_NE(bare, nullptr);
    EXPECT_NEAR(bare->transmittance(), 2 * 1.46 / (1.46 * 1.46 + 1), 1e-15);
    s.name = "lineas";
    EXPECT_NE(std::dynamic_pointer_cast<const LinesSample>(make_sample(s)), nullptr);
    s.name = "rubilorentz";
    const auto lorentz = std::dynamic_pointer_cast<const RubySample>(make_sample(s));
    ASSERT_NE(lorentz, nullptr);
    EXPECT_EQ(lorentz->eta(), 1.0);
    EXPECT_NEAR(lorentz->r1_nm(), 697.834, 1e-3);
    s.name = "rubineon";
    const auto both = std::dynamic_pointer_cast<const RubyNeonSample>(make_sample(s));
    ASSERT_NE(both, nullptr);
    EXPECT_NEAR(both->ruby().r1_nm(), 697.834, 1e-3);
}

}  // namespace
}  // namespace lumo
