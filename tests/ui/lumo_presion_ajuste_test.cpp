// The one-click pressure, as the user reads it: a ruby scanned in the cell, "Ajustar R1 y R2"
// in the pressure window, and the pressure it shows against the pressure the simulated cell
// was set to, on each scale; its σ against the scatter of ten scans; the same R1 as the
// energy window's refinement of the same scan; the neon offset taken from an ambient ruby with
// the neon line; and a hot ruby read as Datchi et al. correct it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "calibration/calibration_file.h"
#include "calibration_window.h"
#include "energy/peak_model.h"
#include "energy/peak_window.h"
#include "energy/refine.h"
#include "energy_marks.h"
#include "files/number_text.h"
#include "support/display.h"
#include "support/temp_folder.h"
#include "ui/Calcpres.h"
#include "ui/Lumo_ene.h"
#include "ui/peak_refinement.h"

namespace lumo {
namespace {

using test::CalibrationWindow;

// A 10 nm scan of 500 points holding the doublet of a ruby whose R1 is at `r1` nm.
void scan_ruby(CalibrationWindow& w, double r1, int points = 500) {
    const double lon1 = std::floor(r1) - 6;
    w.scan(points, "100", number_text(lon1).substr(1), number_text(lon1 + 10).substr(1));
}

// The numbers of "P = 173.0012 ± 0.0031 kbar = ..." in Lab_Ajuste.
struct Shown {
    double kbar = 0, sigma = 0;
};
Shown shown_pressure(Calcpres& c) {
    const std::string& t = c.control("Lab_Ajuste").caption;
    const std::size_t p = t.find("P = ");
    EXPECT_NE(p, std::string::npos) << t;
    if (p == std::string::npos) return {};
    const std::size_t pm = t.find("±", p);
    return {text_value(t.substr(p + 4)), text_value(t.substr(pm + 2))};
}

Calcpres& spectrometer_window(CalibrationWindow& w) {
    if (!w.lumo.calcpres()) {
        EXPECT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    }
    return *w.lumo.calcpres();
}

// On each scale, the simulated ruby moves by that scale: scanned outside the cell, fitted,
// "Tomar λ0"; then in the cell at each pressure, fitted: within 0.05 GPa of the truth.
TEST(LumoPresionAjuste, OneClickGivesTheCellPressureOnEachScale) {
    struct Case {
        const char* menu;
        RubyScale scale;
    };
    const Case cases[] = {{"Escala_Mao", RubyScale::Mao1986},
                          {"Escala_Dewaele", RubyScale::Dewaele2008},
                          {"Escala_Ruby2020", RubyScale::Ruby2020}};
    for (const Case& k : cases) {
        SCOPED_TRACE(scale_name(k.scale));
        test::TempFolder tmp;
        CalibrationWindow w(tmp.path(), std::make_shared<RubySample>(0, k.scale));
        scan_ruby(w, kRubyR1Nm);
        Calcpres& c = spectrometer_window(w);
        ASSERT_TRUE(c.choose_menu(k.menu));
        ASSERT_TRUE(c.click("Bot_Ajustar"));
        ASSERT_TRUE(c.click("Bot_Lambda0"));
        EXPECT_NEAR(text_value(c.control("Text_Lambda0").text), kRubyR1Nm, 0.001);
        for (double gpa : {0.0, 5.0, 17.3, 30.0, 60.0}) {
            SCOPED_TRACE(gpa);
            auto ruby = std::make_shared<RubySample>(gpa, k.scale);
            w.holder->put(ruby);
            scan_ruby(w, ruby->r1_nm());
            ASSERT_TRUE(c.click("Bot_Ajustar"));
            const double box = text_value(c.control("Text_Presion").text) / 10;
            const Shown s = shown_pressure(c);
            std::printf("[ figure ] %s %5.1f GPa: R1 %s nm, reads %.4f GPa (%+.4f), σ %.4f GPa\n",
                        scale_name(k.scale), gpa, c.control("Text_Rubi").text.c_str(), box,
                        box - gpa, s.sigma / 10);
            EXPECT_NEAR(box, gpa, 0.05);
            EXPECT_NEAR(s.kbar / 10, box, 1e-3);
            EXPECT_GT(s.sigma, 0);
            // The fit is drawn over the spectrum, in light green.
            std::size_t green = 0;
            for (const auto& d : test::dots(w.lumo.Graf_Espectro()))
                green += d.color == palette(10);
            EXPECT_GT(green, 100u);
        }
    }
}

// Ten scans of the same cell (17.3 GPa, Mao), each with its own noise: the σ shown is the
// scatter of the pressures within a factor 2, and every pressure within 0.05 GPa.
TEST(LumoPresionAjuste, SigmaIsTheScatterOfTenScans) {
    std::vector<double> p, sigma;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        test::TempFolder tmp;
        auto ruby = std::make_shared<RubySample>(17.3);
        CalibrationWindow w(tmp.path(), ruby, seed);
        scan_ruby(w, ruby->r1_nm());
        Calcpres& c = spectrometer_window(w);
        ASSERT_TRUE(c.choose_menu("Escala_Mao"));
        c.type("Text_Lambda0", "694.25");
        ASSERT_TRUE(c.lose_focus("Text_Lambda0"));
        ASSERT_TRUE(c.click("Bot_Ajustar"));
        const Shown s = shown_pressure(c);
        EXPECT_NEAR(s.kbar / 10, 17.3, 0.05);
        p.push_back(s.kbar);
        sigma.push_back(s.sigma);
    }
    const double n = static_cast<double>(p.size());
    const double mean = std::accumulate(p.begin(), p.end(), 0.0) / n;
    double scatter = 0;
    for (double v : p) scatter += (v - mean) * (v - mean) / (n - 1);
    scatter = std::sqrt(scatter);
    const double shown = std::accumulate(sigma.begin(), sigma.end(), 0.0) / n;
    std::printf(
        "[ figure ] 17.3 GPa over 10 seeds: mean %.5f kbar, scatter %.3g kbar, σ shown "
        "%.3g kbar, ratio %.2f\n",
        mean, scatter, shown, scatter / shown);
    EXPECT_GT(scatter / shown, 0.5);
    EXPECT_LT(scatter / shown, 2.0);
}

// The same scan refined in the energy window (pseudo-Voigt, "Fondo lineal", R1 and R2 marked
// by clicks) and fitted by "Ajustar R1 y R2": the same R1 within 0.0005 nm.
TEST(LumoPresionAjuste, SameR1AsTheEnergyWindowsRefinement) {
    test::TempFolder tmp;
    CalibrationWindow w(tmp.path(), std::make_shared<RubySample>(0));
    scan_ruby(w, kRubyR1Nm);
    Calcpres& c = spectrometer_window(w);
    ASSERT_TRUE(c.click("Bot_Ajustar"));
    const double fitted = text_value(c.control("Text_Rubi").text);

    double refined = 0;
    auto& prompter = w.prompter();
    prompter.expect_form("Lumo_ene", [&](Form& f) {
        auto& ene = dynamic_cast<Lumo_ene&>(f);
        prompter.expect_form("Formapic", [](Form& d) {
            d.click("Option3");
            d.click("Command1");
        });
        ene.choose_menu("Ajuste_Forma");
        EXPECT_EQ(w.ws.Tipo_Pico, kPseudoVoigt);
        for (double nm : {kRubyR1Nm, kRubyR2Nm}) {
            prompter.expect_message("AVISO", marking_instruction(w.ws.Indice_Pico));
            ene.choose_menu("Ajuste_Parametros");
            test::mark_line(ene, w.ws, nm);
            ene.choose_menu("Acumula_Pico");
        }
        const RefineResult r = refine_peaks(
            *refinement_setup(w.ws, energy_peak_window(w.ws), Background::Linear).request);
        ASSERT_TRUE(r.converged);
        prompter.expect_form("Fondopic", [](Form& d) {
            d.click("Option3");
            d.click("Command1");
        });
        prompter.expect_message("RESULTADO", refinement_report(r, 1239.8), Answer::Yes);
        ene.choose_menu("Ajuste_Refinar");
        refined = 1239.8 / w.ws.Picos_Energia(1);
        std::printf("[ figure ] R1: fitted %.5f nm, refined %.5f nm, η %.3f (truth %.3f)\n", fitted,
                    refined, w.ws.Picos_Eta(1), RubySample(0).eta());
        EXPECT_NEAR(w.ws.Picos_Eta(1), RubySample(0).eta(), 0.05);
        ene.choose_menu("Lumo_Ener_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Espec_Energia"));
    prompter.verify();
    EXPECT_NEAR(fitted, refined, 0.0005);
    EXPECT_NEAR(fitted, kRubyR1Nm, 0.002);
}

// "Con referencia de neon", both lines marked roughly by hand, which opens the pressure window
// (the fit then puts them right).
void neon_reference(CalibrationWindow& w) {
    w.prompter().expect_message(
        "AVISO",
        "Marcar, usando los botones que aparecen en la pantalla, las longitudes de onda del neon "
        "y del pico del rubí");
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Neon"));
    for (const char* b : {"Bot_Rubi", "Bot_Neon"}) {
        ASSERT_TRUE(w.lumo.mouse_down("Graf_Espectro", MouseEvent{1, 0, 250, 250}));
        ASSERT_TRUE(w.lumo.click(b));
    }
}

// Against the neon line: the laboratory's 8.84 nm puts the ambient ruby at -0.4 GPa; the offset
// taken from that scan ("Tomar desplazamiento del neón") reads it 0 within 0.02 GPa, is kept in
// the configuration, and reads a cell at 5 GPa (the laboratory's line, 0.0365 nm per kbar).
TEST(LumoPresionAjuste, NeonOffsetTakenFromAnAmbientRubyReadsZero) {
    test::TempFolder tmp;
    CalibrationWindow w(tmp.path(), std::make_shared<RubyNeonSample>(0, RubyScale::Laboratorio));
    w.scan(1000, "200", "688", "708");
    neon_reference(w);
    Calcpres* c = w.lumo.calcpres();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->click("Bot_Ajustar"));
    EXPECT_NEAR(text_value(c->control("Text_Neon").text), 703.2413, 0.003);
    EXPECT_NEAR(text_value(c->control("Text_Rubi").text), kRubyR1Nm, 0.003);
    const double before = text_value(c->control("Text_Presion").text) / 10;
    std::printf("[ figure ] ambient ruby against neon with 8.84 nm: %.4f GPa\n", before);
    EXPECT_NEAR(before, -0.41, 0.05);

    const double offset = std::round((w.ws.Lambda_Neon - w.ws.Lambda_Rubi) * 1e4) / 1e4;
    w.prompter().expect_message("AVISO",
                                "Desplazamiento del neón: " + plain_text(offset, 4) +
                                    " nm (hasta ahora 8.84 nm). El rubí debe estar a presión "
                                    "ambiente. ¿Tomarlo y guardarlo en la configuración?",
                                Answer::Yes);
    ASSERT_TRUE(c->click("Bot_Desplazamiento"));
    const double after = text_value(c->control("Text_Presion").text) / 10;
    std::printf("[ figure ] offset taken %.4f nm: ambient ruby reads %.4f GPa\n", offset, after);
    EXPECT_NEAR(after, 0, 0.02);
    const auto kept = Leer_Calibracion(calibration_file_path(tmp.at("lumo.ini")));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->desplazamiento_neon, offset);

