/*
 * Tests the spectrum operations on a workspace and the reference file reader. The helpers build a
 * fresh workspace for each case: 1-based points over 400..800 nm in selection mode 1. Each test
 * runs one operation, then compares the points, the range and the selection marks with values
 * worked out by hand. Failures are compared by run-time error number through error_of, which the
 * cases show gives 0 when the operation succeeds. Every failing case also checks that the points
 * are left exactly as they were.
 */
#include "operations/arithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "operations/reference_file.h"
#include "support/errors.h"

namespace lumo {
namespace {

using test::error_of;

// A spectrum of the given values over 400..800 nm, idle selection.
std::unique_ptr<Workspace> spectrum(const std::vector<float>& values) {
    auto ws = std::make_unique<Workspace>();
    // Num_Puntos is a double, so the count is converted from the vector's size.
    ws->Num_Puntos = static_cast<double>(values.size());
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    // In mode 1 the operations act on the whole spectrum, as the ZeroShift and Multiply tests
    // show.
    ws->Modo_Seleccion = 1;
    int i = 1;
    // Points are numbered from 1, so the first value goes to Espectro(1).
    for (float v : values) ws->Espectro(i++) = v;
    return ws;
}

// Point i holds i, so the mean over any stretch is plain to work out: points 1..20 average 10.5.
std::unique_ptr<Workspace> ramp(int n) {
    std::vector<float> v;
    for (int i = 1; i <= n; ++i) v.push_back(static_cast<float>(i));
    return spectrum(v);
}

// Only points 1..Num_Puntos are read back. Tests that check cells past the spectrum read Espectro
// directly.
std::vector<float> points(const Workspace& ws) {
    std::vector<float> v;
    for (int i = 1; i <= ws.Num_Puntos; ++i) v.push_back(ws.Espectro(i));
    return v;
}

// Fills a PointArray from index 1, as the workspace's spectrum is numbered.
PointArray array_of(const std::vector<float>& values) {
    PointArray a;
    int i = 1;
    for (float v : values) a(i++) = v;
    return a;
}

// The return value is the number of parts worked on: 1 for the whole spectrum here, 2 for both
// marked parts below, and 0 in the other modes.
TEST(ZeroShift, WholeAndPartialSpectrum) {
    auto ws = spectrum(std::vector<float>(10, 1));
    EXPECT_EQ(shift_zero(*ws, 0.5), 1);
    EXPECT_EQ(points(*ws), std::vector<float>(10, 0.5f));

    // Mode 3 with both parts marked: the right part works on the left part's results.
    ws->Modo_Seleccion = 3;
    ws->Derecha_Marcada = 1;
    ws->Punto_Der = 6;
    ws->Izquierda_Marcada = 1;
    ws->Punto_Izq = 5;
    // After the first shift every point is 0.5. Points 5 and 6 are shifted twice and end at -0.5;
    // every other point is shifted once and ends at 0. Afterwards the selection is back in mode 1
    // with both marks cleared.
    EXPECT_EQ(shift_zero(*ws, 0.5), 2);
    EXPECT_EQ(points(*ws), (std::vector<float>{0, 0, 0, 0, -0.5f, -0.5f, 0, 0, 0, 0}));
    EXPECT_EQ(ws->Modo_Seleccion, 1);
    EXPECT_EQ(ws->Derecha_Marcada, 0);
    EXPECT_EQ(ws->Izquierda_Marcada, 0);
}

// Modes 2 and 4 with a mark set leave the points, the mode and the mark untouched, and return 0.
TEST(ZeroShift, OtherModesChangeNothing) {
    for (double mode : {2.0, 4.0}) {
        auto ws = spectrum({1, 2, 3});
        ws->Modo_Seleccion = mode;
        ws->Derecha_Marcada = 1;
        ws->Punto_Der = 2;
        EXPECT_EQ(shift_zero(*ws, 1), 0);
        EXPECT_EQ(points(*ws), (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(ws->Modo_Seleccion, mode);
        EXPECT_EQ(ws->Derecha_Marcada, 1);
    }
}

// The factor is kept in Factor_Multiplicar. In mode 4 with the left mark at point 3, only point 3
// changes: 6 × 0.5 = 3.
TEST(Multiply, KeepsTheFactorAndActsByMode) {
    auto ws = spectrum({1, 2, 3});
    EXPECT_EQ(multiply(*ws, 2), 1);
    EXPECT_EQ(points(*ws), (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(ws->Factor_Multiplicar, 2);
    ws->Modo_Seleccion = 4;
    ws->Izquierda_Marcada = 1;
    ws->Punto_Izq = 3;
    EXPECT_EQ(multiply(*ws, 0.5f), 1);
    EXPECT_EQ(points(*ws), (std::vector<float>{2, 4, 3}));
}

// All or nothing: one point that would not fit a float leaves every point as it was.
TEST(AllOrNothing, AnOverflowAnywhereChangesNoPoint) {
    // Point 3 at FLT_MAX makes each operation overflow: ×4; subtracting -1e38 (that is, adding
    // 1e38); adding the spectrum to itself, 2 × FLT_MAX.
    const std::vector<float> values{1, 2, FLT_MAX};
    const struct {
        const char* name;
        std::function<void(Workspace&)> op;
    } cases[] = {
        {"multiply", [](Workspace& ws) { multiply(ws, 4); }},
        {"zero shift", [](Workspace& ws) { shift_zero(ws, -1e38); }},
        {"add", [](Workspace& ws) { add_values(ws, ws.Espectro, +1); }},
        {"automatic zero",
         [](Workspace& ws) {
             // Automatic zero at the left end needs at least 20 points. With points 4..21 at
             // -FLT_MAX, the mean of points 1..20 is about -0.8 FLT_MAX, so point 3 would become
             // about 1.8 FLT_MAX.
             ws.Num_Puntos = 21;
             for (int i = 4; i <= 21; ++i) ws.Espectro(i) = -FLT_MAX;
             automatic_zero(ws, ZeroEnd::Left);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ws = spectrum(values);
        // Each case must raise error 6 and leave points 1..3 exactly as built.
        EXPECT_EQ(error_of([&] { c.op(*ws); }), 6);
        EXPECT_EQ(ws->Espectro(1), 1);
        EXPECT_EQ(ws->Espectro(2), 2);
        EXPECT_EQ(ws->Espectro(3), FLT_MAX);
    }
}

// The right end takes the mean of points N-20..N-1. For 500 points that is 480..499, with mean
// 489.5, subtracted from every point. The left end takes points 1..20, with mean 10.5.
TEST(AutomaticZero, MeansOfTwentyPointsBeforeTheLastOrOfTheFirstTwenty) {
    const struct {
        int n;
        ZeroEnd end;
        float first, last;
    } cases[] = {
        {500, ZeroEnd::Right, 1 - 489.5f, 500 - 489.5f},  // points 480..499
        {500, ZeroEnd::Left, 1 - 10.5f, 500 - 10.5f},     // points 1..20
        {1000, ZeroEnd::Right, 1 - 989.5f, 1000 - 989.5f},
        {21, ZeroEnd::Right, 1 - 10.5f, 21 - 10.5f},
        {20, ZeroEnd::Left, 1 - 10.5f, 20 - 10.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        auto ws = ramp(c.n);
        ASSERT_TRUE(automatic_zero(*ws, c.end));
        EXPECT_EQ(ws->Espectro(1), c.first);
        EXPECT_EQ(ws->Espectro(c.n), c.last);
    }
}

// Cells 101 onwards hold 7. The result of all zeros shows the means stay within points 1..100, and
// cell 101 keeping 7 shows nothing past point 100 is written.
TEST(AutomaticZero, ReadsNoCellPastTheSpectrum) {
    for (ZeroEnd end : {ZeroEnd::Right, ZeroEnd::Left}) {
        auto ws = spectrum(std::vector<float>(100, 1));
        for (int i = 101; i <= kMaxPuntos; ++i) ws->Espectro(i) = 7;
        ASSERT_TRUE(automatic_zero(*ws, end));
        EXPECT_EQ(points(*ws), std::vector<float>(100, 0));
        EXPECT_EQ(ws->Espectro(101), 7);
    }
}

// The right end needs more than 20 points and the left end at least 20. Below that automatic_zero
// returns false and point 1 keeps its value.
TEST(AutomaticZero, TooFewPointsChangeNothing) {
    for (auto [n, end] : {std::pair{20, ZeroEnd::Right}, std::pair{19, ZeroEnd::Left}}) {
        auto ws = ramp(n);
        EXPECT_FALSE(automatic_zero(*ws, end));
        EXPECT_EQ(ws->Espectro(1), 1);
    }
}

// The sign +1 adds the array and -1 subtracts it. These values are exact in a float, so the round
// trip restores the points exactly.
TEST(AddValues, AddsAndSubtractsPointByPoint) {
    auto ws = spectrum({1, 2, 3});
    const PointArray r = array_of({0.5f, 1, -1});
    add_values(*ws, r, +1);
    EXPECT_EQ(points(*ws), (std::vector<float>{1.5f, 3, 2}));
    add_values(*ws, r, -1);
    EXPECT_EQ(points(*ws), (std::vector<float>{1, 2, 3}));
}

// Case one: the quotients are 2, 2, 4, so M = 4 and ×10/M gives 5, 5, 10. In {0,-4,-8} the
// quotients are 0, -2, -4, so M stays 0 and the first point gives 0/0, error 6, before any zero
// reference or M check would give 11.
TEST(Normalise, DividesAndScalesTheLargestToTen) {
    const struct {
        std::vector<float> spectrum, reference;
        int error;
        std::vector<float> result;
    } cases[] = {
        {{2, 4, 8}, {1, 2, 2}, 0, {5, 5, 10}},
        {{2, 4, 8}, {2, 4, 8}, 0, {10, 10, 10}},      // by a copy of itself
        {{-2, 4, 8}, {1, 2, 2}, 0, {-5, 5, 10}},      // the largest, not the largest magnitude
        {{2, 4, 8}, {1, 0, 2}, 11, {2, 4, 8}},        // a zero in the reference
        {{2, 0, 8}, {1, 0, 2}, 6, {2, 0, 8}},         // 0 / 0
        {{-2, -4, -8}, {1, 2, 2}, 11, {-2, -4, -8}},  // no quotient above 0: M = 0
        {{0, -4, -8}, {1, 2, 2}, 6, {0, -4, -8}},     // M = 0 and a quotient of 0 first
        {{1e30f, 1, 1}, {1e-30f, 1, 1}, 6, {1e30f, 1, 1}},  // a quotient beyond a float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.spectrum) + " / " +
                     testing::PrintToString(c.reference));
        auto ws = spectrum(c.spectrum);
        EXPECT_EQ(error_of([&] { normalise(*ws, array_of(c.reference)); }), c.error);
        EXPECT_EQ(points(*ws), c.result);
    }
}

// Normalising runs eight points at a time on the processor's vector unit: its values are the
// plain point-by-point formula's to the bit, for every length (the last points that make no
// whole group of eight included), every magnitude and every sign; and a point that fails
// raises that point's error wherever it stands.
TEST(Normalise, GivesThePlainFormulasBitsAtEveryLength) {
    // A fixed seed makes every run draw the same spectra.
    std::mt19937 random(29);
    std::uniform_real_distribution<float> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-60, 60);
    for (int n = 1; n <= 70; ++n) {
        std::vector<float> e(n), r(n);
        for (int k = 0; k < n; ++k) {
            e[k] = std::ldexp(mantissa(random), exponent(random));
            // Reference exponents are a quarter of the spectrum's (-15..15 by integer division),
            // which keeps most quotients within a float. A zero reference is replaced by 1 so that
            // error 11 does not end the check.
            r[k] = std::ldexp(mantissa(random), exponent(random) / 4);
            if (r[k] == 0) r[k] = 1;
        }
        // The plain formula: q = e / r in doubles, each rounded to a float; M the largest q
        // from 0; q x 10 / M rounded to a float.
        std::vector<float> q(n), expected(n);
        // m starts at 0, so M is the largest quotient from 0. If no quotient is above 0, normalise
        // must refuse with 11.
        float m = 0;
        for (int k = 0; k < n; ++k) {
            q[k] = static_cast<float>(static_cast<double>(e[k]) / r[k]);
            m = std::max(m, q[k]);
        }
        auto ws = spectrum(e);
        const int error = error_of([&] { normalise(*ws, array_of(r)); });
        if (m == 0) {
            EXPECT_EQ(error, 11) << n;
            continue;
        }
        // q × 10 is formed in double, divided by M, and only then rounded to a float.
        for (int k = 0; k < n; ++k) expected[k] = static_cast<float>(q[k] * 10.0 / m);
        ASSERT_EQ(error, 0) << n;
        const std::vector<float> got = points(*ws);
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(got[k]),
                      std::bit_cast<std::uint32_t>(expected[k]))
                << "point " << k + 1 << " of " << n;
    }
    // These lengths put the failing point inside, at the end of, and after whole groups of eight.
    // The failing point is stepped every third position.
    for (int n : {7, 8, 9, 16, 17, 40}) {
        for (int bad = 1; bad <= n; bad += 3) {
            std::vector<float> e(n, 1.0f), r(n, 2.0f);
            r[bad - 1] = 0;
            auto ws = spectrum(e);
            EXPECT_EQ(error_of([&] { normalise(*ws, array_of(r)); }), 11) << n << " " << bad;
            EXPECT_EQ(points(*ws), e);
            // The zero is replaced first, so this pass fails on 1e30 / 1e-30 = 1e60, beyond a
            // float (error 6), and not on a zero reference.
            r[bad - 1] = 1e-30f;
            e[bad - 1] = 1e30f;
            ws = spectrum(e);
            EXPECT_EQ(error_of([&] { normalise(*ws, array_of(r)); }), 6) << n << " " << bad;
            EXPECT_EQ(points(*ws), e);
        }
    }
}

// A left shift gives each point its right neighbour's value, and the last point keeps its own:
// {2,3,4,4}. A right shift gives each point its left neighbour's value, and the first keeps its
// own.
TEST(ShiftPoints, MovesByOnePointAndLeavesTraza1) {
    auto ws = spectrum({1, 2, 3, 4});
    ws->Traza1(1) = 9;
    shift_points(*ws, Side::Left);
    EXPECT_EQ(points(*ws), (std::vector<float>{2, 3, 4, 4}));
    shift_points(*ws, Side::Right);
    EXPECT_EQ(points(*ws), (std::vector<float>{2, 2, 3, 4}));  // all but the first come back
    EXPECT_EQ(ws->Traza1(1), 9);
    EXPECT_EQ(ws->Traza1(2), 0);
    EXPECT_EQ(ws->Lon1, 400);
    EXPECT_EQ(ws->Lon2, 800);

    // With one point both shifts leave its value unchanged.
    auto one = spectrum({5});
    shift_points(*one, Side::Left);
    shift_points(*one, Side::Right);
    EXPECT_EQ(one->Espectro(1), 5);
}

// Reversing swaps the order of the points and swaps Lon1 with Lon2, so doing it twice restores
// both.
TEST(ReverseX, TwiceGivesBackSpectrumAndWholeRange) {
    auto ws = spectrum({1, 2, 3});
    reverse_x(*ws);
    EXPECT_EQ(points(*ws), (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(ws->Lon1, 800);
    EXPECT_EQ(ws->Lon2, 400);
    reverse_x(*ws);
    EXPECT_EQ(points(*ws), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(ws->Lon1, 400);
    EXPECT_EQ(ws->Lon2, 800);

    // The new end passes through a float.
    ws->Lon1 = 632.8;
    // Lon2 takes the old Lon1 rounded to a float and widened back, not the exact double 632.8.
    reverse_x(*ws);
    EXPECT_EQ(ws->Lon2, static_cast<double>(632.8f));
}

// With a zoom in force, the saved whole range 400..800 is what gets reversed, and the zoom ends.
TEST(ReverseX, EndsAZoomAndRefusesAnEndBeyondAFloat) {
    auto ws = spectrum({1, 2, 3});
    ws->Lon1_Guardada = 400;
    ws->Lon2_Guardada = 800;
    ws->Lon1 = 450;
    ws->Lon2 = 550;
    ws->zoom_in_force = true;
    reverse_x(*ws);
    EXPECT_FALSE(ws->zoom_in_force);
    EXPECT_EQ(ws->Lon1, 800);
    EXPECT_EQ(ws->Lon2, 400);

    auto far = spectrum({1, 2, 3});
    far->Lon1 = 1e300;
    // An end of 1e300 cannot pass through a float. The call raises 6 and leaves the range and the
    // points unchanged.
    EXPECT_EQ(error_of([&] { reverse_x(*far); }), 6);
    EXPECT_EQ(far->Lon1, 1e300);
    EXPECT_EQ(points(*far), (std::vector<float>{1, 2, 3}));
}

// A zoom drawn with both limits marked, on 500 points.
std::unique_ptr<Workspace> zoomed(double punto_izq, double punto_der) {
    // Both marks at -1 count as marked, as the "limits not yet marked" case shows by setting 0.
    // Puntos_Ampliados is the span in steps.
    auto ws = ramp(500);
    ws->Modo_Seleccion = 2;
    ws->Izquierda_Marcada = -1;
    ws->Derecha_Marcada = -1;
    ws->zoom_in_force = true;
    ws->Punto_Izq = punto_izq;
    ws->Punto_Der = punto_der;
    ws->Puntos_Ampliados = punto_der - punto_izq;
    return ws;
}

TEST(Interpolate, AStraightLineBetweenTheOldEndValues) {
    // From 2 at point 62 to 7 at point 187 is 125 steps. Point 112 is 50 steps in: 2 + 5 × 50/125
    // = 4. Points outside the span keep their ramp values.
    auto ws = zoomed(62, 187);
    ws->Espectro(62) = 2;
    ws->Espectro(187) = 7;
    const auto span = interpolation_span(*ws);
    ASSERT_EQ(span, (std::pair{62, 187}));
    interpolate(*ws, span->first, span->second);
    EXPECT_EQ(ws->Espectro(62), 2);
    EXPECT_EQ(ws->Espectro(112), 4);
    EXPECT_EQ(ws->Espectro(187), 7);
    EXPECT_EQ(ws->Espectro(61), 61);
    EXPECT_EQ(ws->Espectro(188), 188);
}

// The span is clipped to points 1..N: -13 becomes 1 and 625 becomes 500. No span is returned when
// the indices do not rise, when the span lies wholly past N, or outside a marked zoom in mode 2.
TEST(Interpolate, OnlyOverAZoomOfAtLeastOneStep) {
    const struct {
        const char* what;
        std::function<void(Workspace&)> change;
        std::optional<std::pair<int, int>> span;
    } cases[] = {
        {"zoom in force", [](Workspace&) {}, std::pair{62, 187}},
        {"idle mode", [](Workspace& ws) { ws.Modo_Seleccion = 1; }, std::nullopt},
        {"limits not yet marked", [](Workspace& ws) { ws.Derecha_Marcada = 0; }, std::nullopt},
        {"no zoom drawn", [](Workspace& ws) { ws.zoom_in_force = false; }, std::nullopt},
        {"one index", [](Workspace& ws) { ws.Punto_Der = 62; }, std::nullopt},
        {"reversed", [](Workspace& ws) { ws.Punto_Der = 20; }, std::nullopt},
        {"left of point 1", [](Workspace& ws) { ws.Punto_Izq = -13; }, std::pair{1, 187}},
        {"right of point N", [](Workspace& ws) { ws.Punto_Der = 625; }, std::pair{62, 500}},
        {"all outside", [](Workspace& ws) { ws.Punto_Izq = 600, ws.Punto_Der = 625; },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto ws = zoomed(62, 187);
        c.change(*ws);
        EXPECT_EQ(interpolation_span(*ws), c.span);
    }
}

// Each point becomes the mean of the points within two of it, clipped to 1..N, and points already
// smoothed count with their new values. For {1,2,3,4}: point 1 is (1+2+3)/3 = 2, and point 2 is
// (2+2+3+4)/4 = 2.75. The cells at 1000 past N must not enter any mean or change.
TEST(Smooth, MeansOverTheNeighboursAsTheyStand) {
    const struct {
        std::vector<float> in, out;
    } cases[] = {
        {{4}, {4}},
        {{2, 4}, {3, 3.5f}},
        {{3, 6, 9}, {6, 7, 22.0f / 3}},
        {{1, 2, 3, 4}, {2, 2.75f, 2.9375f, 9.6875f / 3}},
        {std::vector<float>(7, 2.5f), std::vector<float>(7, 2.5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        auto ws = spectrum(c.in);
        for (int i = static_cast<int>(c.in.size()) + 1; i <= 10; ++i) ws->Espectro(i) = 1000;
        smooth(*ws);
        const std::vector<float> got = points(*ws);
        ASSERT_EQ(got.size(), c.out.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_FLOAT_EQ(got[k], c.out[k]) << k;
        EXPECT_EQ(ws->Espectro(static_cast<int>(c.in.size()) + 1), 1000);
    }
}

// Point 8 is 5/5 = 1. Point 9 is (1+5)/5 = 1.2. Point 10 is (1+1.2+5)/5 = 1.44. Point 11 is
// (1.2+1.44)/5 = 0.528, since points 9 and 10 already carry their new values.
TEST(Smooth, ASpikeSpreadsToTheRightAsTheRulesSay) {
    std::vector<float> v(20, 0);
    v[9] = 5;  // point 10
    auto ws = spectrum(v);
    smooth(*ws);
    EXPECT_FLOAT_EQ(ws->Espectro(7), 0);
    EXPECT_FLOAT_EQ(ws->Espectro(8), 1);
    EXPECT_FLOAT_EQ(ws->Espectro(9), 1.2f);
    EXPECT_FLOAT_EQ(ws->Espectro(10), 1.44f);
    EXPECT_FLOAT_EQ(ws->Espectro(11), 0.528f);
    EXPECT_FLOAT_EQ(ws->Espectro(12), 0.3936f);
}

// The middle points are smoothed by multiplying by 0.2, checked against the division by 5,
// which gives the same float except where the mean lies within a double's last place of a
// float midpoint. These eight points (found by a search) meet that at point 4: the division's
// floats, worked out independently in numpy, must come out bit for bit, not the multiply's
// (which differ by a float's last place from point 4 on).
TEST(Smooth, GivesTheDivisionsFloatsWhereMultiplyingByAFifthWouldNot) {
    // Hexadecimal float literals fix each input and expected value to the bit.
    const std::vector<float> in = {-0x1.7702eep-36f, -0x1.0782bp-53f, 0x1.7bf862p-21f,
                                   -0x1.d24e38p+2f,  -0x1.30318ep+0f, 0x1.562528p-50f,
                                   0x1.5028c6p-5f,   -0x1.5679c8p-14f};
    const std::vector<float> division = {0x1.fa9c9ap-23f, -0x1.d24e34p+0f, -0x1.079276p+1f,
                                         -0x1.3c495ap+1f, -0x1.22ae62p+0f, -0x1.6d1baap-1f,
                                         -0x1.cec04ap-2f, -0x1.8daf02p-2f};
    auto ws = spectrum(in);
    smooth(*ws);
    const std::vector<float> got = points(*ws);
    ASSERT_EQ(got.size(), division.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_EQ(got[k], division[k]) << "point " << k + 1;
}

// Writes the count and then each line, every one ending in CR LF, as the reference files are laid
// out.
std::string reference_bytes(const std::string& count, std::initializer_list<const char*> rest) {
    std::string b = count + "\r\n";
    for (const char* line : rest) b += std::string(line) + "\r\n";
    return b;
}

// The end wavelength comes back as a float, and a quoted text after the values is accepted.
TEST(ReferenceFile, TakesCountRangeAndValues) {
    const ReferenceFile ref =
        parse_reference_file(reference_bytes("3", {"400", "632.8", "1", "2", "2", "\"texto\""}));
    EXPECT_EQ(ref.num_puntos, 3);
    EXPECT_EQ(ref.lon1, 400);
    EXPECT_EQ(ref.lon2, 632.8f);
    EXPECT_EQ(ref.values, (std::vector<float>{1, 2, 2}));
    // A count of 0 stands for 500 points.
    std::string zero = "0\r\n400\r\n800\r\n";
    for (int i = 0; i < 500; ++i) zero += "1\r\n";
    EXPECT_EQ(parse_reference_file(zero).values.size(), 500u);
}

// The numbers match the spectrum reader's errors: 62 for a file that ends early, 13 for a value
// that cannot be read, 9 for a count above 5000, and 6 for an end beyond a float.
TEST(ReferenceFile, RefusesWhatTheSpectrumReaderRefuses) {
    const struct {
        std::string bytes;
        int error;
    } cases[] = {
        {reference_bytes("3", {"400", "800", "1", "2"}), 62},  // ends before its values
        {reference_bytes("3", {"400", "800", "1", "x", "2"}), 13},
        {reference_bytes("6000", {"400", "800"}), 9},
        {reference_bytes("3", {"400", "1E+300", "1", "2", "3"}), 6},  // end beyond a float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(error_of([&] { parse_reference_file(c.bytes); }), c.error);
    }
    EXPECT_EQ(reference_count_mismatch(1000, 500),
              "El número de puntos del fichero de referencia (1000) no coincide con el del "
              "espectro (500)");
}

}  // namespace
}  // namespace lumo
