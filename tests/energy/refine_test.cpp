// The least-squares refinement of the accumulated peaks, against noise-free data and against
// scipy's curve_fit on the fixture files.
#include "energy/refine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <functional>
#include <memory>

#include "energy/energy_scale.h"
#include "energy/peak_fixtures.h"
#include "energy/peak_model.h"
#include "files/file_io.h"
#include "operations/asc_workspace.h"
#include "platform/large_buffers.h"
#include "support/test_data.h"

namespace lumo {
namespace {

using test::kStart;
using test::kTruth;

using test::data;

// Resetting the index to 1 empties the table (the "empty table" refusal below relies on exactly
// that), so each call replaces the accumulated peaks rather than adding to them; every peak then
// goes through the same Pico_* fields and Acumular_Pico, with its width narrowed to float on the
// way.
void set_table(Workspace& ws, const std::vector<Peak>& peaks) {
    ws.Indice_Pico = 1;
    for (const Peak& p : peaks) {
        ws.Pico_Energia = p.energia;
        ws.Pico_Altura = p.altura;
        ws.Pico_Anchura = static_cast<float>(p.anchura);
        Acumular_Pico(ws);
    }
}

// The energy window opened on a fixture file, its table holding the starting peaks.
std::unique_ptr<Workspace> fixture_workspace(const std::string& file, double tipo) {
    // The file's own start and end wavelengths are taken as the scale, and energy_limits on those
    // same wavelengths gives limits covering every point. The file must therefore carry both
    // wavelengths, since the optionals are dereferenced unchecked. The table holds kStart, not the
    // truth, so a fit has somewhere to go.
    auto ws = std::make_unique<Workspace>();
    const SpectrumFileRead read = parse_spectrum_file(read_file(data(file)));
    store_spectrum_read(*ws, read);
    ws->Lon1 = *read.lon1;
    ws->Lon2 = *read.lon2;
    fill_energies(*ws);
    const auto limits = energy_limits(ws->Lon1, ws->Lon2);
    ws->Ene_Inf = limits->first;
    ws->Ene_Sup = limits->second;
    ws->Tipo_Pico = tipo;
    set_table(*ws, {kStart[0], kStart[1]});
    return ws;
}

// Each fixture must equal, byte for byte, what fill_peak_fixture and spectrum_file_bytes produce
// for its shape, so the data every later test reads comes from that recipe.
TEST(PeakFixtures, AreTheFilesLumoWritesFromTheirRecipe) {
    for (auto [tipo, file] :
         {std::pair{kLorentziana, "peaks_lorentz.ASC"}, std::pair{kGaussiana, "peaks_gauss.ASC"}}) {
        auto ws = std::make_unique<Workspace>();
        test::fill_peak_fixture(*ws, tipo);
        EXPECT_EQ(spectrum_file_bytes(*ws), read_file(data(file))) << file;
    }
}

// The data are the exact sum of the two kTruth peaks at 500 points from point_energies(400, 800,
// 500). A fit from kStart must land on the truth to 1e-9 with a reduced chi² below 1e-20. Divisor
// 2 is the absorption window's Gaussian and divisor 1 the energy window's.
TEST(Refinement, FindsTheTruthInNoiseFreeDataOfEachShape) {
    struct Case {
        const char* shape;
        bool lorentzian;
        double divisor;
    };
    const Case cases[] = {{"Lorentzian", true, 1},
                          {"Gaussian, energy window", false, 1},
                          {"Gaussian, absorption window", false, 2}};
    const std::vector<float> energies = point_energies(400, 800, 500);
    for (const auto& c : cases) {
        RefineRequest r;
        r.lorentzian = c.lorentzian;
        r.gauss_divisor = c.divisor;
        r.start = {kStart[0], kStart[1]};
        for (float e : energies) {
            double v = 0;
            for (const Peak& p : kTruth)
                v += peak_value(c.lorentzian ? kLorentziana : kGaussiana, c.divisor, e, p.energia,
                                p.altura, p.anchura);
            r.energies.push_back(e);
            r.values.push_back(v);
        }
        const RefineResult got = refine_peaks(r);
        ASSERT_TRUE(got.converged) << c.shape;
        ASSERT_EQ(got.peaks.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(got.peaks[k].energia, kTruth[k].energia, 1e-9) << c.shape;
            EXPECT_NEAR(got.peaks[k].altura, kTruth[k].altura, 1e-9) << c.shape;
            // The width is compared by magnitude because the fit may return it with either sign.
            EXPECT_NEAR(std::fabs(got.peaks[k].anchura), kTruth[k].anchura, 1e-9) << c.shape;
        }
        EXPECT_EQ(got.points, 500);
        EXPECT_LT(got.chi2_red, 1e-20) << c.shape;
    }
}

// Every case adds the truth background to the same two Lorentzians, and both the background and
// the peaks must come back together from one fit.
TEST(Refinement, FindsPeaksAndBackgroundTogetherInNoiseFreeData) {
    // Lorentzians of the fixture on each background, 500 points over 400-800 nm; the fit
    // starts from the hand-marked peaks and the background estimated from the ends.
    struct Case {
        Background background;
        std::vector<double> truth;
    };
    const Case cases[] = {
        {Background::Constant, {.4}},
        {Background::Linear, {1.5, -.4}},
        {Background::Exponential, {20, 1.5}},
    };
    const std::vector<float> energies = point_energies(400, 800, 500);
    for (const auto& c : cases) {
        const std::string what = background_name(c.background);
        RefineRequest r;
        r.start = {kStart[0], kStart[1]};
        r.background = c.background;
        std::vector<double> rest;
        for (float e : energies) {
            double v = background_value(c.background, c.truth, e);
            rest.push_back(v);
            for (const Peak& p : kTruth)
                v += peak_value(kLorentziana, 1, e, p.energia, p.altura, p.anchura);
            r.energies.push_back(e);
            r.values.push_back(v);
        }
        // The start is estimated from the background alone (rest), not from the total, so the
        // peaks do not pull it.
        r.background_start = background_start(c.background, r.energies, rest);
        for (double& b : r.background_start) b *= 1.2;  // not the truth itself
        const RefineResult got = refine_peaks(r);
        ASSERT_TRUE(got.converged) << what;
        ASSERT_EQ(got.background_values.size(), c.truth.size()) << what;
        for (std::size_t j = 0; j < c.truth.size(); ++j)
            EXPECT_NEAR(got.background_values[j], c.truth[j], 1e-8) << what;
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(got.peaks[k].energia, kTruth[k].energia, 1e-9) << what;
            EXPECT_NEAR(got.peaks[k].altura, kTruth[k].altura, 1e-8) << what;
        }
        EXPECT_LT(got.rss, 1e-18) << what;
    }
}

// Twenty Lorentzians over 5000 points: the work arrays of megabytes that each solve makes
// and frees come, from the second refinement of that size on, from memory the program kept
// (platform/large_buffers.h), so a refinement faults no page in; without it, each one
// faulted some 3000. Not under the address sanitizer, whose allocator is its own.
TEST(Refinement, ARepeatedRefinementOfOneSizeFaultsNoPageIn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps its own memory";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer's allocator keeps its own memory";
#endif
#endif
    // From here on, freed large work arrays are kept for reuse. The first refinement below fills
    // that store, and only the second one is measured.
    keep_large_buffers();
    RefineRequest r;
    std::vector<Peak> truth;
    for (int k = 0; k < 20; ++k)
        truth.push_back({1.6 + 0.07 * k, 2.0 + k % 5, 0.01 + 0.002 * (k % 4)});
    for (const Peak& p : truth)
        r.start.push_back({p.energia + .002, .9 * p.altura, 1.2 * p.anchura});
    for (float e : point_energies(400, 800, 5000)) {
        double v = 0;
        for (const Peak& p : truth)
            v += peak_value(kLorentziana, 1, e, p.energia, p.altura, p.anchura);
        r.energies.push_back(e);
        r.values.push_back(v);
    }
    // The count is minor plus major page faults of this whole process, so the difference around
    // one call is that call's faults plus any of the test's own.
    const auto faults = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_minflt + u.ru_majflt;
    };
    ASSERT_TRUE(refine_peaks(r).converged);
    const long before = faults();
    const RefineResult again = refine_peaks(r);
    const long during = faults() - before;
    ASSERT_TRUE(again.converged);
    // The bound of 20 leaves slack for incidental faults while still being far below the thousands
    // of a refinement without kept buffers.
    EXPECT_LT(during, 20) << "page faults in one refinement of " << again.iterations << " steps";
}

