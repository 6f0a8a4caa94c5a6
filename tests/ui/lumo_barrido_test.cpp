// Whole scans driven through the main window's menus and dialogs, with the
// manual timer and the scripted prompter, on the simulated instruments.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/scan.h"
#include "files/number_text.h"
#include "platform/color.h"
#include "support/display.h"
#include "support/main_window.h"
#include "ui/Lumo.h"

namespace lumo {
namespace {

using test::dots;
using test::MainWindow;

// Title and text of the box Lanzar shows before a scan starts. The title is two spaces, and launch
// expects exactly this pair.
const std::string kStartTitle = "  ";
const std::string kStart = "Pulsar el botón para iniciar el barrido";
// Window captions while a scan runs and after it ends with nothing saved. Tests check them after
// Lanzar, after the last tick and after Detener.
const std::string kScanning = "Adquisición de espectros: adquiriendo...";
const std::string kUnsaved = "Adquisición de espectros: espectro no salvado";

// The answer to the NPuntos form is queued before the menu is chosen, so the scripted prompter has
// it ready when the menu opens the form. It types n into Text1 and confirms with Command1.
void set_points(MainWindow& w, int n) {
    w.prompter().expect_form("NPuntos", [n](Form& f) {
        f.type("Text1", std::to_string(n));
        f.click("Command1");
    });
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after
    // a failure here.
    ASSERT_TRUE(w.lumo.choose_menu("Menu_NumeroPuntos"));
}

// Option2 on TipoLumo turns on double mode. In that mode each point reads two inputs and stores
// their ratio, as DoubleModeDrawsBothInputsThenTheRatio checks.
void set_double_mode(MainWindow& w) {
    w.prompter().expect_form("TipoLumo", [](Form& f) {
        f.click("Option2");
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Tipo_Espectro"));
}

// Two menus in a row, each with its own form. A negative sign picks Option2 and anything else
// picks Option1. The factor goes in as text, so a value such as "1E39" reaches the program's own
// parsing.
void set_sign_and_factor(MainWindow& w, int sign, const std::string& factor) {
    w.prompter().expect_form("FSigno", [sign](Form& f) {
        f.click(sign < 0 ? "Option2" : "Option1");
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Signo_Senal"));
    w.prompter().expect_form("Factor_Ampli", [factor](Form& f) {
        f.type("Text_FEscala", factor);
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Factor_Escala"));
}

// "Detección" > "Tarjeta" > "PCL": the 16-channel card, channel 0, first range.
void choose_card(MainWindow& w) {
    // Selects list entry 1 and runs it. Failed asserts inside the lambda return only from the
    // lambda. After this, the card test expects Tipo_Detector 2 and Factor_Amplificador 2.
    w.prompter().expect_form("frmDevSel", [](Form& f) {
        ASSERT_TRUE(f.select("lstDevice", 1));
        ASSERT_TRUE(f.click("cmdRun"));
    });
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_PCL"));
}

// Tests that expect a question before the start message (Aviso1, the running-scan question) queue
// it before calling this helper. The checks after the menu confirm the timer runs and the caption
// reads kScanning.
void launch(MainWindow& w) {
    w.prompter().expect_message(kStartTitle, kStart);
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    EXPECT_TRUE(w.timer().enabled());
    EXPECT_EQ(w.lumo.caption, kScanning);
}

// The PuntX and PuntY labels show the abscissa and value of the last point taken. The text starts
// with a space, as in " 498".
std::string puntx(MainWindow& w) { return w.lumo.control("PuntX").text; }
std::string punty(MainWindow& w) { return w.lumo.control("PuntY").text; }

// With no settings changed, the scan has 500 points over 0..500. So point i lies at i - 1, and the
// Prueba source gives 3 everywhere.
TEST(LumoScan, TestSourceFillsEveryPointWithThreeOnALineAt150) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    launch(w);
    EXPECT_EQ(w.ws.Estado_Barrido, 1);
    EXPECT_EQ(w.ws.Punto_Actual, 1);
    // ticks(499) runs 499 ticks. Point 499 is the last one taken, at 0 + 498 x 500/500 = 498, and
    // Punto_Actual is then 500.
    EXPECT_EQ(w.timer().ticks(499), 499);
    EXPECT_EQ(puntx(w), " 498");
    EXPECT_EQ(punty(w), " 3");
    // The 500th tick takes the last point and shows the end message, so the message must be queued
    // before that tick.
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    EXPECT_TRUE(w.timer().tick());
    EXPECT_FALSE(w.timer().enabled());

    // The last point is point N, at Lon1 + (N - 1) (Lon2 - Lon1) / N.
    EXPECT_EQ(puntx(w), " 499");
    EXPECT_EQ(punty(w), " 3");
    // Points 1..500 hold 3.0. Index 501 stays 0, which shows nothing is written past N.
    for (int i = 1; i <= 500; ++i) ASSERT_EQ(w.ws.Espectro(i), 3.0f) << i;
    EXPECT_EQ(w.ws.Espectro(501), 0.0f);
    // One dot per point. Dot k sits at x = k and y = 3 x 50 = 150, in palette entry 15.
    const auto drawn = dots(w.canvas());
    ASSERT_EQ(drawn.size(), 500u);
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        EXPECT_DOUBLE_EQ(drawn[k].x, static_cast<double>(k)) << k;
        EXPECT_DOUBLE_EQ(drawn[k].y, 150) << k;
        EXPECT_EQ(drawn[k].color, palette(15)) << k;
    }
    // At the end, Punto_Actual is N + 1 and the spectrum is marked finished but unsaved. A further
    // tick returns false because the timer is off.
    EXPECT_EQ(w.ws.Punto_Actual, 501);
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    EXPECT_EQ(w.ws.Estado_Salvado, 1);
    EXPECT_EQ(w.lumo.caption, kUnsaved);
    EXPECT_FALSE(w.timer().tick());
}

// A fresh MainWindow has Tipo_Detector 0, as CancellingTheCardDialogLeavesTheDetectorAsItWas also
// checks.
TEST(LumoScan, LanzarWithNoDetectorChosenSaysSoAndStartsNothing) {
    MainWindow w;
    set_points(w, 4);
    // A finished, unsaved spectrum stays guarded: the refusal comes before the guard.
    w.ws.Estado_Salvado = 1;
    w.prompter().expect_message(
        "AVISO", "No se ha elegido ningún detector. Elija uno en Detección > Tarjeta.");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    EXPECT_EQ(w.ws.Estado_Salvado, 1);
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros");
    // No HP-IB call at all: the refusal comes before any instrument is opened.
    EXPECT_TRUE(w.hpib.calls().empty());
}

// The ticks keep to the clock: N points over N x (interval + 20 ms), the duration typed.
TEST(LumoScanTiming, PointIIsTakenIMinusOnePeriodsAfterTheStartMessage) {
    // 110 s over the default 500 points gives 220 ms per point. Taking off the 20 ms leaves
    // Intervalo_Reloj at 200 ms.
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    w.prompter().expect_form("Condicio", [](Form& f) {
        f.type("Text_Dura", "110");
        f.type("Text_Lon1", "400");
        f.type("Text_Lon2", "800");
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Condiciones"));
    EXPECT_EQ(w.ws.Intervalo_Reloj, 200);
    // The user closes the start message 3 s after Lanzar.
    w.prompter().expect_message(kStartTitle, kStart, Answer::Ok, [&] { w.fake.clock.now = 3; });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    // The timer period is interval + 20 = 220 ms. interval() still reports the 200 that was set.
    EXPECT_EQ(w.timer().period(), 220);
    EXPECT_EQ(w.timer().interval(), 200);  // what "Comprobación intervalo de reloj" shows
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    // Point i is taken at 3 + (i - 1) x 0.220 s, so point 500 comes at 112.78 s. After each point
    // Punto_Actual is i + 1.
    for (int i = 1; i <= 500; ++i) {
        ASSERT_TRUE(w.timer().tick());
        ASSERT_NEAR(w.fake.clock.now, 3 + (i - 1) * 0.220, 1e-9) << "point " << i;
        ASSERT_EQ(w.ws.Punto_Actual, i + 1);
    }
    // The last point lies at 400 + 499 x 400/500 = 799.2.
    EXPECT_EQ(puntx(w), " 799.2");
    EXPECT_NEAR(w.fake.clock.now - 3, 499 * 0.220, 1e-9);
    EXPECT_FALSE(w.timer().enabled());
}

// Setting the interval on both ws and the timer gives a 220 ms period. launch's message does not
// move the clock, so point 1 is taken at 0 s.
TEST(LumoScanTiming, ATickHeldByAMessageIsFollowedByTheOverdueOnesAtOnce) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    w.ws.Intervalo_Reloj = 200;
    w.timer().set_interval(200);
    launch(w);
    // Point 99 is taken at 98 x 0.22 = 21.56 s.
    ASSERT_EQ(w.timer().ticks(99), 99);  // points 1..99
    EXPECT_NEAR(w.fake.clock.now, 98 * 0.220, 1e-9);
    // Point 100's reading fails with a bus error; the user takes 1 s to close the box.
    w.hpib.fail_next(HpibCall::Enter, 8);
    w.prompter().expect_message("AVISO",
                                "Improper addressing (estado 8) en el punto 100; los siguientes "
                                "fallos iguales se cuentan en la línea de estado",
                                Answer::Ok, [&] { w.fake.clock.now += 1; });
    ASSERT_TRUE(w.timer().tick());
    // Point 100 was due at 21.78 s, and the open box held it until 22.78 s.
    EXPECT_NEAR(w.fake.clock.now, 99 * 0.220 + 1, 1e-9);  // 22.78 s
    // Points 101..104 (due at 22.0, 22.22, 22.44, 22.66 s) are overdue: they run at once.
    for (int i = 101; i <= 104; ++i) {
        ASSERT_TRUE(w.timer().tick());
        EXPECT_NEAR(w.fake.clock.now, 22.78, 1e-9) << "point " << i;
    }
    // The rest keep their own times.
    for (int i = 105; i <= 110; ++i) {
        ASSERT_TRUE(w.timer().tick());
        // Point 105 is due at 104 x 0.22 = 22.88 s, later than 22.78. So the delay did not shift
        // the rest of the schedule.
        EXPECT_NEAR(w.fake.clock.now, (i - 1) * 0.220, 1e-9) << "point " << i;
    }
    // Points 1..110 have been taken.
    EXPECT_EQ(w.ws.Punto_Actual, 111);
}

// Each stored point is sign x factor x 3, and each dot is drawn at that value x 50. For example,
// sign -1 with factor 0.5 gives -1.5 and y = -75.
TEST(LumoScan, SignAndFactorScaleEveryReadingOfTheTestSource) {
    struct Case {
        int sign;
        const char* factor;
        float point;
        double y;
    };
    const Case cases[] = {
        {-1, "1", -3.0f, -150},
        {+1, "2.5", 7.5f, 375},
        {-1, "0.5", -1.5f, -75},
        {+1, "0", 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("sign ") + std::to_string(c.sign) + ", factor " + c.factor);
        // A fresh window for each case, so one case's sign and factor never reach the next.
        MainWindow w;
        set_points(w, 3);
        set_sign_and_factor(w, c.sign, c.factor);
        ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
        launch(w);
        w.prompter().expect_message("INFORMACION", "Barrido terminado");
        // Five ticks are asked for but only 3 run, because the timer stops after the last point.
        EXPECT_EQ(w.timer().ticks(5), 3);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.ws.Espectro(i), c.point) << i;
        for (const DotItem& d : dots(w.canvas())) EXPECT_DOUBLE_EQ(d.y, c.y);
    }
}

TEST(LumoScan, HpibInstrumentsArePreparedQueriedAndClosed) {
    struct Case {
        const char* menu;
        std::int32_t address;
        std::vector<std::string> prepare;
        std::string query1;
    };
    // Tarjeta_HPIB prepares address 716 with a reset, a clear and a setup string. HPIB_LCK only
    // opens and resets. Each queries with its own string.
    const Case cases[] = {
        {"Tarjeta_HPIB",
         716,
         // the instrument's own clear, addressed (never whatever the bus was addressed to)
         {"HpibOpen(7)", "HpibReset(7)", "HpibClear(716)", "HpibOutputs(716,\"MR;I4;W25\")"},
         "HpibOutputs(716,\"?1\")"},
        {"HPIB_LCK", 723, {"HpibOpen(7)", "HpibReset(7)"}, "HpibOutputs(723,\"X1\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        MainWindow w;
        set_points(w, 2);
        ASSERT_TRUE(w.lumo.choose_menu(c.menu));
        launch(w);
        EXPECT_EQ(w.hpib.call_log(), c.prepare);
        EXPECT_EQ(w.scan_state().Direccion_HPIB, c.address);
        EXPECT_EQ(w.hpib.open_handle_count(), 1);
        // The log is cleared so the next comparison sees only the scan's own calls.
        w.hpib.clear_log();
        w.prompter().expect_message("INFORMACION", "Barrido terminado");
        EXPECT_EQ(w.timer().ticks(5), 2);
        const std::string enter = "HpibEnter(" + std::to_string(c.address) + ")";
        // Each point makes one query and then one Enter. HpibClose follows the last point, leaving
        // no handle open and Estado_HPIB at 0.
        EXPECT_EQ(w.hpib.call_log(),
                  (std::vector<std::string>{c.query1, enter, c.query1, enter, "HpibClose()"}));
        EXPECT_EQ(w.hpib.open_handle_count(), 0);
        EXPECT_EQ(w.scan_state().Estado_HPIB, 0);
        // The stored points are the readings the instrument gave.
        EXPECT_EQ(w.ws.Espectro(1), w.hpib.calls()[1].value);
        EXPECT_EQ(w.ws.Espectro(2), w.hpib.calls()[3].value);
        EXPECT_NE(w.ws.Espectro(1), w.ws.Espectro(2));
    }
}

TEST(LumoScan, DoubleModeDrawsBothInputsThenTheRatio) {
    MainWindow w;
    set_points(w, 2);
    set_double_mode(w);
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    // Point 1 holds 4 before the scan. The two input dots are drawn at that old height, 4 x 50 =
    // 200, and only the ratio dot is drawn at its new value.
    w.ws.Espectro(1) = 4.0f;  // the height of point 1 before the scan
    launch(w);
    w.hpib.clear_log();
    EXPECT_TRUE(w.timer().tick());

    // In double mode each point queries ?1 and ?2, each followed by an Enter.
    EXPECT_EQ(w.hpib.call_log(),
              (std::vector<std::string>{"HpibOutputs(716,\"?1\")", "HpibEnter(716)",
                                        "HpibOutputs(716,\"?2\")", "HpibEnter(716)"}));
    const float r1 = w.hpib.calls()[1].value;
    const float r2 = w.hpib.calls()[3].value;
    EXPECT_EQ(w.ws.Traza1(1), r1);
    EXPECT_EQ(w.ws.Traza2(1), r2);
    EXPECT_EQ(w.ws.Espectro(1), r1 / r2);
    const auto drawn = dots(w.canvas());
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].color, palette(13));  // input 1, at the old height
    EXPECT_DOUBLE_EQ(drawn[0].y, 200);
    EXPECT_EQ(drawn[1].color, palette(14));  // input 2, at the old height
    EXPECT_DOUBLE_EQ(drawn[1].y, 200);
    EXPECT_EQ(drawn[2].color, palette(15));  // the ratio
    EXPECT_DOUBLE_EQ(drawn[2].y, static_cast<double>(r1 / r2) * 50);
    // PuntY shows the ratio with the same number_text formatting.
    EXPECT_EQ(punty(w), number_text(r1 / r2));
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    // The second tick ends the two-point scan.
    EXPECT_TRUE(w.timer().tick());
}

TEST(LumoScan, DoubleModeSignAndFactorCancelInTheRatio) {
    // The same instrument (same seed) read with sign +1 and factor 1, and with
    // sign -1 and factor 3: the traces differ, the ratios agree.
    const int n = 20;
    // Both windows are set up alike; only scaled then gets sign -1 and factor 3.
    MainWindow plain, scaled;
    for (MainWindow* w : {&plain, &scaled}) {
        set_points(*w, n);
        set_double_mode(*w);
        ASSERT_TRUE(w->lumo.choose_menu("HPIB_LCK"));
    }
    set_sign_and_factor(scaled, -1, "3");
    for (MainWindow* w : {&plain, &scaled}) {
        launch(*w);
        w->prompter().expect_message("INFORMACION", "Barrido terminado");
        EXPECT_EQ(w->timer().ticks(n + 1), n);
    }
    for (int i = 1; i <= n; ++i) {
        // Traza1 in scaled is -3 times the plain one, yet the ratios agree, so the same factor
        // reaches input 2 and cancels. The plain ratios are all positive.
        EXPECT_FLOAT_EQ(scaled.ws.Traza1(i), -3 * plain.ws.Traza1(i)) << i;
        EXPECT_FLOAT_EQ(scaled.ws.Espectro(i), plain.ws.Espectro(i)) << i;
        EXPECT_GT(plain.ws.Espectro(i), 0) << i;
    }
}

TEST(LumoScan, DoubleModeWithoutAReferenceStoresZeroAndGoesOn) {
    struct Case {
        const char* what;
        float input1, input2;
    };
    // The last case overflows, since 3e38 / 1e-3 = 3e41 is more than a float holds. Each case
    // should store 0 and go on.
    const Case cases[] = {
        {"reference 0", 2.5f, 0.0f},
        {"both 0", 0.0f, 0.0f},
        {"ratio beyond a 32-bit float", 3e38f, 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        set_points(w, 2);
        set_double_mode(w);
        ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
        // Fixes the reading of inputs 1 and 2 at address 716.
        w.hpib.fix_reading(716, 1, c.input1);
        w.hpib.fix_reading(716, 2, c.input2);
        // Point 1 is preset to 7, so the 0 checked below must be written by the scan, not left
        // over.
        w.ws.Espectro(1) = 7.0f;
        launch(w);
        EXPECT_TRUE(w.timer().tick());
        EXPECT_EQ(w.ws.Espectro(1), 0.0f);
        EXPECT_EQ(w.ws.Traza2(1), c.input2);
        EXPECT_EQ(punty(w), " 0");
        EXPECT_EQ(w.ws.Punto_Actual, 2);
        // The ratio dot for the point is drawn at 0, and the scan moves on to point 2.
        EXPECT_DOUBLE_EQ(dots(w.canvas()).back().y, 0);
        w.prompter().expect_message("INFORMACION", "Barrido terminado");
        EXPECT_TRUE(w.timer().tick());
        EXPECT_EQ(w.ws.Espectro(2), 0.0f);
    }
}

TEST(LumoScan, AFailedReadingIsToldOncePerKindAndCountedAsAFailedPoint) {
    MainWindow w;
    set_points(w, 3);
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    // Point 2 is preset to 5; after the scan it must read 0.
    w.ws.Espectro(2) = 5.0f;  // what a failed point held before: it reads 0 now
    launch(w);
    // Failures are set after launch, so preparing the instrument still succeeds and only the
    // readings time out.
    w.hpib.fail_every(HpibCall::Enter, hpib_status::kTimeout);
    w.prompter().expect_message("AVISO",
                                "Timeout (estado 4) en el punto 1; los siguientes fallos iguales "
                                "se cuentan en la línea de estado");
    // Only point 1's failure is told in a box. Points 2 and 3 fail silently but are counted, and
    // the status bar shows the range 1–3.
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    EXPECT_EQ(w.timer().ticks(5), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.ws.Espectro(i), 0.0f) << i;  // nothing came back
    EXPECT_EQ(w.scan_state().failed, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(w.lumo.control("Barra_Estado").caption,
              "Barrido completo: 3 puntos, 3 lecturas fallidas (1–3)");
    // A scan whose readings all failed still counts as finished and unsaved.
    EXPECT_EQ(w.ws.Estado_Salvado, 1);

    // The next scan reports again, here the first failing call of its start; its readings
    // fail for the same reason and are not told again.
    w.ws.Estado_Salvado = 2;
    w.hpib.clear_failures();
    w.hpib.fail_next(HpibCall::Open, hpib_status::kCannotOpenCard);
    // The open failure is reported during Lanzar, before the start message, so it is queued before
    // launch. The card is left unopened and the scan still starts.
    w.prompter().expect_message(
        "AVISO",
        "Error del bus HP-IB en HpibOpen: Cannot Open This Card (estado 10). El barrido continúa.");
    launch(w);
    EXPECT_EQ(w.scan_state().Estado_HPIB, hpib_status::kCannotOpenCard);
    EXPECT_EQ(w.hpib.open_handle_count(), 0);
    EXPECT_TRUE(w.scan_state().failed.empty());  // a new scan, no failed point yet
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    EXPECT_EQ(w.timer().ticks(5), 3);
    EXPECT_EQ(w.scan_state().failed, (std::set<int>{1, 2, 3}));
}

TEST(LumoScan, ACardThatRefusesEveryReadingIsToldOnceAndStopsTheScan) {
    MainWindow w;
    set_points(w, 8);
    choose_card(w);
    // choose_card sets detector type 2 and factor 2. With the voltage fixed at 1.25, each good
    // point stores 1.25 x 2 = 2.5.
    EXPECT_EQ(w.ws.Tipo_Detector, 2);
    EXPECT_EQ(w.ws.Factor_Amplificador, 2);
    w.card.fix_voltage(1.25f);
    launch(w);
    EXPECT_EQ(w.timer().ticks(2), 2);
    w.card.fail_every(CardCall::AIVoltageIn, card_error::kNoResponse);
    // One box for the kind, however many readings fail: never one at every tick.
    w.prompter().expect_message("Error!!",
                                "Device does not respond en el punto 3; los siguientes fallos "
                                "iguales se cuentan en la línea de estado");
    // Points 3..6 fail with one box between them. Each failed reading still counts as a point, so
    // Punto_Actual reaches 7.
    EXPECT_EQ(w.timer().ticks(4), 4);
    EXPECT_EQ(w.ws.Punto_Actual, 7);  // each failed reading is a point: the scan advances
    // Mensaje_Tarjeta holds the error text padded with spaces to 80 characters.
    std::string text = "Device does not respond";
    text.resize(80, ' ');
    EXPECT_EQ(w.card_state().Mensaje_Tarjeta, text);
    // The fifth in a row stops the scan, with the points before kept.
    w.prompter().expect_message("AVISO",
                                "Barrido detenido en el punto 7 de 8: error de la tarjeta (Device "
                                "does not respond)");
    // Point 7 is the fifth failure in a row, so the scan stops there. Five points are marked
    // failed and only points 1 and 2 have dots.
    EXPECT_TRUE(w.timer().tick());
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    EXPECT_EQ(w.lumo.caption, "Adquisición de espectros: barrido detenido");
    EXPECT_EQ(w.ws.Espectro(1), 2.5f);
    EXPECT_EQ(w.ws.Espectro(2), 2.5f);
    EXPECT_EQ(w.scan_state().failed, (std::set<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(w.lumo.control("Barra_Estado").caption,
              "Barrido detenido en el punto 7 de 8: error de la tarjeta (Device does not respond) "
              "· 5 lecturas fallidas (3–7)");
    EXPECT_EQ(dots(w.canvas()).size(), 2u);  // the failed points are marked, not dotted
    // Stopping leaves no card address registered.
    EXPECT_EQ(w.card.registered_address_count(), 0u);

    // A new Lanzar reads again.
    w.card.clear_failures();
    launch(w);
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    // A card scan ends with the end message and then the Motor form, so both are queued before the
    // ticks.
    w.prompter().expect_form("Motor", [](Form& f) { f.click("Command1"); });
    EXPECT_EQ(w.timer().ticks(8), 8);
    EXPECT_TRUE(w.scan_state().failed.empty());
    EXPECT_EQ(w.ws.Espectro(8), 2.5f);
}

TEST(LumoScan, CancellingTheCardDialogLeavesTheDetectorAsItWas) {
    MainWindow w;
    set_points(w, 2);
    // The device is selected and then cmdExit is pressed instead of cmdRun.
    w.prompter().expect_form("frmDevSel", [](Form& f) {
        f.select("lstDevice", 1);
        f.click("cmdExit");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_PCL"));
    // No card handle is left open, and the detector and factor keep their starting values 0 and 1.
    EXPECT_EQ(w.card.open_handle_count(), 0);
    EXPECT_EQ(w.ws.Tipo_Detector, 0);
    EXPECT_EQ(w.ws.Factor_Amplificador, 1);
    w.prompter().expect_message(
        "AVISO", "No se ha elegido ningún detector. Elija uno en Detección > Tarjeta.");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    EXPECT_FALSE(w.timer().enabled());
}

TEST(LumoScan, EndOfACardScanShowsTheMessageThenMotorThenTheCaption) {
    const bool by_frame[] = {false, true};
    for (bool frame : by_frame) {
        SCOPED_TRACE(frame ? "Motor closed by its frame" : "Motor closed by Aceptar");
        MainWindow w;
        set_points(w, 3);
        choose_card(w);
        w.card.fix_voltage(1.25f);
        launch(w);
        EXPECT_EQ(w.timer().ticks(2), 2);
        w.prompter().expect_message("INFORMACION", "Barrido terminado");
        // Inside the Motor form the spectrum is already marked unsaved, but the caption has not
        // changed yet.
        w.prompter().expect_form("Motor", [&w, frame](Form& f) {
            EXPECT_EQ(f.caption, "AVISO");
            EXPECT_EQ(f.control("Label1").caption, "¡APAGAR EL MOTOR DEL MONOCROMADOR!");
            EXPECT_EQ(w.ws.Estado_Salvado, 1);
            EXPECT_EQ(w.lumo.caption, kScanning);  // changes after the warning
            // One case closes the form through its frame, the other through Command1. Both must
            // end the same way.
            if (frame)
                f.request_close();
            else
                f.click("Command1");
        });
        // The third tick takes point 3 and shows the message and then Motor. Only after Motor
        // closes does the caption become kUnsaved.
        EXPECT_TRUE(w.timer().tick());
        EXPECT_EQ(w.lumo.caption, kUnsaved);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.ws.Espectro(i), 2.5f) << i;
        // The card stays open for the next scan.
        EXPECT_EQ(w.card.open_handle_count(), 1);
        // The card stays open, and its last call reads a voltage through the card's own handle.
        const std::string reading =
            "DRV_AIVoltageIn(" + std::to_string(w.card_state().Manejador_Tarjeta) + ",0,0,0)";
        EXPECT_EQ(w.card.call_log().back(), reading);
    }
}

TEST(LumoScan, DetenerKeepsWhatWasAcquiredAndLanzarStartsAgainFromPointOne) {
    MainWindow w;
    set_points(w, 10);
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    launch(w);
    EXPECT_EQ(w.timer().ticks(4), 4);
    // Detener after 4 of 10 points stops the timer and leaves Estado_Salvado at 2. The caption
    // still reads kScanning.
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Detener"));
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_FALSE(w.timer().tick());
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    EXPECT_EQ(w.ws.Estado_Salvado, 2);
    EXPECT_EQ(w.lumo.caption, kScanning);
    // Point 4 lies at 0 + 3 x 500/10 = 150.
    EXPECT_EQ(puntx(w), " 150");  // point 4 of 10 over 0..500
    EXPECT_EQ(punty(w), " 3");
    EXPECT_EQ(w.ws.Espectro(4), 3.0f);
    EXPECT_EQ(w.ws.Espectro(5), 0.0f);

    set_sign_and_factor(w, -1, "1");
    // Estado_Salvado is 2, so no Aviso1 question comes before the start message.
    launch(w);  // no question: the spectrum was never finished
    EXPECT_EQ(w.ws.Punto_Actual, 1);
    EXPECT_TRUE(w.timer().tick());
    // Only point 1 is rewritten, with the new sign. Point 2 keeps 3 from the stopped scan.
    EXPECT_EQ(w.ws.Espectro(1), -3.0f);
    EXPECT_EQ(w.ws.Espectro(2), 3.0f);
    EXPECT_EQ(puntx(w), " 0");
}

TEST(LumoScan, LanzarDuringAScanStartsOverWithOneHpibConnection) {
    MainWindow w;
    set_points(w, 5);
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    launch(w);
    EXPECT_EQ(w.timer().ticks(3), 3);
    // After 3 points, a second Lanzar asks first. Answering Yes restarts the scan, and launch then
    // expects the start message.
    w.prompter().expect_message("AVISO",
                                "Hay un barrido en curso (punto 3 de 5). ¿Detenerlo y empezar de "
                                "nuevo desde el punto 1? Los puntos medidos se perderán.",
                                Answer::Yes);
    launch(w);
    EXPECT_EQ(w.ws.Punto_Actual, 1);
    // Restarting leaves one HP-IB handle open, not two.
    EXPECT_EQ(w.hpib.open_handle_count(), 1);
    // Detener closes the connection.
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Detener"));
    EXPECT_EQ(w.hpib.open_handle_count(), 0);
    EXPECT_EQ(w.hpib.call_log().back(), "HpibClose()");
}

TEST(LumoScan, AFinishedUnsavedSpectrumIsGuardedByLanzar) {
    MainWindow w;
    // A one-point scan, so a single tick finishes it and leaves it unsaved.
    set_points(w, 1);
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    launch(w);
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    EXPECT_TRUE(w.timer().tick());
    // "Detener la operación en curso": nothing starts.
    w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command1"); });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_EQ(w.lumo.caption, kUnsaved);
    // "Continuar sin salvar": the scan starts.
    w.prompter().expect_form("Aviso1", [](Form& f) { f.click("Command2"); });
    launch(w);
}

TEST(LumoScan, ANumberThatCannotBeStoredEndsTheScanWithItsMessage) {
    MainWindow w;
    set_points(w, 3);
    // 3 x 1E39 cannot be stored as a float. The first tick shows the error message and stops the
    // scan, leaving point 1 at 0.
    set_sign_and_factor(w, 1, "1E39");
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    launch(w);
    w.prompter().expect_message("MENSAJE DE ERROR", "Error  6: Desbordamiento");
    EXPECT_TRUE(w.timer().tick());
    EXPECT_FALSE(w.timer().enabled());
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    EXPECT_EQ(w.ws.Espectro(1), 0.0f);
}

TEST(LumoScan, LanzarRefusesANumberOfPointsTheSpectrumCannotHold) {
    // The point count is written straight into ws, skipping the form. Zero, negative, above 5000
    // and non-integer counts all get the same refusal and start nothing.
    for (double n : {0.0, -3.0, 5001.0, 12.7}) {
        SCOPED_TRACE(n);
        MainWindow w;
        ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
        w.ws.Num_Puntos = n;
        w.prompter().expect_message("AVISO",
                                    "El número de puntos debe ser un número entero entre 1 y 5000");
        ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
        EXPECT_FALSE(w.timer().enabled());
        EXPECT_EQ(w.ws.Estado_Barrido, 0);
    }
}

TEST(LumoScan, ToolbarButtonsStartAndStopTheScan) {
    MainWindow w;
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    w.prompter().expect_message(kStartTitle, kStart);
    // SSCommand4 starts a scan with the same start message as Lanzar, and SSCommand5 stops it as
    // Detener does.
    ASSERT_TRUE(w.lumo.click("SSCommand4"));
    EXPECT_TRUE(w.timer().enabled());
    ASSERT_TRUE(w.lumo.click("SSCommand5"));
    EXPECT_FALSE(w.timer().enabled());
}

}  // namespace
}  // namespace lumo
