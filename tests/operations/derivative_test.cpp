/*
 * Tests Calcular_Derivada, which fills DerivativeState's Deri_Espectro with a slope at each point
 * from a five-point window, records Deri_Max and Deri_Min, and leaves its last window in
 * Ventana_X/Ventana_Y. Its results match a Savitzky–Golay first derivative (window 5, order 1,
 * interp ends). It also tests derivative_refusal, which rejects input before any computing. The
 * Spectrum helper fills a Workspace either by sampling a function or from explicit values. Its
 * derivative() method runs the calculation and copies points 1..N out of the state.
 */
#include "operations/derivative.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/errors.h"

namespace lumo {
namespace {

using test::error_of;

struct Spectrum {
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    std::unique_ptr<DerivativeState> d = std::make_unique<DerivativeState>();

    Spectrum(int n, double lon1, double lon2, const std::function<double(double)>& intensity) {
        ws->Num_Puntos = n;
        ws->Lon1 = lon1;
        ws->Lon2 = lon2;
        // Points are 1-based and sampled at the left edge of each of n equal steps. For example,
        // 500 points over 250..750 sit at 250, 251, …, 749 nm.
        for (int p = 1; p <= n; ++p)
            ws->Espectro(p) = static_cast<float>(intensity(lon1 + (p - 1) * (lon2 - lon1) / n));
    }
    Spectrum(double lon1, double lon2, const std::vector<float>& values) {
        ws->Num_Puntos = static_cast<double>(values.size());
        ws->Lon1 = lon1;
        ws->Lon2 = lon2;
        for (std::size_t p = 0; p < values.size(); ++p)
            ws->Espectro(static_cast<int>(p) + 1) = values[p];
    }
    std::vector<float> derivative() {
        Calcular_Derivada(*ws, *d);
        std::vector<float> out;
        for (int i = 1; i <= ws->Num_Puntos; ++i) out.push_back(d->Deri_Espectro(i));
        return out;
    }
};

TEST(Derivative, OfAStraightLineIsItsSlopeAtEveryPointInDouble) {
    // In 32-bit floats the denominator of 5000 points over 400..800 nm comes out 0.
    struct Case {
        int n;
        double tolerance;
    };
    // The 5000-point case needs the looser 1e-4 tolerance, because its step is only 0.08 nm.
    for (const Case c : {Case{5000, 1e-4}, Case{500, 1e-5}, Case{7, 1e-5}}) {
        Spectrum s(c.n, 400, 800, [](double l) { return 0.5 * (l - 400); });
        const auto d = s.derivative();
        for (int i = 0; i < c.n; ++i)
            ASSERT_NEAR(d[i], 0.5, c.tolerance) << c.n << " point " << i + 1;
        EXPECT_NEAR(s.d->Deri_Max, 0.5, c.tolerance);
        // Deri_Min stays 0 when every slope is positive. The table test below shows that both
        // extremes include 0.
        EXPECT_EQ(s.d->Deri_Min, 0);
    }
}

TEST(Derivative, OfAParabolaIsTheCentredSlopeAndTheEndsRepeatTheirNeighbours) {
    // I = λ² / 100 sampled every nm over 250..750: the centred five-point slope is 2λ / 100.
    Spectrum s(500, 250, 750, [](double l) { return l * l / 100; });
    const auto d = s.derivative();
    // Point 251 lies at 500 nm, where the slope is 2 × 500 / 100 = 10.
    EXPECT_FLOAT_EQ(d[250], 10);  // point 251, 500 nm
    // Point 1 carries the slope of point 3 at 252 nm, which is 2 × 252 / 100 = 5.04.
    EXPECT_NEAR(d[0], 5.04, 1e-4);
    EXPECT_EQ(d[0], d[2]);  // points 1 and 2 carry the slope centred on point 3
    EXPECT_EQ(d[1], d[2]);
    // Point 498 lies at 747 nm, where the slope is 2 × 747 / 100 = 14.94. Points 499 and 500
    // repeat it.
    EXPECT_NEAR(d[497], 14.94, 1e-4);  // point N - 2 = 498, at 747 nm
    EXPECT_EQ(d[498], d[497]);
    EXPECT_EQ(d[499], d[497]);
    // The window of the last point computed (point N - 2) stays in Ventana_X and Ventana_Y.
    EXPECT_DOUBLE_EQ(s.d->Ventana_X(1), 745);
    EXPECT_DOUBLE_EQ(s.d->Ventana_X(5), 749);
    EXPECT_FLOAT_EQ(static_cast<float>(s.d->Ventana_Y(5)), 749.0f * 749.0f / 100);
}

TEST(Derivative, TableOfShortSpectra) {
    struct Case {
        const char* what;
        double lon1, lon2;
        std::vector<float> values;
        std::vector<float> expected;  // scipy savgol_filter(y, 5, 1, deriv=1, mode="interp")
    };
    const Case cases[] = {
        {"eight points",
         400,
         408,
         {1, 3, 2, 5, 4, 6, 9, 7},
         {.8f, .8f, .8f, .8f, 1.5f, .9f, .9f, .9f}},
        {"five points, one window", 400, 405, {1, 3, 2, 5, 4}, {.8f, .8f, .8f, .8f, .8f}},
        {"four points: the line through all", 400, 404, {1, 3, 2, 5}, {1.1f, 1.1f, 1.1f, 1.1f}},
        {"two points", 400, 404, {1, 3}, {1, 1}},
        {"falling",
         400,
         408,
         {7, 9, 6, 4, 5, 2, 3, 1},
         {-.9f, -.9f, -.9f, -1.5f, -.8f, -.8f, -.8f, -.8f}},
        {"a range that runs backwards",
         408,
         400,
         {1, 3, 2, 5, 4, 6, 9, 7},
         {-.8f, -.8f, -.8f, -.8f, -1.5f, -.9f, -.9f, -.9f}},
        {"flat", 400, 800, {2, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Spectrum s(c.lon1, c.lon2, c.values);
        const auto d = s.derivative();
        ASSERT_EQ(d.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < d.size(); ++i)
            EXPECT_NEAR(d[i], c.expected[i], 1e-5) << c.what << " point " << i + 1;
        // The expected extremes start from 0, so a falling spectrum expects Deri_Max = 0 and a
        // rising one Deri_Min = 0.
        float max = 0, min = 0;
        for (float e : c.expected) {
            max = std::max(max, e);
            min = std::min(min, e);
        }
        EXPECT_NEAR(s.d->Deri_Max, max, 1e-5) << c.what;
        EXPECT_NEAR(s.d->Deri_Min, min, 1e-5) << c.what;
    }
}

TEST(Derivative, RefusesOnePointAndAnEmptyRangeBeforeComputing) {
    Spectrum one(400, 404, {7});
    // A single point returns kDerivadaUnPunto, Lon1 equal to Lon2 returns kDerivadaRangoVacio, and
    // anything else returns no refusal.
    EXPECT_EQ(derivative_refusal(*one.ws), std::string(kDerivadaUnPunto));
    // At 632.8 nm the sums would leave a denominator of -1.9e-9 and huge finite slopes.
    Spectrum empty(632.8, 632.8, {1, 3, 2, 5, 4, 6});
    EXPECT_EQ(derivative_refusal(*empty.ws), std::string(kDerivadaRangoVacio));
    Spectrum fine(400, 404, {1, 3});
    EXPECT_EQ(derivative_refusal(*fine.ws), std::nullopt);
}

TEST(Derivative, WhileAZoomIsInForceTakesTheSpectrumsOwnRange) {
    Spectrum s(500, 400, 800, [](double l) { return 0.5 * (l - 400); });
    s.ws->Lon1 = 450;
    s.ws->Lon2 = 550;
    s.ws->Lon1_Guardada = 400;
    s.ws->Lon2_Guardada = 800;
    s.ws->zoom_in_force = true;
    // The slope is taken over Lon1_Guardada..Lon2_Guardada. Over the 450..550 window the step
    // would be 0.2 nm, giving slopes of 2 instead of 0.5.
    for (float v : s.derivative()) ASSERT_NEAR(v, 0.5, 1e-5);
    // An empty zoom window does not refuse a spectrum that has a range of its own.
    s.ws->Lon2 = 450;
    EXPECT_EQ(derivative_refusal(*s.ws), std::nullopt);
}

TEST(Derivative, ASlopeBeyondAFloatIsAnOverflowNotAnInfinity) {
    Spectrum s(400, 400.000001, {0, 3e38f, 0, 3e38f, 3e38f});
    // The step here is 2e-7 nm, so differences near 3e38 give slopes far past the float maximum.
    // error_of reports code 6 instead of an infinity being stored.
    EXPECT_EQ(error_of([&] { s.derivative(); }), 6);
}

}  // namespace
}  // namespace lumo
