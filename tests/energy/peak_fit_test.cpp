// The hand fit's procedures on a workspace, for both windows that carry them.
#include "energy/peak_fit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "energy/peak_file.h"
#include "energy/peak_model.h"
#include "support/display.h"
#include "support/errors.h"

namespace lumo {
namespace {

using test::dots;
using test::error_of;

void accumulate(Workspace& ws, double e0, double a, float w) {
    ws.Pico_Energia = e0;
    ws.Pico_Altura = a;
    ws.Pico_Anchura = w;
    ASSERT_TRUE(Acumular_Pico(ws));
}

// An absorption spectrum over points 1..1000 (an .ABS range passes the N of the spectrum on
// screen), energies 1.5..2.5 eV.
std::unique_ptr<Workspace> absorption_workspace() {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 500;
    ws->Alfa_Inicio = 1;
    ws->Alfa_Fin = 1000;
    ws->Ener_Min = 1.5;
    ws->Ener_Max = 2.5;
    ws->Alfa_Max = 5000;
    for (int i = 1; i <= 1000; ++i) {
        ws->Energia(i) = static_cast<float>(1.5 + i / 1000.0);
        ws->Alfa(i) = 1000 + i;
    }
    return ws;
}

TEST(AbsorptionPeaks, TheSumDrawnTwiceIsTheSame) {
    auto ws = absorption_workspace();
    ws->Tipo_Pico = kGaussiana;
    const PeakWindow pw = absorption_peak_window(*ws);
    start_peak_fit(*ws, pw);
    EXPECT_EQ(ws->Resto_Alfa(1000), 2000);
    accumulate(*ws, 2, 3000, .05f);
    accumulate(*ws, 2.3, 1000, .02f);
    Surface first, second;
    first.set_scale(0, 500, 500, -500);
    second.set_scale(0, 500, 500, -500);
    Dibujar_Picos_Acumulados(*ws, pw, first);
    const PointArray once = ws->Pico_Calculado;
    Dibujar_Picos_Acumulados(*ws, pw, second);
    EXPECT_EQ(ws->Pico_Calculado, once);
    const auto a = dots(first), b = dots(second);
    ASSERT_EQ(a.size(), 1000u);
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].y, b[k].y) << k;
    // Point 600 at 2.1 eV: the absorption window's Gaussian (over 2 w^2), y = 500 v / Alfa_Max.
    const double e = ws->Energia(600), w1 = .05f, w2 = .02f;
    const double v = 3000 * std::exp(-(e - 2) * (e - 2) / (2 * w1 * w1)) +
                     1000 * std::exp(-(e - 2.3) * (e - 2.3) / (2 * w2 * w2));
    EXPECT_NEAR(ws->Pico_Calculado(600), v, 1e-3);
    EXPECT_DOUBLE_EQ(a[599].y, 500 * static_cast<double>(ws->Pico_Calculado(600)) / 5000);
    EXPECT_EQ(a[599].color, palette(kColourSum));
    EXPECT_EQ(first.foreground(), palette(0));
    EXPECT_EQ(first.draw_width(), 1);
}

// The Lorentzian sum is taken two points at a time; each point must still be the sum of its
// terms a / (1 + ((e - e0) / w)^2) in the order of the table, to the last bit, whatever the
// number of points (odd counts leave one point to the single path), also on a very narrow
// peak.
TEST(AbsorptionPeaks, TheLorentzianSumIsEachPointsOwnSumToTheLastBit) {
    for (int last : {1, 2, 3, 7, 1000}) {
        auto ws = absorption_workspace();
        ws->Alfa_Fin = last;
        ws->Tipo_Pico = kLorentziana;
        const PeakWindow pw = absorption_peak_window(*ws);
        const double peaks[][3] = {{2, 3000, .05f}, {2.3, 1000, .02f}, {1.5015, 7, 1e-30}};
        for (const auto& p : peaks) accumulate(*ws, p[0], p[1], static_cast<float>(p[2]));
        const std::vector<float> sum = peak_sum(*ws, pw, table_peaks(*ws));
        ASSERT_EQ(sum.size(), static_cast<std::size_t>(last));
        for (int i = 1; i <= last; ++i) {
            const double e = ws->Energia(i);
            double v = 0;
            for (const auto& p : peaks) {
                const double w = static_cast<float>(p[2]);
                const double r = (e - p[0]) / w;
                v += p[1] / (1 + r * r);
            }
            EXPECT_EQ(sum[static_cast<std::size_t>(i - 1)], static_cast<float>(v))
                << last << " " << i;
        }
    }
}

