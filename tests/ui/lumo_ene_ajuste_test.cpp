// The peak fits in the energy window: "Forma de pico", the marking buttons, drawing,
// accumulating, subtracting, saving, and the least-squares refinement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "energy/energy_scale.h"
#include "energy/peak_fit.h"
#include "energy/peak_fixtures.h"
#include "energy/peak_model.h"
#include "energy/refine.h"
#include "files/file_io.h"
#include "operations/asc_workspace.h"
#include "support/display.h"
#include "support/main_window.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "ui/EscaEner.h"
#include "ui/Lumo_ene.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using test::dots;
using test::MainWindow;

// The AVISO of "Parámetros" for peak k, naming the buttons as they read.
std::string marcar(int k) {
    const std::string n = " " + std::to_string(k);
    return "Marcar con el puntero en el máximo y pulsar el botón \"Energía(" + n +
           ")\"; marcar con el puntero en la altura mitad y pulsar el botón \"Anchura(" + n +
           ")\".";
}

using test::data;

// The energy window open on a spectrum file.
class EnergyPeaks : public testing::Test {
  protected:
    void open(const std::string& file = "peaks_lorentz.ASC") {
        const SpectrumFileRead read = parse_spectrum_file(read_file(data(file)));
        store_spectrum_read(w.ws, read);
        w.ws.Lon1 = *read.lon1;
        w.ws.Lon2 = *read.lon2;
        ene = std::make_unique<Lumo_ene>(w.ws, w.fake.platform);
        ene->load();
    }
    void shape(const char* option) {
        w.prompter().expect_form("Formapic", [option](Form& f) {
            EXPECT_EQ(f.caption, "Forma del pico");
            EXPECT_FALSE(f.control("Option1").value);
            EXPECT_FALSE(f.control("Option2").value);
            f.click(option);
            f.click("Command1");
        });
        ene->choose_menu("Ajuste_Forma");
        w.prompter().verify();
    }
    void parametros() {
        w.prompter().expect_message("AVISO", marcar(static_cast<int>(w.ws.Indice_Pico)));
        ene->choose_menu("Ajuste_Parametros");
        w.prompter().verify();
    }
    // The user clicks the plot at energy e and intensity a (typed into the read-out boxes,
    // which they may do too) and presses a marking button.
    void mark(const char* button, double e, double a = 0) {
        ene->type("EnePuntX", " " + std::to_string(e));
        ene->type("EnePuntY", " " + std::to_string(a));
        EXPECT_TRUE(ene->click(button)) << button;
    }
    void mark_peak(const Peak& p) {
        parametros();
        mark("Bot_Alto", p.energia, p.altura);
        mark("Bot_Ancho", p.energia + p.anchura);
        ene->choose_menu("Acumula_Pico");
    }
    // "Refinar picos (mínimos cuadrados)" as far as its background dialog, which is answered
    // with `option` and "Aceptar".
    void expect_background(const char* option) {
        w.prompter().expect_form("Fondopic", [option](Form& f) {
            f.click(option);
            f.click("Command1");
        });
    }
    Surface& canvas() { return ene->Graf_Energia(); }
    std::string temp(const std::string& name) { return temp_.at(name); }

    test::TempFolder temp_;
    MainWindow w;
    std::unique_ptr<Lumo_ene> ene;
};

