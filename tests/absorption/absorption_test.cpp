// The absorption coefficient from a transmittance spectrum: the worked example of ten points
// over 400..500 nm, marks at 420 and 470 nm, n = 3.5 and 100 µm. Expected values computed by
// hand (Python, double precision, the spectrum's values as 32-bit floats).
#include "absorption/absorption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/run_error.h"

namespace lumo {
namespace {

// Builds the worked example. With `reversed`, Lon1 and Lon2 swap and the values are stored back to
// front, so point j holds what point 11 − j holds in the plain layout. The marks move to 480 and
// 430 so that they still land on points 3 and 8.
struct Example {
    Workspace ws;
    explicit Example(bool reversed = false) {
        ws.Num_Puntos = 10;
        ws.Lon1 = reversed ? 500 : 400;
        ws.Lon2 = reversed ? 400 : 500;
        const float values[] = {.05f, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f};
        // Espectro is indexed from 1, so values[i - 1] fills points 1..10.
        for (int i = 1; i <= 10; ++i) ws.Espectro(i) = values[reversed ? 10 - i : i - 1];
        mark(reversed ? 480 : 420, reversed ? 430 : 470);
        ws.Indice_Refraccion = 3.5;
        ws.Grosor = 100;
        ws.Muestra_Transparente = kRespuestaSi;
    }
    // Both Marcada fields at -1 and both Absorcion flags true are what absorption_limits_marked
    // accepts; the last test shows that 0 or a false flag is refused.
    void mark(double izq, float der) {
        ws.Lon_Izq = izq;
        ws.Lon_Der = der;
        ws.Izquierda_Marcada = -1;
        ws.Derecha_Marcada = -1;
        ws.Izquierda_Absorcion = ws.Derecha_Absorcion = true;
    }
};

// Worked numbers for n = 3.5: R = (2.5 / 4.5)² = 0.308642, and T0 = (1 − R) / (1 + R) = 0.691358 /
// 1.308642 = 0.528302.
TEST(Absorption, ReflectionTermsOfAPlateOfIndexThreeAndAHalf) {
    const Reflection r = reflection_terms(3.5);
    EXPECT_NEAR(r.R, .308642, 1e-6);
    EXPECT_NEAR(r.T0, .528302, 1e-6);
    EXPECT_THROW(reflection_terms(-1), RunError);
}

// The spectrum is scaled by F = T0 / Espectro(8) = 0.528302 / 0.7 = 0.754717, so point 3 becomes
// 0.2 · F = 0.1509434 and point 8 becomes T0 itself.
TEST(Absorption, TheWorkedExampleGivesItsAlphaAtTheMarkedPoints) {
    Example e;
    Calculo_Absorcion(e.ws);
    EXPECT_EQ(e.ws.Alfa_Inicio, 3);
    EXPECT_EQ(e.ws.Alfa_Fin, 8);
    // Ener_Min comes from the right mark, held as a 32-bit float, so 1240 / 470 is rounded to
    // float before it is compared.
    EXPECT_DOUBLE_EQ(e.ws.Ener_Min, static_cast<double>(static_cast<float>(1240.0 / 470)));
    EXPECT_DOUBLE_EQ(e.ws.Ener_Max, 1240.0 / 420);
    const double spectrum[] = {.1509434, .2264151, .3018868, .3773585, .4528302, .5283019};
    const double alpha[] = {116.2023, 76.7911, 49.5509, 29.1057, 13.0285};
    // Each point at the wavelength it was measured at: 420, 430 ... 470 nm.
    for (int i = 3; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(e.ws.Espectro(i), spectrum[i - 3], 1e-7);
        // Each point's energy is 1240 / λ, with λ = 400 + (i − 1) · 10, stored as a float.
        EXPECT_FLOAT_EQ(e.ws.Energia(i), static_cast<float>(1240.0 / (400 + (i - 1) * 10)));
        if (i < 8) {
            EXPECT_NEAR(e.ws.Alfa(i), alpha[i - 3], 1e-4);
        }
    }
    // The reference point holds T0 to 32 bits, so α is 0 within that rounding.
    EXPECT_LT(std::fabs(e.ws.Alfa(8)), 1e-5);
    // The largest α is the one at point 3, which has the lowest scaled transmittance.
    EXPECT_NEAR(e.ws.Alfa_Max, 116.2023, 1e-4);
    // Only points 3..8 are rescaled: point 1 keeps 0.05 and point 9 keeps 0.8.
    EXPECT_FLOAT_EQ(e.ws.Espectro(1), .05f) << "outside the range the spectrum stays";
    EXPECT_FLOAT_EQ(e.ws.Espectro(9), .8f);
}

// With the answer No, the reference point is scaled to the typed Transmitancia_Limite instead of
// T0. Worked example: n = 1 gives R = 0, and T 0.1 over 1000 µm = 0.1 cm gives α = ln 10 / 0.1 =
// 23.0259.
TEST(Absorption, CasesOfTheScaleAndTheRange) {
    struct Case {
        const char* what;
        bool reversed;
        std::int16_t answer;
        float typed;  // Transmitancia_Limite
        double n, thickness;
        int first, last;
        std::vector<double> alpha;  // first..last; NaN: not checked
    };
    const double x = std::nan("");
    const Case cases[] = {
        {"No, T .5 at the reference",
         false,
         kRespuestaNo,
         .5f,
         3.5,
         100,
         3,
         8,
         {121.6118, 82.0869, 54.6989, 34.0806, 17.8140, 4.5872}},
        {"falling wavelengths: the reference is the first point",
         true,
         kRespuestaSi,
         0,
         3.5,
         100,
         3,
         8,
         {x, 13.0285, 29.1057, 49.5509, 76.7911, 116.2023}},
        {"n 1, 1000 µm, T .1: ln 10 / 0.1 cm",
         false,
         kRespuestaNo,
         .1f,
         1,
         1000,
         3,
         8,
         {x, x, x, x, x, 23.0259}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh example, and only the fields that the case varies are
        // overwritten.
        Example e(c.reversed);
        e.ws.Muestra_Transparente = c.answer;
        e.ws.Transmitancia_Limite = c.typed;
        e.ws.Indice_Refraccion = c.n;
        // Grosor is a float in micrometres, so the double thickness is narrowed.
        e.ws.Grosor = static_cast<float>(c.thickness);
        Calculo_Absorcion(e.ws);
        ASSERT_EQ(e.ws.Alfa_Inicio, c.first);
        ASSERT_EQ(e.ws.Alfa_Fin, c.last);
        // Indices run from c.first, so the table is read at i − c.first, and NaN entries are
        // skipped.
        for (int i = c.first; i <= c.last; ++i)
            if (!std::isnan(c.alpha[static_cast<std::size_t>(i - c.first)])) {
                EXPECT_NEAR(e.ws.Alfa(i), c.alpha[static_cast<std::size_t>(i - c.first)], 1e-4)
                    << "point " << i;
            }
    }
}

// Every variant must reproduce the energies and α of a plain run at points 3..7. A left mark at
// 405 or at 399 starts the range at point 1.
TEST(Absorption, MarksAtTheEdgesAZoomAndARepeatGiveTheSameAlpha) {
    Example plain;
    Calculo_Absorcion(plain.ws);
    struct Case {
        const char* what;
        double izq;
        bool zoomed, twice;
        int first;
    };
    const Case cases[] = {
        {"a mark within the first step", 405, false, false, 1},
        {"a mark left of the spectrum", 399, false, false, 1},
        {"zoomed on 410..480", 420, true, false, 3},
        {"computed twice", 420, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Example e;
        e.mark(c.izq, 470);
        // The expected start at point 3, with energies equal to the plain run's, shows that
        // indices and energies come from the saved 400..500 range rather than from the zoomed Lon1
        // and Lon2.
        if (c.zoomed) {
            e.ws.Lon1_Guardada = 400.0;
            e.ws.Lon2_Guardada = 500.0;
            e.ws.Lon1 = 410;
            e.ws.Lon2 = 480;
            e.ws.zoom_in_force = true;
        }
        Calculo_Absorcion(e.ws);
        // On a second run point 8 already holds T0, so F = T0 / T0 = 1 and α must come out
        // unchanged.
        if (c.twice) Calculo_Absorcion(e.ws);
        EXPECT_EQ(e.ws.Alfa_Inicio, c.first);
        EXPECT_EQ(e.ws.Alfa_Fin, 8);
        for (int i = 3; i <= 7; ++i) {
            EXPECT_NEAR(e.ws.Alfa(i), plain.ws.Alfa(i), 1e-4) << "point " << i;
            EXPECT_EQ(e.ws.Energia(i), plain.ws.Energia(i)) << "point " << i;
        }
    }
}

// Each case spoils one input and expects a RunError with the given number. Every output field is
// first seeded with a sentinel, so any partial write shows up.
TEST(Absorption, AFailingPointChangesNothing) {
    struct Case {
        const char* what;
        void (*spoil)(Workspace&);
        int number;
    };
    const Case cases[] = {
        {"a zero transmittance inside the range", [](Workspace& ws) { ws.Espectro(5) = 0; }, 11},
        {"a zero at the reference point", [](Workspace& ws) { ws.Espectro(8) = 0; }, 11},
        {"no thickness", [](Workspace& ws) { ws.Grosor = 0; }, 11},
        {"n = -1", [](Workspace& ws) { ws.Indice_Refraccion = -1; }, 11},
        {"n = 1 and a negative transmittance: no logarithm",
         [](Workspace& ws) {
             ws.Indice_Refraccion = 1;
             ws.Espectro(4) = -.3f;
         },
         5},
        {"an empty wavelength range", [](Workspace& ws) { ws.Lon2 = ws.Lon1; }, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Example e;
        e.ws.Alfa_Max = 7;
        e.ws.Alfa_Inicio = 2;
        e.ws.Alfa_Fin = 4;
        e.ws.Ener_Min = 1;
        e.ws.Ener_Max = 2;
        // Sentinel α values −1..−10, which no successful run would leave.
        for (int i = 1; i <= 10; ++i) e.ws.Alfa(i) = -i;
        c.spoil(e.ws);
        std::vector<float> before;
        // The snapshot is taken after the spoiling, so the spectrum is checked against the spoiled
        // input.
        for (int i = 1; i <= 10; ++i) before.push_back(e.ws.Espectro(i));
        try {
            Calculo_Absorcion(e.ws);
            ADD_FAILURE() << "no error";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number, c.number);
        }
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(e.ws.Espectro(i), before[static_cast<std::size_t>(i - 1)]) << i;
            EXPECT_EQ(e.ws.Alfa(i), -i) << i;
        }
        EXPECT_EQ(e.ws.Alfa_Max, 7);
        EXPECT_EQ(e.ws.Alfa_Inicio, 2);
        EXPECT_EQ(e.ws.Alfa_Fin, 4);
        EXPECT_EQ(e.ws.Ener_Min, 1);
        EXPECT_EQ(e.ws.Ener_Max, 2);
    }
}

// A measured-looking transmittance of n points over 600..1000 nm (noise makes a few of them
// negative), with both limits marked at the ends, n = 3.5, 1 µm.
std::unique_ptr<Workspace> noisy_edge(int n, std::mt19937& random) {
    // λ_i = 600 + (i − 1) · 400 / n, so the last point sits one step below 1000 nm. Above 1.5 eV
    // the transmittance falls as exp(−(E − 1.5) / 0.05); at 600 nm (2.07 eV) that is about 6·10⁻⁶,
    // well under the noise σ of 2·10⁻³.
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = n;
    ws->Lon1 = 600;
    ws->Lon2 = 1000;
    std::normal_distribution<double> noise(0, 2e-3);
    for (int i = 1; i <= n; ++i) {
        const double e = 1240 / (600 + (i - 1) * 400.0 / n);
        const double t = e < 1.5 ? .5 : .5 * std::exp(-(e - 1.5) / .05);
        ws->Espectro(i) = static_cast<float>(t + noise(random));
    }
    ws->Lon_Izq = 600;
    ws->Lon_Der = 1000;
    ws->Izquierda_Marcada = ws->Derecha_Marcada = -1;
    ws->Izquierda_Absorcion = ws->Derecha_Absorcion = true;
    ws->Indice_Refraccion = 3.5;
    // 1 µm, which is 1e-4 cm, the thickness handed to alpha_of below.
    ws->Grosor = 1;
    ws->Muestra_Transparente = kRespuestaSi;
    return ws;
}

// The whole range is computed eight points at a time on the processor's vector unit, with the
// C library's logarithm for each point: the transmittances, α, the energies and the largest α
// are the plain formula's, point by point (alpha_of), to the bit, at every length; a point
// that fails anywhere raises its error and changes nothing.
TEST(Absorption, GivesThePlainFormulasBitsAtEveryLength) {
    // A fixed seed makes the noise, and so each length's spectrum, repeatable.
    std::mt19937 random(29);
    for (int n = 1; n <= 90; ++n) {
        SCOPED_TRACE(n);
        auto ws = noisy_edge(n, random);
        const Workspace before = *ws;
        Calculo_Absorcion(*ws);
        ASSERT_EQ(ws->Alfa_Inicio, 1);
        ASSERT_EQ(ws->Alfa_Fin, n);
        const Reflection r = reflection_terms(3.5);
        const double F = r.T0 / before.Espectro(n);  // the low-energy end: the last point
        double largest = 0;
        for (int i = 1; i <= n; ++i) {
            // The expected transmittance is rounded to float exactly as Espectro stores it, before
            // α is taken from it.
            const auto t = static_cast<float>(F * before.Espectro(i));
            const double a = alpha_of(t, r.R, 1e-4);
            const auto e = static_cast<float>(1240 / (600 + (i - 1) * (400.0 / n)));
            largest = std::max(largest, a);
            // Comparing bit patterns rejects any difference, even one in the last bit or the sign
            // of a zero.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(ws->Espectro(i)),
                      std::bit_cast<std::uint32_t>(t))
                << i;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(ws->Alfa(i)), std::bit_cast<std::uint64_t>(a))
                << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(ws->Energia(i)), std::bit_cast<std::uint32_t>(e))
                << i;
        }
        EXPECT_EQ(ws->Alfa_Max, largest);
    }
    struct Case {
        const char* what;
        float value;  // put at the spoiled point
        int number;
    };
    for (const Case& c :
         {Case{"a zero transmittance", 0, 11}, Case{"a transmittance beyond a float once scaled",
                                                    std::numeric_limits<float>::max(), 6}}) {
        // Spoiled points sit at both ends of the 24 points and on either side of multiples of
        // eight.
        for (int spoiled : {1, 5, 8, 9, 16, 23}) {
            SCOPED_TRACE(std::string(c.what) + " at point " + std::to_string(spoiled));
            auto ws = noisy_edge(24, random);
            ws->Espectro(spoiled) = c.value;
            const Workspace before = *ws;
            try {
                Calculo_Absorcion(*ws);
                ADD_FAILURE() << "no error";
            } catch (const RunError& error) {
                EXPECT_EQ(error.number, c.number);
            }
            // The whole arrays are compared, so a single write anywhere fails the check.
            EXPECT_TRUE(ws->Espectro == before.Espectro && ws->Alfa == before.Alfa &&
                        ws->Energia == before.Energia);
        }
    }
}

