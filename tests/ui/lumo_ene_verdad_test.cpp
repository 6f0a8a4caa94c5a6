// The energy window's refinement against the truth of the simulated samples: a scan of ruby
// or of the neon lamp through the main window's menus and timer, the energy window opened
// from "Cálculo", the lines marked by clicks on the plot as a user marks them, refined by
// least squares with a background, and the refined centres compared with the sample's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "acquisition/samples.h"
#include "energy/energy_scale.h"
#include "energy/peak_model.h"
#include "energy/refine.h"
#include "energy_marks.h"
#include "files/asc_file.h"
#include "files/file_io.h"
#include "journal_window.h"
#include "operations/asc_workspace.h"
#include "scan_steps.h"
#include "support/display.h"
#include "support/test_data.h"
#include "ui/Lumo_ene.h"

namespace lumo {
namespace {

// The AVISO of "Parámetros" for peak k, naming the buttons as they read.
std::string marcar(int k) {
    const std::string n = " " + std::to_string(k);
    return "Marcar con el puntero en el máximo y pulsar el botón \"Energía(" + n +
           ")\"; marcar con el puntero en la altura mitad y pulsar el botón \"Anchura(" + n +
           ")\".";
}

// The ruby whose lines are Lorentzians alone, without the monochromator's Gaussian: what the
// Lorentzian fits below are checked against.
std::shared_ptr<const RubySample> lorentzian_ruby() {
    return std::make_shared<RubySample>(0, RubyScale::Mao1986, 0.0);
}

// The main window with the simulated HP-IB instruments looking at `sample`, their noise drawn
// from `seed`.
struct SampleWindow {
    SampleWindow(std::shared_ptr<const Sample> sample, std::uint32_t seed)
        : hpib(SimulatedHpib::Options{.seed = seed, .sample = sample}),
          card(test::card_options(sample)),
          lumo(*workspace, fake.platform, Instruments{hpib, card}, test::journal_settings("")) {
        hpib.set_monochromator(&monochromator);
        card.set_monochromator(&monochromator);
        lumo.load();
    }
    std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
    Workspace& ws = *workspace;
    test::FakePlatform fake;
    SimulatedHpib hpib;
    SimulatedCardDriver card;
    Lumo lumo;
    SimulatedMonochromator monochromator{fake.clock, ws, lumo.scan_state(), fake.timer};
};

struct Scan {
    int points;
    const char *duration, *lon1, *lon2;
};

// A line as the user marks it and what the refinement gives back for it.
struct Line {
    double truth_nm;
    double refined_nm = 0;  // from the table after "Sí"
    double sigma_e0 = 0;    // eV, as RESULTADO gives it
};

struct Refined {
    std::vector<Line> lines;
    RefineResult result;  // what RESULTADO showed
};

// Scans the sample, opens the energy window, marks and accumulates each line in the shape of
// `shape` ("Option1" Lorentzian, "Option2" Gaussian), refines with the background of option
// `fondo` of Fondopic, answers "Sí", and reads the table.
Refined scan_and_refine(std::shared_ptr<const Sample> sample, std::uint32_t seed, const Scan& s,
                        std::vector<double> lines_nm, const char* shape, const char* fondo,
                        std::vector<float>* spectrum = nullptr) {
    SampleWindow w(std::move(sample), seed);
    auto& prompter = w.fake.prompter;
    test::set_points(w.lumo, prompter, s.points);
    test::set_conditions(w.lumo, prompter, s.duration, s.lon1, s.lon2);
    EXPECT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    test::launch(w.lumo, prompter);
    test::run_to_end(w.fake.timer, prompter, s.points);
    if (spectrum)
        for (int i = 1; i <= s.points; ++i) spectrum->push_back(w.ws.Espectro(i));

    Refined out;
    prompter.expect_form("Lumo_ene", [&](Form& f) {
        auto& ene = dynamic_cast<Lumo_ene&>(f);
        prompter.expect_form("Formapic", [shape](Form& d) {
            d.click(shape);
            d.click("Command1");
        });
        ene.choose_menu("Ajuste_Forma");
        for (double nm : lines_nm) {
            prompter.expect_message("AVISO", marcar(static_cast<int>(w.ws.Indice_Pico)));
            ene.choose_menu("Ajuste_Parametros");
            test::mark_line(ene, w.ws, nm);
            ene.choose_menu("Acumula_Pico");
        }
        // What RESULTADO will show: the same refinement of the same state.
        const Background b = fondo[6] == '1'   ? Background::None
                             : fondo[6] == '2' ? Background::Constant
                             : fondo[6] == '3' ? Background::Linear
                                               : Background::Exponential;
        const PeakWindow pw = energy_peak_window(w.ws);
        out.result = refine_peaks(*refinement_setup(w.ws, pw, b).request);
        EXPECT_TRUE(out.result.converged);
        prompter.expect_form("Fondopic", [fondo](Form& d) {
            d.click(fondo);
            d.click("Command1");
        });
        prompter.expect_message("RESULTADO", refinement_report(out.result, 1239.8), Answer::Yes);
        ene.choose_menu("Ajuste_Refinar");
        for (std::size_t k = 0; k < lines_nm.size(); ++k) {
            const int slot = static_cast<int>(k + 1);
            Line line{lines_nm[k]};
            line.refined_nm = 1239.8 / w.ws.Picos_Energia(slot);
            if (!out.result.sigma.empty()) line.sigma_e0 = out.result.sigma[3 * k];
            out.lines.push_back(line);
        }
        ene.choose_menu("Lumo_Ener_Cerrar");
    });
    EXPECT_TRUE(w.lumo.choose_menu("Espec_Energia"));
    prompter.verify();
    return out;
}

TEST(LumoEneTruth, RefinedCentresAreTheSampleLines) {
    struct Case {
        const char* what;
        std::shared_ptr<const Sample> sample;
        Scan scan;
        std::vector<double> lines;
        const char *shape, *fondo;
        double tolerance_nm;
    };
    const Case cases[] = {
        {"ruby at 0 GPa, Lorentzians, no background",
         lorentzian_ruby(),
         {500, "100", "690", "700"},
         {kRubyR1Nm, kRubyR2Nm},
         "Option1",
         "Option1",
         0.005},
        {"ruby at 0 GPa, Lorentzians, linear background",
         lorentzian_ruby(),
         {500, "100", "690", "700"},
         {kRubyR1Nm, kRubyR2Nm},
         "Option1",
         "Option3",
         0.005},
        // 0.016 nm steps.
        {"neon, Gaussians, constant background",
         std::make_shared<NeonSample>(),
         {500, "100", "636", "644"},
         {640.2248, 638.2991},
         "Option2",
         "Option2",
         0.002},
        // The weak 702.405 nm line beside the strong one at 703.241 nm, 0.012 nm steps.
        {"neon near 703 nm, Gaussians, constant background",
         std::make_shared<NeonSample>(),
         {500, "100", "700", "706"},
         {703.2413, 702.405},
         "Option2",
         "Option2",
         0.002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Refined r = scan_and_refine(c.sample, 1, c.scan, c.lines, c.shape, c.fondo);
        ASSERT_EQ(r.lines.size(), c.lines.size());
        for (const Line& line : r.lines) {
            EXPECT_NEAR(line.refined_nm, line.truth_nm, c.tolerance_nm);
            std::printf("[ figure ] %s: %.4f nm refined at %.5f nm (off by %+.5f nm)\n", c.what,
                        line.truth_nm, line.refined_nm, line.refined_nm - line.truth_nm);
        }
    }
}

// The same refinement against scipy: scipy.optimize.curve_fit(method="lm") with the linear
// background term, on the scan with seed 1 as Lumo saves it (tests/data/ruby_690_700_seed1.ASC:
// the test checks that the scan gives these very bytes), its energies as 32-bit floats by the
// scan's rule, starting from the lines' ambient wavelengths, heights 7 and 3.5 and half widths
// 0.25 nm.
TEST(LumoEneTruth, TheRubyRefinementWithItsBackgroundAgreesWithCurveFit) {
    const auto ruby = lorentzian_ruby();
    std::vector<float> spectrum;
    scan_and_refine(ruby, 1, {500, "100", "690", "700"}, {kRubyR1Nm, kRubyR2Nm}, "Option1",
                    "Option3", &spectrum);
    Workspace ws;
    ws.Num_Puntos = 500;
    ws.Lon1 = 690;
    ws.Lon2 = 700;
    for (int i = 1; i <= 500; ++i) ws.Espectro(i) = spectrum[static_cast<std::size_t>(i - 1)];
    const std::string kept = test::data("ruby_690_700_seed1.ASC");
    if (std::getenv("LUMO_WRITE_RUBY_FIXTURE")) write_file_replacing(kept, spectrum_file_bytes(ws));
    ASSERT_EQ(spectrum_file_bytes(ws), read_file(kept));

    // The saved scan in the energy window, the two lines in its table.
    store_spectrum_read(ws, parse_spectrum_file(read_file(kept)));
    fill_energies(ws);
    ws.Ene_Inf = 1239.8 / 700;
    ws.Ene_Sup = 1239.8 / 690;
    ws.Tipo_Pico = kLorentziana;
    ws.Indice_Pico = 1;
    for (const auto& [nm, height] : {std::pair{kRubyR1Nm, 7.0}, std::pair{kRubyR2Nm, 3.5}}) {
        ws.Pico_Energia = 1239.8 / nm;
        ws.Pico_Altura = height;
        ws.Pico_Anchura = static_cast<float>(1239.8 * 0.25 / (nm * nm));
        Acumular_Pico(ws);
    }
    const RefineResult g =
        refine_peaks(*refinement_setup(ws, energy_peak_window(ws), Background::Linear).request);
    ASSERT_TRUE(g.converged);
    // E0, A, w of R1 and R2, then a and b of a + b E.
    const double p[8] = {1.785812197672, 7.000249432753, .0006430129965, 1.789394691819,
                         3.500921573821, .0006461693067, .5333008696388, -.1887487449303};
    const double sigma[8] = {6.159991e-8, 6.692186e-4, 9.565825e-8, 1.23936e-7,
                             6.693355e-4, 1.998573e-7, .02483825,   .01394076};
    const double chi2_red = 4.353969e-6;
    ASSERT_EQ(g.sigma.size(), 8u);
    const double got[8] = {
        g.peaks[0].energia,     g.peaks[0].altura,     std::fabs(g.peaks[0].anchura),
        g.peaks[1].energia,     g.peaks[1].altura,     std::fabs(g.peaks[1].anchura),
        g.background_values[0], g.background_values[1]};
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(got[j], p[j], 1e-6 * std::fabs(p[j])) << "parameter " << j;
        EXPECT_NEAR(g.sigma[static_cast<std::size_t>(j)], sigma[j], 1e-6 * sigma[j])
            << "error " << j;
    }
    EXPECT_NEAR(g.chi2_red, chi2_red, 1e-6 * chi2_red);
}

// Ruby at 0 GPa over 690-700 nm, where its background (0.15 + 0.05 exp(-((λ - 705) / 40)^2))
// bends by less than 1e-3 from a straight line, scanned 20 times with different noise seeds
// and refined with "Fondo lineal": the reduced chi-square is the noise's variance (the
// sample's 1 % of its background, squared and averaged over the points) within a factor 1.5,
// and the reported error of R1's centre is its scatter over the seeds within a factor 2.
TEST(LumoEneTruth, ReportedErrorsAreTheNoiseOfTwentyScans) {
    const auto ruby = lorentzian_ruby();
    const Scan scan{500, "100", "690", "700"};
    double variance = 0;
    for (int i = 0; i < scan.points; ++i) {
        const double noise = 0.01 * ruby->background(690 + i * 10.0 / scan.points);
        variance += noise * noise / scan.points;
    }
    std::vector<double> r1, sigma;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Refined r =
            scan_and_refine(ruby, seed, scan, {kRubyR1Nm, kRubyR2Nm}, "Option1", "Option3");
        ASSERT_EQ(r.lines.size(), 2u);
        ASSERT_EQ(r.result.sigma.size(), 8u);
        const double ratio = r.result.chi2_red / variance;
        EXPECT_GT(ratio, 1 / 1.5);
        EXPECT_LT(ratio, 1.5);
        std::printf("[ figure ] seed %2u: chi2_red / noise variance %.4f, R1 %.5f nm\n", seed,
                    ratio, r.lines[0].refined_nm);
        r1.push_back(1239.8 / r.lines[0].refined_nm);
        sigma.push_back(r.lines[0].sigma_e0);
    }
    const double n = static_cast<double>(r1.size());
    const double mean = std::accumulate(r1.begin(), r1.end(), 0.0) / n;
    double scatter = 0;
    for (double e : r1) scatter += (e - mean) * (e - mean) / (n - 1);
    scatter = std::sqrt(scatter);
    const double reported = std::accumulate(sigma.begin(), sigma.end(), 0.0) / n;
    std::printf(
        "[ figure ] R1 centre: scatter %.3g eV over 20 seeds, mean reported error %.3g eV, "
        "ratio %.3f; noise variance %.4g\n",
        scatter, reported, scatter / reported, variance);
    EXPECT_GT(scatter / reported, 0.5);
    EXPECT_LT(scatter / reported, 2.0);
    EXPECT_NEAR(1239.8 / mean, kRubyR1Nm, 0.005);
}

}  // namespace
}  // namespace lumo