    w.holder->put(std::make_shared<RubyNeonSample>(5, RubyScale::Laboratorio));
    w.scan(1000, "200", "688", "708");
    ASSERT_TRUE(c->click("Bot_Ajustar"));
    EXPECT_NEAR(text_value(c->control("Text_Presion").text) / 10, 5, 0.05);

    // Another run starts with the offset taken.
    CalibrationWindow again(tmp.path(), std::make_shared<RubyNeonSample>(0));
    again.scan(1000, "200", "688", "708");
    neon_reference(again);
    ASSERT_TRUE(again.lumo.calcpres()->click("Bot_Ajustar"));
    EXPECT_NEAR(text_value(again.lumo.calcpres()->control("Text_Presion").text) / 10, 0, 0.02);
}

// A ruby at 600 K whose line stands where 60 GPa and the shift of Datchi et al. (2007, eq. 2)
// put it, 694.25 (1 + 7.665 60 / 1904)^(1 / 7.665) + 2.23578 = 716.35667 nm: typed with
// λ0 694.25 nm and 600 K, the window reads 600 kbar.
TEST(LumoPresionAjuste, HotRubyReadsAsDatchiCorrectIt) {
    test::TempFolder tmp;
    CalibrationWindow w(tmp.path(), std::make_shared<RubySample>(0));
    Calcpres& c = spectrometer_window(w);
    ASSERT_TRUE(c.choose_menu("Escala_Mao"));
    c.type("Text_Lambda0", "694.25");
    ASSERT_TRUE(c.lose_focus("Text_Lambda0"));
    c.type("Text_Temperatura", "600");
    ASSERT_TRUE(c.lose_focus("Text_Temperatura"));
    const double line = 694.25 * std::pow(1 + 7.665 * 60 / 1904.0, 1 / 7.665) + 2.23577534464;
    c.type("Text_Rubi", number_text(line));
    ASSERT_TRUE(c.get_focus("Text_Presion"));
    EXPECT_NEAR(text_value(c.control("Text_Presion").text), 600, 1e-3);
    EXPECT_EQ(c.control("Lab_Escala").caption, "Mao et al. 1986; λ0 = 694.25 nm; T = 600 K");
}

TEST(LumoPresionAjuste, RefusalsSayWhy) {
    test::TempFolder tmp;
    CalibrationWindow w(tmp.path(), std::make_shared<NeonSample>());
    Calcpres& c = spectrometer_window(w);
    w.prompter().expect_message("AVISO",
                                "No hay ningún espectro del rubí en pantalla que ajustar.");
    ASSERT_TRUE(c.click("Bot_Ajustar"));
    // A scan with one line only.
    w.scan(500, "100", "638", "642");
    w.prompter().expect_message(
        "AVISO",
        "Se encuentra la línea más fuerte en 640.22 nm, pero no su compañera R2 entre 1.2 y 1.7 "
        "nm más corta: el barrido debe abarcar las dos líneas del rubí.");
    ASSERT_TRUE(c.click("Bot_Ajustar"));
    // The offset asks for the neon reference.
    w.prompter().expect_message(
        "AVISO",
        "El desplazamiento del neón se toma de un rubí a presión ambiente con la línea del neón "
        "en el mismo barrido: elegir \"Con referencia de neon\" y marcar (o ajustar) las dos "
        "líneas.");
    ASSERT_TRUE(c.click("Bot_Desplazamiento"));
}

}  // namespace
}  // namespace lumo