TEST_F(EnergyPeaks, MarkingAPeakComputesItsCurve) {
    open();
    shape("Option1");
    EXPECT_EQ(w.ws.Tipo_Pico, 1);
    EXPECT_EQ(w.ws.Indice_Pico, 1);
    EXPECT_EQ(w.ws.Resto_Espectro(250), w.ws.Espectro(250));
    parametros();
    EXPECT_EQ(ene->control("Bot_Alto").caption, "Energía( 1)");
    EXPECT_EQ(ene->control("Bot_Ancho").caption, "Anchura( 1)");
    EXPECT_TRUE(ene->control("Bot_Alto").visible);
    // "Anchura" first keeps the buttons and computes nothing.
    mark("Bot_Ancho", 2.03);
    EXPECT_TRUE(ene->control("Bot_Ancho").visible);
    EXPECT_EQ(w.ws.Pico_Calculado(250), 0);
    // "Energía" then "Anchura": the width from the new maximum.
    mark("Bot_Alto", 2, 6);
    EXPECT_TRUE(ene->control("Bot_Alto").visible);
    mark("Bot_Ancho", 1.97);
    EXPECT_FALSE(ene->control("Bot_Alto").visible);
    EXPECT_FALSE(ene->control("Bot_Ancho").visible);
    EXPECT_FLOAT_EQ(w.ws.Pico_Anchura, .03f);
    const double e = w.ws.Energia(250);
    EXPECT_FLOAT_EQ(w.ws.Pico_Calculado(250), static_cast<float>(peak_value(1, 1, e, 2, 6, .03f)));

    ene->choose_menu("Ener_Dibujar_Pico");
    const auto d = dots(canvas());
    ASSERT_EQ(d.size(), 1000u);
    EXPECT_EQ(d.back().color, palette(kColourPeak));
    EXPECT_EQ(d.back().width, 2);
    EXPECT_DOUBLE_EQ(d[500 + 249].y, 50 * static_cast<double>(w.ws.Pico_Calculado(250)));
    EXPECT_EQ(canvas().foreground(), palette(0));

    ene->choose_menu("Acumula_Pico");
    EXPECT_EQ(w.ws.Indice_Pico, 2);
    EXPECT_EQ(w.ws.Picos_Energia(1), 2);
    EXPECT_EQ(w.ws.Picos_Altura(1), 6);
    parametros();
    EXPECT_EQ(ene->control("Bot_Alto").caption, "Energía( 2)");
}

TEST_F(EnergyPeaks, TheTableHoldsTwentyPeaks) {
    open();
    // Before any "Forma de pico" the first peak goes to slot 1.
    ene->choose_menu("Acumula_Pico");
    EXPECT_EQ(w.ws.Indice_Pico, 2);
    shape("Option2");
    for (int k = 1; k <= 20; ++k) ene->choose_menu("Acumula_Pico");
    w.prompter().expect_message(
        "AVISO",
        "La tabla de picos acumulados está llena (20 picos): este pico no se ha acumulado.");
    ene->choose_menu("Acumula_Pico");
    w.prompter().verify();
    EXPECT_EQ(w.ws.Indice_Pico, 21);
}

TEST_F(EnergyPeaks, SubtractingTheAccumulatedSumTakesOffEveryPeak) {
    open();
    shape("Option1");
    mark_peak(test::kTruth[0]);
    mark_peak(test::kTruth[1]);
    ene->choose_menu("Dibuja_Picos_Acumul");
    const double e = w.ws.Energia(300);
    const float sum =
        static_cast<float>(peak_value(1, 1, e, 2, 6, .03f) + peak_value(1, 1, e, 2.15, 3.5, .05f));
    EXPECT_FLOAT_EQ(w.ws.Pico_Calculado(300), sum);
    EXPECT_EQ(dots(canvas()).back().color, palette(kColourSum));
    const auto before = dots(canvas()).size();
    ene->choose_menu("Ener_Sustraer");
    EXPECT_DOUBLE_EQ(w.ws.Resto_Espectro(300), w.ws.Espectro(300) - static_cast<double>(sum));
    const auto d = dots(canvas());
    ASSERT_EQ(d.size(), before + 500);
    EXPECT_EQ(d.back().color, palette(0));
    // The noise is what remains: within +-.05 of 0.
    EXPECT_LT(std::fabs(w.ws.Resto_Espectro(300)), .051);

    const double rest = w.ws.Resto_Espectro(300);
    // Equal limits are refused by the scale dialog: the scale stays, and so does the result.
    w.prompter().expect_form("EscaEner", [](Form& f) {
        f.type("Text1", "2");
        f.type("Text2", "2");
        f.click("Command2");
        EXPECT_FALSE(f.is_closed());
        f.click("Command1");
    });
    w.prompter().expect_message("AVISO", kLimitesIguales);
    ene->choose_menu("Cambiar_Escala");
    w.prompter().verify();
    EXPECT_NE(w.ws.Ene_Inf, w.ws.Ene_Sup);
    EXPECT_EQ(w.ws.Resto_Espectro(300), rest);
}