TEST(Refinement, BackgroundStartsFromTheEndsOfTheRange) {
    // Ten points from 1 to 10 eV; a tenth of them at each end is one point.
    std::vector<double> e, line, decay;
    for (int i = 10; i >= 1; --i) {  // from high energy down, as the window holds them
        e.push_back(i);
        line.push_back(3 + .5 * i);
        decay.push_back(8 * std::exp(-.25 * i));
    }
    EXPECT_TRUE(background_start(Background::None, e, line).empty());
    // The ends are the points at 10 eV (value 8) and at 1 eV (value 3.5), so the constant is their
    // mean, (8 + 3.5) / 2 = 5.75.
    EXPECT_EQ(background_start(Background::Constant, e, line), std::vector<double>{5.75});
    // The line through (10, 8) and (1, 3.5) has slope 4.5 / 9 = 0.5 and intercept 8 − 5 = 3.
    const auto l = background_start(Background::Linear, e, line);
    EXPECT_NEAR(l[0], 3, 1e-12);
    EXPECT_NEAR(l[1], .5, 1e-12);
    // With decay at 10 eV equal to 8·e^−2.5 and at 1 eV equal to 8·e^−0.25, the ratio gives c =
    // (2.5 − 0.25) / 9 = 0.25 and then b = 8.
    const auto x = background_start(Background::Exponential, e, decay);
    EXPECT_NEAR(x[0], 8, 1e-12);
    EXPECT_NEAR(x[1], .25, 1e-12);
    // Not positive at an end: a flat exponential at the mean.
    line[0] = -1;
    // With line[0] (the 10 eV end) now −1, the result is (b, c) = ((−1 + 3.5) / 2, 0).
    EXPECT_EQ(background_start(Background::Exponential, e, line),
              (std::vector<double>{(-1 + 3.5) / 2, 0}));
}