TEST(AbsorptionPeaks, SubtractingWithoutAScaleLeavesTheWorkingCopy) {
    auto ws = absorption_workspace();
    ws->Tipo_Pico = kLorentziana;
    const PeakWindow pw = absorption_peak_window(*ws);
    start_peak_fit(*ws, pw);
    ws->Pico_Calculado.fill(1);
    for (auto limits : {std::pair{2.0, 2.0}, std::pair{1.5, 2.5}}) {
        ws->Ener_Min = limits.first;
        ws->Ener_Max = limits.second;
        ws->Alfa_Max = limits.first == limits.second ? 5000 : 0;  // either cannot be drawn
        Surface canvas;
        EXPECT_NE(error_of([&] { Sustraer_Pico(*ws, absorption_peak_window(*ws), canvas); }), 0);
        EXPECT_EQ(ws->Resto_Alfa(10), 1010);
        EXPECT_TRUE(dots(canvas).empty());
    }
}

TEST(PeakCurve, AnUnknownShapeComputesNothingAndAnOverflowChangesNothing) {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 3;
    for (int i = 1; i <= 3; ++i) ws->Energia(i) = static_cast<float>(i);
    ws->Pico_Calculado.fill(7);
    ws->Pico_Energia = 2;
    ws->Pico_Altura = 2;
    ws->Pico_Anchura = 1;
    ws->Ene_Inf = 1;
    ws->Ene_Sup = 3;
    Calcular_Pico(*ws, energy_peak_window(*ws));  // Tipo_Pico empty: no shape chosen
    EXPECT_EQ(ws->Pico_Calculado(2), 7);
    ws->Tipo_Pico = kLorentziana;
    ws->Pico_Altura = 1e39;  // beyond a 32-bit float
    EXPECT_EQ(error_of([&] { Calcular_Pico(*ws, energy_peak_window(*ws)); }), 6);
    EXPECT_EQ(ws->Pico_Calculado(1), 7);
    ws->Pico_Altura = 2;
    Calcular_Pico(*ws, energy_peak_window(*ws));
    EXPECT_FLOAT_EQ(ws->Pico_Calculado(1), 1);
    EXPECT_FLOAT_EQ(ws->Pico_Calculado(2), 2);
}

TEST(PeakFile, OneRecordPerAccumulatedPeak) {
    auto ws = std::make_unique<Workspace>();
    EXPECT_EQ(peak_file_bytes(*ws), "");
    accumulate(*ws, 2, 2, .01f);
    accumulate(*ws, 2.15, 3.5, .05f);
    EXPECT_EQ(peak_file_bytes(*ws), "2,2,.01\r\n2.15,3.5,.05\r\n");
    ws->Indice_Pico = 1;  // "Forma de pico" empties the table; old slots are not written
    EXPECT_EQ(peak_file_bytes(*ws), "");
}

TEST(PeakTable, HoldsTwentyPeaks) {
    auto ws = std::make_unique<Workspace>();
    EXPECT_EQ(ws->Indice_Pico, 1);  // slot 1 before any "Forma de pico"
    for (int k = 1; k <= kMaxPicos; ++k) accumulate(*ws, k, k, 1);
    ws->Pico_Energia = 99;
    EXPECT_FALSE(Acumular_Pico(*ws));
    EXPECT_EQ(ws->Indice_Pico, 21);
    EXPECT_EQ(ws->Picos_Energia(20), 20);
    EXPECT_EQ(table_peaks(*ws).size(), 20u);
}

}  // namespace
}  // namespace lumo
