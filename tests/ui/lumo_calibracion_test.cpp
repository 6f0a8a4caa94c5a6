// The wavelength calibration as the user makes it: a scan of the simulated neon lamp through a
// monochromator whose drive is off (0.35 nm + 1.0004 x the reading), "Calibración" >
// "Calibrar con lámpara de neón", the window Calneon with its table and residual plot,
// "Aplicar a los barridos siguientes"; then the ruby and the lamp scanned again, and their
// lines where the tables put them. The calibration is kept beside the configuration file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "calibration/calibration_file.h"
#include "calibration/neon_lines.h"
#include "calibration/scan_range.h"
#include "calibration_window.h"
#include "files/number_text.h"
#include "support/display.h"
#include "support/temp_folder.h"
#include "ui/Calcpres.h"
#include "ui/Calneon.h"

namespace lumo {
namespace {

using test::CalibrationWindow;

const DriveError kDrive{0.35, 1.0004};
const std::string kFecha = "14/05/2024";  // the fixed clock's date

// "Calibrar con lámpara de neón": the window's table read back as (read, tabulated) pairs,
// and `act` run in the window before it closes.
struct Table {
    std::vector<std::pair<double, double>> lines;
    bool offered_quadratic = false;
    std::size_t residual_dots = 0;
};

Table calibrate(CalibrationWindow& w, const std::function<void(Calneon&)>& act) {
    Table t;
    w.prompter().expect_form("Calneon", [&](Form& f) {
        auto& c = dynamic_cast<Calneon&>(f);
        const auto& rows = c.control("lstLineas").items;
        EXPECT_GE(rows.size(), 2u);
        for (std::size_t k = 1; k < rows.size(); ++k) {
            // "    1     585.6235       585.2488        .0001"
            const std::string& r = rows[k];
            const double read = text_value(r.substr(6, 13));
            const double truth = text_value(r.substr(19, 15));
            t.lines.emplace_back(read, truth);
        }
        t.offered_quadratic = c.control("Check_Cuadratico").visible;
        t.residual_dots = test::dots(c.Graf_Residuos()).size();
        act(c);
        if (!c.is_closed()) c.click("Command1");
    });
    EXPECT_TRUE(w.lumo.choose_menu("Calib_Neon"));
    w.prompter().verify();
    return t;
}

TEST(LumoCalibracion, NeonLampCalibratesTheDriveAndLaterScansComeBackTrue) {
    test::TempFolder tmp;
    auto neon = std::make_shared<NeonSample>();
    CalibrationWindow w(tmp.path(), neon, 1, kDrive);
    EXPECT_EQ(w.status(), "");
    ASSERT_TRUE(w.lumo.find_menu("Menu_Calibracion"));
    EXPECT_EQ(w.lumo.menu_item("Menu_Calibracion").caption, "Calibración");

    // The lamp over readings 540..750 nm: its lines stand 0.57 to 0.65 nm off.
    w.scan(5000, "500", "540", "750");
    const std::string info_before = w.ws.Datos_Info(1);
    const Table first = calibrate(w, [&](Calneon& c) {
        const WavelengthCalibration& k = c.chosen();
        std::printf("[ figure ] %s; c0 = %.5f ± %.5f, c1 = %.7f ± %.7f\n",
                    calibration_formula(k).c_str(), k.c[0], k.sigma_c[0], k.c[1], k.sigma_c[1]);
        EXPECT_NE(c.control("Lab_Formula").caption.find("líneas"), std::string::npos);
        // "Aplicar a los barridos siguientes": in force, kept, said.
        w.prompter().expect_message(
            "INFORMACION",
            "Calibración en vigor para los barridos siguientes: " + calibration_formula(k) + ".");
        ASSERT_TRUE(c.click("Bot_Aplicar"));
        EXPECT_TRUE(c.is_closed());
    });
    EXPECT_GE(first.lines.size(), 15u);
    EXPECT_EQ(first.residual_dots, first.lines.size());
    EXPECT_FALSE(first.offered_quadratic);
    for (const auto& [read, truth] : first.lines) {
        // The table's readings are where the drive put each tabulated line.
        EXPECT_NEAR(read, (truth - kDrive.offset_nm) / kDrive.scale, 0.003) << truth;
    }
    ASSERT_NE(w.lumo.calibracion(), nullptr);
    EXPECT_EQ(w.status(),
              "Barrido completo: 5000 puntos · Calibración neón " + kFecha + " en vigor");
    EXPECT_EQ(w.ws.Datos_Info(1), info_before) << "the lamp's own scan is not changed";
    const auto kept = Leer_Calibracion(calibration_file_path(tmp.at("lumo.ini")));
    ASSERT_TRUE(kept && kept->calibracion);
    ASSERT_EQ(kept->calibracion->c.size(), 2u);
    for (std::size_t j = 0; j < 2; ++j)  // written with 15 digits
        EXPECT_NEAR(kept->calibracion->c[j], w.lumo.calibracion()->c[j], 1e-14 * 700);
    EXPECT_EQ(kept->calibracion->lines.size(), first.lines.size());

    // The ruby, scanned over the readings 690..700 nm: the range is calibrated, and R1 comes
    // back at 694.25 nm through "Ajustar R1 y R2".
    w.holder->put(std::make_shared<RubySample>(0));
    w.scan(1000, "200", "690", "700");
    const WavelengthCalibration& cal = *w.lumo.calibracion();
    EXPECT_DOUBLE_EQ(w.ws.Lon1, cal.apply(690));
    EXPECT_DOUBLE_EQ(w.ws.Lon2, cal.apply(700));
    EXPECT_EQ(w.ws.Datos_Info(1), calibration_info_text(cal));
    EXPECT_EQ(w.ws.Datos_Info(8), "690 nm - 700 nm") << "the readings as typed";
    EXPECT_EQ(w.status(),
              "Barrido completo: 1000 puntos · Calibración neón " + kFecha + " en vigor");
    ASSERT_TRUE(w.lumo.choose_menu("Pres_Ocean"));
    Calcpres* p = w.lumo.calcpres();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->click("Bot_Ajustar"));
    const double r1 = text_value(p->control("Text_Rubi").text);
    std::printf("[ figure ] R1 after calibration %.5f nm (%+.5f)\n", r1, r1 - kRubyR1Nm);
    EXPECT_NEAR(r1, kRubyR1Nm, 0.005);
    ASSERT_TRUE(p->choose_menu("Pres_Cerrar"));