TEST(Refinement, TheResultGivesCentresInNmAndTheBackground) {
    RefineResult r;
    r.converged = true;
    // The width is stored negative, yet the report prints it as 0.03000.
    r.peaks = {{2, 6, -.03}};
    r.chi2_red = 1.5;
    r.points = 100;
    r.iterations = 7;
    const std::string question = "\n\n¿Sustituir los picos acumulados por los refinados?";
    struct Case {
        Background background;
        std::vector<double> values, sigma;
        std::string text;
    };
    // lambda = 1239.8 / 2 = 619.9 nm, its error 1239.8 x 1e-4 / 2^2 = .030995 nm. Each σ to
    // two significant digits, its value to the same place, "±" between no-break spaces.
    const std::string pm = "\u00A0±\u00A0";
    // σ(E0) = 1e-4 prints as 0.00010 and so fixes five decimals for E0; σ(A) = 0.01 prints as
    // 0.010 and gives A three.
    const std::string peak = "Pico 1:  E0 = 2.00000" + pm + "0.00010 eV   (λ = 619.900" + pm +
                             "0.031 nm)\n      A = 6.000" + pm + "0.010   w = 0.03000" + pm +
                             "0.00020 eV\n";
    const Case cases[] = {
        {Background::None, {}, {1e-4, .01, 2e-4}, peak},
        {Background::Constant,
         {.5},
         {1e-4, .01, 2e-4, .001},
         peak + "Fondo constante:  c = 0.5000" + pm + "0.0010\n"},
        {Background::Linear,
         {.5, -.1},
         {1e-4, .01, 2e-4, .001, .002},
         peak + "Fondo lineal a + b·E:  a = 0.5000" + pm + "0.0010   b = -0.1000" + pm +
             "0.0020 /eV\n"},
        {Background::Exponential,
         {20, 1.5},
         {},
         "Pico 1:  E0 = 2 ± indeterminado eV   (λ = 619.9 ± indeterminado nm)\n"
         "      A = 6 ± indeterminado   w = .03 ± indeterminado eV\n"
         "Fondo exponencial b·exp(-c·E):  b = 20 ± indeterminado   c = 1.5 ± indeterminado "
         "/eV\n"},
    };
    for (const Case& c : cases) {
        r.background = c.background;
        r.background_values = c.values;
        r.sigma = c.sigma;
        // Every report ends with the reduced chi², point count and iteration count, followed by
        // the question.
        EXPECT_EQ(refinement_report(r, 1239.8),
                  c.text + "Chi² reducido = 1.5   Puntos: 100   Iteraciones: 7" + question)
            << background_name(c.background);
    }
}