TEST_F(EnergyPeaks, SavesTheTable) {
    open();
    shape("Option1");
    w.prompter().expect_file(temp("vacio.ASC"));
    ene->choose_menu("Salvar_Param_Picos");
    EXPECT_EQ(read_file(temp("vacio.ASC")), "");
    mark_peak({2, 2, .01});
    mark_peak({2.15, 3.5, .05});
    w.prompter().expect_file(temp("picos.ASC"));
    ene->choose_menu("Salvar_Param_Picos");
    EXPECT_EQ(read_file(temp("picos.ASC")), "2,2,.01\r\n2.15,3.5,.05\r\n");
    EXPECT_EQ(w.ws.Fichero_Datos, temp("picos.ASC"));
    const auto& r = w.prompter().file_requests().back();
    EXPECT_TRUE(r.save);
    EXPECT_TRUE(r.overwrite_prompt);
    EXPECT_EQ(r.title, "Seleccionar directorio y escribir el nombre del fichero");
    EXPECT_EQ(ene->pointer, MousePointer::Default);
    // A file that cannot be written is reported; a cancelled dialog does nothing.
    w.prompter()
        .expect_file(temp("no/existe.ASC"))
        .expect_message("MENSAJE DE ERROR", "Error  76: No se ha encontrado la ruta de acceso");
    ene->choose_menu("Salvar_Param_Picos");
    w.prompter().expect_file(std::nullopt);
    ene->choose_menu("Salvar_Param_Picos");
    EXPECT_EQ(ene->pointer, MousePointer::Default);
}

TEST_F(EnergyPeaks, RefiningAsksBeforeReplacingTheTable) {
    open("peaks_gauss.ASC");
    shape("Option2");
    mark_peak(test::kStart[0]);
    mark_peak(test::kStart[1]);
    ene->choose_menu("Dibuja_Picos_Acumul");
    const auto before = dots(canvas()).size();
    const PointArray curve = w.ws.Pico_Calculado;
    const RefineResult expected =
        refine_peaks(*refinement_setup(w.ws, energy_peak_window(w.ws)).request);
    ASSERT_TRUE(expected.converged);
    const std::string report = refinement_report(expected, 1239.8);
    EXPECT_EQ(
        report.rfind("¿Sustituir los picos acumulados por los refinados?"),
        report.size() - std::string("¿Sustituir los picos acumulados por los refinados?").size());
    // σ to two significant digits and the value to the same place; no number split.
    const std::string pm = "\u00A0±\u00A0";
    EXPECT_EQ(report.find("Pico 1:  E0 = 2.000018" + pm + "0.000037 eV   (λ = 619.894" + pm +
                          "0.011 nm)\n      A = 5.9993" + pm + "0.0091   w = 0.029959" + pm +
                          "0.000052 eV\nPico 2:  E0 = 2.150100" + pm +
                          "0.000088 eV   (λ = " + "576.624" + pm + "0.024 nm)\n"),
              0u)
        << report;

    // No: nothing changes but the refined sum drawn in light green.
    expect_background("Option1");
    w.prompter().expect_message("RESULTADO", report, Answer::No);
    ene->choose_menu("Ajuste_Refinar");
    w.prompter().verify();
    EXPECT_EQ(w.ws.Picos_Energia(1), test::kStart[0].energia);
    EXPECT_EQ(w.ws.Pico_Calculado, curve);
    const auto d = dots(canvas());
    ASSERT_EQ(d.size(), before + 500);
    EXPECT_EQ(d.back().color, palette(kColourRefined));

    // Yes: the table takes the refined peaks, and "Salvar parámetros" writes them.
    expect_background("Option1");
    w.prompter().expect_message("RESULTADO", report, Answer::Yes);
    ene->choose_menu("Ajuste_Refinar");
    EXPECT_NEAR(w.ws.Picos_Energia(1), 2.000017881, 1e-8);
    EXPECT_NEAR(w.ws.Picos_Altura(2), 3.506203242, 1e-5);
    EXPECT_NE(w.ws.Pico_Calculado, curve);
    w.prompter().expect_file(temp("refinados.ASC"));
    ene->choose_menu("Salvar_Param_Picos");
    const auto peaks = refined_table(expected);
    RecordWriter out;
    for (const Peak& p : peaks)
        out.number(p.energia).number(p.altura).number(static_cast<float>(p.anchura)).end_record();
    EXPECT_EQ(read_file(temp("refinados.ASC")), out.bytes());
}