    // The lamp again: every line of a calibration made on this scan reads where it is
    // tabulated, within 0.005 nm.
    w.holder->put(neon);
    w.scan(5000, "500", "540", "750");
    const Table again = calibrate(w, [](Calneon&) {});
    EXPECT_GE(again.lines.size(), 15u);
    double worst = 0;
    for (const auto& [read, truth] : again.lines) {
        EXPECT_NEAR(read, truth, 0.005) << truth;
        worst = std::max(worst, std::fabs(read - truth));
    }
    std::printf("[ figure ] %zu neon lines after calibration, worst %.5f nm\n", again.lines.size(),
                worst);
}

TEST(LumoCalibracion, SpectrumOnScreenTakesTheCalibrationAndKeepsItsPoints) {
    test::TempFolder tmp;
    CalibrationWindow w(tmp.path(), std::make_shared<NeonSample>(), 2, kDrive);
    w.scan(2500, "250", "630", "680");
    std::vector<float> before;
    for (int i = 1; i <= 2500; ++i) before.push_back(w.ws.Espectro(i));
    double lon1 = 0;
    calibrate(w, [&](Calneon& c) {
        lon1 = c.chosen().apply(630);
        ASSERT_TRUE(c.click("Bot_Aplicar_Espectro"));
        EXPECT_FALSE(c.is_closed());
        // A second time asks first: the spectrum carries a calibration already.
        w.prompter().expect_message("AVISO",
                                    "El espectro en pantalla ya lleva una calibración (" +
                                        w.ws.Datos_Info(1) + "). ¿Aplicarle otra sobre ella?",
                                    Answer::No);
        ASSERT_TRUE(c.click("Bot_Aplicar_Espectro"));
    });
    EXPECT_DOUBLE_EQ(w.ws.Lon1, lon1);
    for (int i = 1; i <= 2500; ++i)
        ASSERT_EQ(w.ws.Espectro(i), before[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(w.lumo.calibracion(), nullptr) << "nothing in force for the next scans";
    EXPECT_EQ(w.status(), "Barrido completo: 2500 puntos");
    // Its lines, found again, stand where they are tabulated.
    const Table after = calibrate(w, [](Calneon&) {});
    for (const auto& [read, truth] : after.lines) EXPECT_NEAR(read, truth, 0.005) << truth;
}

// A calibration applied to the spectrum on screen is a change like any other: Ctrl+Z gives
// the range and the texts back bit for bit, Ctrl+Y applies it again, from the calibration
// window ("Calibrar con lámpara de neón") and from the menu ("Aplicar al espectro en
// pantalla") alike.
TEST(LumoCalibracion, ApplyingToTheSpectrumOnScreenIsUndoneAndRedone) {
    test::TempFolder tmp;
    CalibrationWindow w(tmp.path(), std::make_shared<NeonSample>(), 2, kDrive);
    w.scan(2500, "250", "630", "680");
    const double lon1 = w.ws.Lon1, lon2 = w.ws.Lon2;
    const std::string info = w.ws.Datos_Info(1);
    const auto undo_caption = [&] { return w.lumo.menu_item("Menu_Deshacer").caption; };
    const auto expect_range = [&](double a, double b, const std::string& text) {
        EXPECT_EQ(w.ws.Lon1, a);
        EXPECT_EQ(w.ws.Lon2, b);
        EXPECT_EQ(w.ws.Datos_Info(1), text);
    };

    calibrate(w, [&](Calneon& c) {
        ASSERT_TRUE(c.click("Bot_Aplicar_Espectro"));
        w.prompter().expect_message("INFORMACION",
                                    "Calibración en vigor para los barridos siguientes: " +
                                        calibration_formula(c.chosen()) + ".");
        ASSERT_TRUE(c.click("Bot_Aplicar"));
    });
    const double cal1 = w.ws.Lon1, cal2 = w.ws.Lon2;
    const std::string calibrated = w.ws.Datos_Info(1);
    ASSERT_NE(cal1, lon1);
    EXPECT_EQ(undo_caption(), "Deshacer Calibrar con lámpara de neón");
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
    expect_range(lon1, lon2, info);
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Y"));
    expect_range(cal1, cal2, calibrated);
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));

    // The calibration kept for the next scans, applied from the menu to the same scan.
    ASSERT_NE(w.lumo.calibracion(), nullptr);
    ASSERT_TRUE(w.lumo.choose_menu("Calib_Aplicar"));
    expect_range(cal1, cal2, calibrated);
    EXPECT_EQ(undo_caption(), "Deshacer Aplicar la calibración");
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Z"));
    expect_range(lon1, lon2, info);
    ASSERT_TRUE(w.lumo.press_shortcut("Ctrl+Y"));
    expect_range(cal1, cal2, calibrated);
}

TEST(LumoCalibracion, KeptBetweenRunsUntilTakenAway) {
    test::TempFolder tmp;
    {
        CalibrationWindow w(tmp.path(), std::make_shared<NeonSample>(), 3, kDrive);
        w.scan(2500, "250", "630", "680");
        calibrate(w, [&](Calneon& c) {
            w.prompter().expect_message("INFORMACION",
                                        "Calibración en vigor para los barridos siguientes: " +
                                            calibration_formula(c.chosen()) + ".");
            c.click("Bot_Aplicar");
        });
    }
    {
        CalibrationWindow w(tmp.path(), std::make_shared<NeonSample>(), 3, kDrive);
        ASSERT_NE(w.lumo.calibracion(), nullptr);
        EXPECT_EQ(w.status(), "Calibración neón " + kFecha + " en vigor");
        // "Quitar la calibración", after a question.
        const std::string question = "Los barridos siguientes se harán sin la calibración del " +
                                     kFecha + " (" + calibration_formula(*w.lumo.calibracion()) +
                                     "). ¿Quitarla?";
        w.prompter().expect_message("AVISO", question, Answer::No);
        ASSERT_TRUE(w.lumo.choose_menu("Calib_Quitar"));
        EXPECT_NE(w.lumo.calibracion(), nullptr);
        w.prompter().expect_message("AVISO", question, Answer::Yes);
        ASSERT_TRUE(w.lumo.choose_menu("Calib_Quitar"));
        EXPECT_EQ(w.lumo.calibracion(), nullptr);
        EXPECT_EQ(w.status(), "");
        w.prompter().expect_message("AVISO", "No hay ninguna calibración en vigor.");
        ASSERT_TRUE(w.lumo.choose_menu("Calib_Quitar"));
    }
    {
        CalibrationWindow w(tmp.path(), std::make_shared<NeonSample>(), 3, kDrive);
        EXPECT_EQ(w.lumo.calibracion(), nullptr);
        // A scan without a calibration keeps its readings as its range.
        w.scan(500, "100", "630", "640");
        EXPECT_EQ(w.ws.Lon1, 630);
        EXPECT_EQ(w.ws.Lon2, 640);
    }
}

TEST(LumoCalibracion, RefusalsSayWhy) {
    test::TempFolder tmp;
    CalibrationWindow w(tmp.path(), std::make_shared<RubySample>(0));
    w.prompter().expect_message(
        "AVISO",
        "No hay ningún espectro en pantalla: hacer antes un barrido de la lámpara de neón (o "
        "cargar uno).");
    ASSERT_TRUE(w.lumo.choose_menu("Calib_Neon"));
    w.prompter().expect_message(
        "AVISO",
        "No hay ninguna calibración en vigor: hacer una con \"Calibrar con lámpara de neón\".");
    ASSERT_TRUE(w.lumo.choose_menu("Calib_Aplicar"));
    // The ruby is no lamp.
    w.scan(500, "100", "690", "700");
    w.prompter().expect_message(
        "AVISO",
        "En el espectro se han encontrado 2 líneas; para calibrar hacen falta al menos 3 líneas "
        "del neón. ¿Es un barrido de la lámpara de neón?");
    ASSERT_TRUE(w.lumo.choose_menu("Calib_Neon"));
}

TEST(LumoCalibracion, ASpoiltFileIsSaidAtStartAndNothingOfItIsUsed) {
    test::TempFolder tmp;
    std::ofstream(tmp.at("calibracion.ini"), std::ios::binary)
        << "\"desplazamiento_neon\",9\r\n\"calibracion\",\"x\",\"y\"\r\n";
    CalibrationWindow w(tmp.path(), std::make_shared<NeonSample>(), 1, {}, false);
    w.prompter().expect_message(
        "AVISO", "No se ha podido leer la calibración guardada en " + tmp.at("calibracion.ini") +
                     " (No coinciden los tipos): los barridos se harán sin calibración de "
                     "longitud de onda y con el desplazamiento del neón del laboratorio.");
    w.lumo.load();
    EXPECT_EQ(w.lumo.calibracion(), nullptr);
    EXPECT_EQ(w.status(), "");
}

}  // namespace
}  // namespace lumo
