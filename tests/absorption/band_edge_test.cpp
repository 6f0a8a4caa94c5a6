// The band-edge plots: their scales and axis numbers, the line tool's crossing, and the
// least-squares gap and Urbach energy. Expected values by hand or numpy.polyfit.
#include "absorption/band_edge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "files/run_error.h"

namespace lumo {
namespace {

Workspace with_top(double alfa_max) {
    Workspace ws;
    ws.Alfa_Max = alfa_max;
    ws.Ener_Min = 1;
    ws.Ener_Max = 2;
    ws.Alfa_Inicio = 1;
    ws.Alfa_Fin = 0;
    return ws;
}

TEST(BandEdge, AxisNumbersForTheTopsOfTheExamples) {
    struct Case {
        double alfa_max;
        EdgeKind kind;
        std::vector<std::string> numbers;
        int exponent;
    };
    const Case cases[] = {
        {800, EdgeKind::Cuadrado, {" 6.40", " 5.12", " 3.84", " 2.56", " 1.28", " 0"}, 5},
        // ln 10⁶ / ln 10 is 5.999999999999999: the unit is 10⁵.
        {1000, EdgeKind::Cuadrado, {" 10", " 8", " 6", " 4", " 2", " 0"}, 5},
        // Rounded to the decimals that read evenly, never cut (16.97 is 17.0, not 16.9).
        {800, EdgeKind::Raiz, {" 28.3", " 22.6", " 17.0", " 11.3", " 5.7", " 0"}, 0},
        {1000, EdgeKind::Raiz, {" 31.6", " 25.3", " 19.0", " 12.6", " 6.3", " 0"}, 0},
        {800, EdgeKind::Log, {" 2", " 1", " 0"}, 0},
        // log₁₀ 1000 is 2.9999999999999996, 3 as a 32-bit float: four decades.
        {1000, EdgeKind::Log, {" 3", " 2", " 1", " 0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alfa_max << " kind " << static_cast<int>(c.kind));
        Workspace ws = with_top(c.alfa_max);
        ASSERT_FALSE(edge_refusal(ws, c.kind));
        compute_edge_series(ws, c.kind);
        const EdgeAxis axis = edge_axis(ws, c.kind);
        EXPECT_EQ(axis.numbers, c.numbers);
        if (c.kind == EdgeKind::Cuadrado) {
            EXPECT_EQ(axis.exponent, c.exponent);
        }
    }
    EXPECT_EQ(square_unit_caption(5), "(10^ 5 cm^-2)");
}

TEST(BandEdge, ValuesOfNegativeAndSmallAlpha) {
    Workspace ws = with_top(800);
    ws.Alfa_Fin = 3;
    ws.Alfa(1) = -4;
    ws.Alfa(2) = .5;
    ws.Alfa(3) = 100;
    for (EdgeKind k : {EdgeKind::Cuadrado, EdgeKind::Raiz, EdgeKind::Log})
        compute_edge_series(ws, k);
    EXPECT_EQ(ws.Alfa_Cuadrado(1), 16) << "plotted as a positive value";
    EXPECT_EQ(ws.Alfa_Raiz(1), 2) << "the root of the absolute value";
    EXPECT_EQ(ws.Log_Alfa(1), 0) << "no logarithm: height 0";
    EXPECT_LT(ws.Log_Alfa(2), 0) << "below the canvas";
    EXPECT_FLOAT_EQ(ws.Log_Alfa(3), 2);
    EXPECT_NEAR(ws.Alfa_Raiz_Max, 28.2843, 1e-4);
}

TEST(BandEdge, PlotsWithoutAScaleAreRefused) {
    struct Case {
        double alfa_max, ener_max;
        EdgeKind kind;
        bool refused;
    };
    const Case cases[] = {
        {0, 2, EdgeKind::Cuadrado, true}, {-3, 2, EdgeKind::Raiz, true},
        {5, 1, EdgeKind::Cuadrado, true},  // equal energy limits
        {.5, 2, EdgeKind::Log, true},      // no decade
        {.5, 2, EdgeKind::Raiz, false},   {1, 2, EdgeKind::Log, false},
    };
    for (const Case& c : cases) {
        Workspace ws = with_top(c.alfa_max);
        ws.Ener_Max = c.ener_max;
        EXPECT_EQ(edge_refusal(ws, c.kind).has_value(), c.refused)
            << c.alfa_max << " " << c.ener_max << " " << static_cast<int>(c.kind);
    }
}

TEST(BandEdge, TheLineMeetsZeroWhereItsTwoPointsSay) {
    Workspace ws = with_top(1000);
    ws.Ener_Min = 1.4;
    ws.Ener_Max = 1.9;
    EXPECT_EQ(line_crossing_text(ws, 100, 50, 300, 250), " Eg = 1.45 eV");
    EXPECT_EQ(line_crossing_text(ws, 100, 50, 300, 50), "sin corte");
}

// E = float(1.5 + .005 k), k = 0..40; y = 10⁹ (E - 1.55) above 1.55, else 0; +2·10⁶ at odd
// k, -2·10⁶ at even k. As α² (α = √|y|) in the workspace's range 1..41.
Workspace noisy_edge() {
    Workspace ws = with_top(1e5);
    ws.Alfa_Fin = 41;
    for (int k = 0; k <= 40; ++k) {
        const float e = static_cast<float>(1.5 + .005 * k);
        double y = e > 1.55 ? 1e9 * (e - 1.55) : 0;
        y += k % 2 == 1 ? 2e6 : -2e6;
        ws.Energia(k + 1) = e;
        ws.Alfa_Cuadrado(k + 1) = y;
        ws.Alfa(k + 1) = std::sqrt(std::fabs(y));
    }
    return ws;
}

TEST(BandEdge, LeastSquaresGapWithItsUncertainty) {
    struct Case {
        double lo, hi;
        int n;
        double e0, sigma;
    };
    // numpy.polyfit(E, y, 1) over the same points; σ = (s/|b|) √(1/n + (E0 - Ē)²/Sxx).
    const Case cases[] = {
        {1.5775, 1.6625, 17, 1.550118, .001558},
        {1.5975, 1.7025, 21, 1.550095, .001580},
        {1.5725, 1.5875, 3, 1.549333, .014289},
    };
    const Workspace ws = noisy_edge();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lo);
        const std::vector<int> points = points_between(ws, c.hi, c.lo);
        ASSERT_EQ(static_cast<int>(points.size()), c.n);
        const EdgeFit fit = edge_fit(ws, EdgeKind::Cuadrado, points);
        EXPECT_NEAR(fit.fit.x0(), c.e0, 1e-6);
        EXPECT_NEAR(fit.fit.x0_sigma(), c.sigma, 1e-6);
        ASSERT_EQ(fit.lines.size(), 2u);
    }
    const EdgeFit first = edge_fit(ws, EdgeKind::Cuadrado, points_between(ws, 1.5775, 1.6625));
    // The Tauc form first; σ to two significant digits, the gap to the same place.
    EXPECT_EQ(first.lines[0], " (Alfa E)^2: Eg = 1.5550\u00A0±\u00A00.0014 eV (17 puntos)");
    EXPECT_EQ(first.lines[1], " Alfa^2: Eg = 1.5501\u00A0±\u00A00.0016 eV (17 puntos)");
}

TEST(BandEdge, TooFewPointsOrALevelLineHaveNoGap) {
    Workspace ws = noisy_edge();
    EXPECT_THROW(edge_fit(ws, EdgeKind::Cuadrado, points_between(ws, 1.5775, 1.5825)), RunError);
    for (int i = 1; i <= 41; ++i) ws.Alfa_Cuadrado(i) = 5;
    EXPECT_THROW(edge_fit(ws, EdgeKind::Cuadrado, points_between(ws, 1.6, 1.7)), RunError);
}

TEST(BandEdge, UrbachEnergyFromTheSlopeOfLogAlpha) {
    // log₁₀ α = 3 + (E - 1.6) / (.025 ln 10), ±.01 alternately: E_U = 25 meV.
    Workspace ws = with_top(1e5);
    ws.Alfa_Fin = 41;
    for (int k = 0; k <= 40; ++k) {
        const float e = static_cast<float>(1.5 + .005 * k);
        ws.Energia(k + 1) = e;
        ws.Log_Alfa(k + 1) =
            static_cast<float>(3 + (e - 1.6) / (.025 * std::log(10.0)) + (k % 2 == 1 ? .01 : -.01));
        ws.Alfa(k + 1) = std::pow(10.0, static_cast<double>(ws.Log_Alfa(k + 1)));
    }
    // A point whose α has no logarithm (drawn at 0) is left out of the fit.
    ws.Alfa_Fin = 42;
    ws.Energia(42) = 1.55f;
    ws.Alfa(42) = -5;
    ws.Log_Alfa(42) = 0;
    const EdgeFit fit = edge_fit(ws, EdgeKind::Log, points_between(ws, 1.5475, 1.6025));
    EXPECT_EQ(fit.fit.n, 11);
    ASSERT_EQ(fit.lines.size(), 1u);
    EXPECT_EQ(fit.lines[0], " EU = 25.00\u00A0±\u00A00.30 meV (11 puntos)");
    // A drawn line of one decade over 57.56 meV: E_U = 25 meV.
    ws.Log_Alfa_Max = 4.5f;  // five decades: 100 canvas units a decade
    ws.Ener_Min = 1.5;
    ws.Ener_Max = 1.5 + .025 * std::log(10.0) * 5;  // 100 units a decade's worth of energy
    EXPECT_EQ(urbach_line_text(ws, 100, 100, 200, 200), " EU = 25 meV");
    EXPECT_EQ(urbach_line_text(ws, 100, 100, 200, 100), "sin pendiente");
}

}  // namespace
}  // namespace lumo