TEST_F(EnergyPeaks, TheBackgroundDialogKeepsTheLastChoiceAndCancelRefinesNothing) {
    open("peaks_gauss.ASC");
    shape("Option2");
    mark_peak(test::kStart[0]);
    mark_peak(test::kStart[1]);
    const auto items = canvas().items().size();
    const auto spectrum_dots = dots(canvas()).size();
    // Cancelar: nothing is refined, drawn or asked.
    w.prompter().expect_form("Fondopic", [](Form& f) {
        EXPECT_EQ(f.caption, "Fondo del ajuste");
        const char* const names[] = {"Sin fondo", "Fondo constante", "Fondo lineal",
                                     "Fondo exponencial"};
        for (int k = 0; k < 4; ++k) {
            const Control& o = f.control("Option" + std::to_string(k + 1));
            EXPECT_EQ(o.caption, names[k]);
            EXPECT_EQ(o.value, k == 0) << names[k];  // "Sin fondo" the first time
        }
        f.click("Option3");
        f.click("Command2");
    });
    ene->choose_menu("Ajuste_Refinar");
    w.prompter().verify();
    EXPECT_EQ(canvas().items().size(), items);
    EXPECT_EQ(w.ws.Picos_Energia(1), test::kStart[0].energia);

    // "Fondo lineal" accepted: the refined curve drawn includes the background, and the next
    // refinement offers the same choice.
    const RefineResult expected =
        refine_peaks(*refinement_setup(w.ws, energy_peak_window(w.ws), Background::Linear).request);
    ASSERT_TRUE(expected.converged);
    ASSERT_EQ(expected.background_values.size(), 2u);
    expect_background("Option3");
    w.prompter().expect_message("RESULTADO", refinement_report(expected, 1239.8), Answer::No);
    ene->choose_menu("Ajuste_Refinar");
    w.prompter().verify();
    const auto d = dots(canvas());
    ASSERT_EQ(d.size(), spectrum_dots + 500);
    // Point 1 lies far from both peaks: its dot is the background alone.
    const double e1 = w.ws.Energia(1);
    const double b1 = expected.background_values[0] + expected.background_values[1] * e1;
    EXPECT_NEAR(d[spectrum_dots].y, 50 * b1, 1e-3);
    w.prompter().expect_form("Fondopic", [](Form& f) {
        EXPECT_TRUE(f.control("Option3").value);
        EXPECT_FALSE(f.control("Option1").value);
        f.click("Command2");
    });
    ene->choose_menu("Ajuste_Refinar");
    w.prompter().verify();

    // Closed and opened again, the energy window still offers the background chosen last.
    ene->choose_menu("Lumo_Ener_Cerrar");
    ene = std::make_unique<Lumo_ene>(w.ws, w.fake.platform);
    ene->load();
    w.prompter().expect_form("Fondopic", [](Form& f) {
        EXPECT_TRUE(f.control("Option3").value);
        f.click("Command2");
    });
    ene->choose_menu("Ajuste_Refinar");
    w.prompter().verify();
}

TEST_F(EnergyPeaks, RefiningThatCannotBeDoneOnlyWarns) {
    open();
    w.prompter().expect_message(
        "AVISO",
        "No hay picos acumulados que refinar: marcar los picos y pulsar \"Acumular pico\".");
    const auto items = canvas().items().size();
    ene->choose_menu("Ajuste_Refinar");
    EXPECT_EQ(canvas().items().size(), items);

    // A fit that does not converge changes nothing either: a second peak so narrow that it
    // touches no point keeps the fit wandering past its 200 iterations.
    shape("Option1");
    for (const Peak& p : {test::kStart[0], Peak{2.14, 3, 1e-44}}) {
        w.ws.Pico_Energia = p.energia;
        w.ws.Pico_Altura = p.altura;
        w.ws.Pico_Anchura = static_cast<float>(p.anchura);
        ene->choose_menu("Acumula_Pico");
    }
    expect_background("Option1");
    w.prompter().expect_message("AVISO", no_convergence_text());
    ene->choose_menu("Ajuste_Refinar");
    w.prompter().verify();
    EXPECT_EQ(canvas().items().size(), items);
    EXPECT_EQ(w.ws.Picos_Energia(1), test::kStart[0].energia);
}

}  // namespace
}  // namespace lumo