TEST(Refinement, AgreesWithCurveFitOnTheFixtures) {
    // scipy.optimize.curve_fit(method="lm") on the same 32-bit energies and intensities.
    struct Case {
        const char* file;
        double tipo;
        double p[6], sigma[6], chi2_red;
    };
    const Case cases[] = {
        {"peaks_lorentz.ASC",
         kLorentziana,
         {2.000019083, 5.998501967, .02992854756, 2.150104220, 3.509311858, .05012817346},
         {4.796265e-5, .009400718, 7.598708e-5, 1.162263e-4, .007840197, 1.850243e-4},
         7.973275e-4},
        {"peaks_gauss.ASC",
         kGaussiana,
         {2.000017881, 5.999276652, .02995871434, 2.150099730, 3.506203242, .05016353666},
         {3.699253e-5, .009065602, 5.238572e-5, 8.801208e-5, .007534229, 1.247249e-4},
         7.966467e-4},
    };
    for (const auto& c : cases) {
        auto ws = fixture_workspace(c.file, c.tipo);
        // refinement_setup gives either a request or a refusal text, the latter printed if the
        // request is empty.
        const RefineSetup setup = refinement_setup(*ws, energy_peak_window(*ws));
        ASSERT_TRUE(setup.request) << setup.refusal;
        const RefineResult got = refine_peaks(*setup.request);
        ASSERT_TRUE(got.converged) << c.file;
        EXPECT_EQ(got.points, 500) << c.file;
        ASSERT_EQ(got.sigma.size(), 6u) << c.file;
        // The comparison uses refined_table, the table the result would become, with each peak's
        // centre, height and width taken in that order to line up with sigma.
        const std::vector<Peak> t = refined_table(got);
        const double p[6] = {t[0].energia, t[0].altura, t[0].anchura,
                             t[1].energia, t[1].altura, t[1].anchura};
        for (int j = 0; j < 6; ++j) {
            // Each parameter and each error must agree with curve_fit to a relative 1e-6.
            EXPECT_NEAR(p[j], c.p[j], 1e-6 * c.p[j]) << c.file << " parameter " << j;
            EXPECT_NEAR(got.sigma[static_cast<std::size_t>(j)], c.sigma[j], 1e-6 * c.sigma[j])
                << c.file << " error " << j;
        }
        EXPECT_NEAR(got.chi2_red, c.chi2_red, 1e-6 * c.chi2_red) << c.file;
    }
}

TEST(Refinement, RefusesWhatItCannotFit) {
    struct Case {
        const char* what;
        std::function<void(Workspace&)> change;
        std::string refusal;
        // Only the last case asks for a background; every other one is judged without one.
        Background background = Background::None;
    };
    const Case cases[] = {
        {"empty table", [](Workspace& ws) { ws.Indice_Pico = 1; },
         "No hay picos acumulados que refinar: marcar los picos y pulsar \"Acumular pico\".",
         Background::None},
        {"no shape", [](Workspace& ws) { ws.Tipo_Pico = 0; },
         "No se ha elegido la forma de los picos: elegirla con \"Forma de pico\".",
         Background::None},
        {"width 0", [](Workspace& ws) { ws.Picos_Anchura(2) = 0; },
         "El pico 2 tiene anchura 0: no se puede refinar.", Background::None},
        {"equal limits", [](Workspace& ws) { ws.Ene_Sup = ws.Ene_Inf; },
         "Los límites de la escala de energías son iguales: no hay puntos que ajustar.",
         Background::None},
        // 2.1 to 2.11 eV holds 3 points, fewer than 3 x 2 + 1.
        {"too few points",
         [](Workspace& ws) {
             ws.Ene_Inf = 2.1;
             ws.Ene_Sup = 2.11;
         },
         "Entre los límites de la escala de energías hay 3 puntos; para refinar 2 picos hacen "
         "falta al menos 7.",
         Background::None},
        // 2.1 to 2.125 eV holds 8 points: enough for the peaks, not with a linear background.
        {"too few points for the background",
         [](Workspace& ws) {
             ws.Ene_Inf = 2.1;
             ws.Ene_Sup = 2.125;
         },
         "Entre los límites de la escala de energías hay 8 puntos; para refinar 2 picos y su "
         "fondo hacen falta al menos 9.",
         Background::Linear},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh fixture workspace and changes one thing, so only that
        // change can cause the refusal.
        auto ws = fixture_workspace("peaks_gauss.ASC", kGaussiana);
        c.change(*ws);
        const RefineSetup setup = refinement_setup(*ws, energy_peak_window(*ws), c.background);
        EXPECT_FALSE(setup.request) << c.what;
        EXPECT_EQ(setup.refusal, c.refusal) << c.what;
    }
}