// Marks at 470 then 420 leave Alfa_Inicio past Alfa_Fin, so no point is computed and Alfa_Max
// stays 0.
TEST(Absorption, ReversedMarksComputeNoPointAndEqualMarksKeepTheLimits) {
    Example reversed;
    reversed.mark(470, 420);
    Calculo_Absorcion(reversed.ws);
    EXPECT_GT(reversed.ws.Alfa_Inicio, reversed.ws.Alfa_Fin);
    EXPECT_EQ(reversed.ws.Alfa_Max, 0);
    // From the marks all the same, the one of Derecha as a 32-bit float.
    EXPECT_DOUBLE_EQ(reversed.ws.Ener_Max, static_cast<float>(1240.0 / 420));

    // Both marks at 450 nm pick point 6 (400 + 5 · 10) for each end. The energy limits set before
    // the run must survive it.
    Example equal;
    equal.ws.Ener_Min = 1.5;
    equal.ws.Ener_Max = 2.5;
    equal.mark(450, 450);
    Calculo_Absorcion(equal.ws);
    EXPECT_EQ(equal.ws.Alfa_Inicio, 6);
    EXPECT_EQ(equal.ws.Alfa_Fin, 6);
    EXPECT_EQ(equal.ws.Ener_Min, 1.5);
    EXPECT_EQ(equal.ws.Ener_Max, 2.5);
}

// The marks count only when both Marcada fields are −1 and both Absorcion flags are set.
TEST(Absorption, LimitsCountOnlyWhenBothWereMarkedForTheCalculation) {
    Example e;
    EXPECT_TRUE(absorption_limits_marked(e.ws));
    e.ws.Derecha_Absorcion = false;  // last marked for a zoom
    EXPECT_FALSE(absorption_limits_marked(e.ws));
    e.ws.Derecha_Absorcion = true;
    e.ws.Izquierda_Marcada = 0;
    EXPECT_FALSE(absorption_limits_marked(e.ws));
}

}  // namespace
}  // namespace lumo