TEST(Refinement, TheScalePicksTheRegionAndInvertedLimitsAreTheSame) {
    auto ws = fixture_workspace("peaks_lorentz.ASC", kLorentziana);
    ws->Ene_Inf = 1.9;
    ws->Ene_Sup = 2.3;
    // Swapping the limits must give the identical point list, and every point must lie inside
    // [1.9, 2.3] eV.
    const auto forward = refinement_setup(*ws, energy_peak_window(*ws));
    std::swap(ws->Ene_Inf, ws->Ene_Sup);
    const auto backward = refinement_setup(*ws, energy_peak_window(*ws));
    ASSERT_TRUE(forward.request);
    ASSERT_TRUE(backward.request);
    EXPECT_EQ(forward.request->energies, backward.request->energies);
    for (double e : forward.request->energies) {
        EXPECT_GE(e, 1.9);
        EXPECT_LE(e, 2.3);
    }
    // The window's own limits take in every point: the last one lies on the lower limit.
    ws = fixture_workspace("peaks_lorentz.ASC", kLorentziana);
    // The window's own limits, the ones fixture_workspace sets from the file's wavelengths, take
    // in all 500 points.
    EXPECT_EQ(refinement_setup(*ws, energy_peak_window(*ws)).request->energies.size(), 500u);
}

TEST(Refinement, APeakThatTouchesNoPointLeavesTheErrorsUndetermined) {
    // A narrow Gaussian at 10 eV is 0 at every point whatever its parameters: J^T J is
    // singular, and no error is given (curve_fit gives infinite ones).
    auto ws = fixture_workspace("peaks_gauss.ASC", kGaussiana);
    set_table(*ws, {kStart[0], kStart[1], {10, 1, .01}});
    const RefineSetup setup = refinement_setup(*ws, energy_peak_window(*ws));
    ASSERT_TRUE(setup.request);
    const RefineResult got = refine_peaks(*setup.request);
    ASSERT_TRUE(got.converged);
    // Errors come back empty when J^T J is singular, and the report falls back to "±
    // indeterminado".
    EXPECT_TRUE(got.sigma.empty());
    EXPECT_NE(refinement_report(got, 1239.8).find("± indeterminado"), std::string::npos);
}

TEST(Refinement, AFitThatCannotProceedDoesNotConverge) {
    // A second peak so narrow that it touches no point keeps the fit wandering past its 200
    // iterations.
    auto ws = fixture_workspace("peaks_lorentz.ASC", kLorentziana);
    // A width of 1e-44 eV keeps this second peak off every point.
    set_table(*ws, {kStart[0], {2.14, 3, 1e-44}});
    RefineSetup setup = refinement_setup(*ws, energy_peak_window(*ws));
    ASSERT_TRUE(setup.request);
    const RefineResult wandering = refine_peaks(*setup.request);
    EXPECT_FALSE(wandering.converged);
    // A fit that does not converge reports more iterations than kMaxRefineIterations.
    EXPECT_GT(wandering.iterations, kMaxRefineIterations);
    // A start where the model is not a number: the solver cannot even begin.
    setup.request->start[1].anchura = std::nan("");
    const RefineResult stuck = refine_peaks(*setup.request);
    EXPECT_FALSE(stuck.converged);
    // A NaN width makes the model NaN from the start, and this shows as zero iterations and no
    // convergence.
    EXPECT_EQ(stuck.iterations, 0);
}

TEST(Refinement, AdoptingTakesTheWidthsAsPositiveAndTheirSum) {
    auto ws = fixture_workspace("peaks_lorentz.ASC", kLorentziana);
    RefineResult r;
    r.converged = true;
    r.peaks = {{2, 6, -.03}, {2.15, 3.5, .05}};
    // Adoption writes each width as its magnitude (−0.03 becomes 0.03f), leaves Indice_Pico at 3
    // after two peaks, and fills Pico_Calculado with the sum of the peaks at float widths.
    adopt_refined(*ws, energy_peak_window(*ws), r);
    EXPECT_EQ(ws->Picos_Anchura(1), .03f);
    EXPECT_EQ(ws->Indice_Pico, 3);
    const double e = ws->Energia(250);
    // Point 250 is compared against the sum of both Lorentzians evaluated there, to 1e-6.
    EXPECT_NEAR(ws->Pico_Calculado(250),
                peak_value(kLorentziana, 1, e, 2, 6, .03f) +
                    peak_value(kLorentziana, 1, e, 2.15, 3.5, .05f),
                1e-6);
}

}  // namespace
}  // namespace lumo
