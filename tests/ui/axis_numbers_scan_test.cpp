// Axis numbers read against the truth of a scan: the simulated ruby, scanned through the
// user's path over 690-698 nm, is shown in the main window, the derivative window and the
// energy window, and every axis number there names the wavelength or the energy of its tick.
// The expected texts were worked out by hand: the ticks stand at 690 + 1.6 i nm, and at
// 1239.8 / 698 + i (1239.8 / 690 - 1239.8 / 698) / 5 eV = 1.776218 + .0041188 i eV.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/samples.h"
#include "journal_window.h"
#include "scan_steps.h"
#include "support/display.h"

namespace lumo {
namespace {

using test::JournalWindow;

// The first six texts printed on a window: its x axis numbers.
std::vector<std::string> x_numbers(const Form& f) {
    std::vector<std::string> all = test::text_strings(f.surface());
    all.resize(std::min<std::size_t>(all.size(), 6));
    return all;
}

TEST(AxisNumbersOfAScan, NameTheWavelengthAndEnergyOfEveryTick) {
    JournalWindow w("", std::make_shared<RubySample>(0.0));
    test::set_points(w.lumo, w.prompter(), 500);
    test::set_conditions(w.lumo, w.prompter(), "100", "690", "698");
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    test::launch(w.lumo, w.prompter());
    test::run_to_end(w.timer(), w.prompter(), 500);
    // The scan saw the R1 line: the brightest point lies within a step of 694.25 nm.
    int brightest = 1;
    for (int i = 2; i <= 500; ++i)
        if (w.ws.Espectro(i) > w.ws.Espectro(brightest)) brightest = i;
    EXPECT_NEAR(690 + (brightest - 1) * 8.0 / 500, 694.25, 0.05);

    // The same decimals on every number, so that the steps read even.
    EXPECT_EQ(x_numbers(w.lumo), (std::vector<std::string>{" 690.0", " 691.6", " 693.2", " 694.8",
                                                           " 696.4", " 698.0"}));
    w.prompter().expect_form("Derivada", [](Form& f) {
        // Cut to five characters, 691.6 would read "691.": one decimal for all.
        EXPECT_EQ(x_numbers(f), (std::vector<std::string>{" 690.0", " 691.6", " 693.2", " 694.8",
                                                          " 696.4", " 698.0"}));
        f.choose_menu("Deri_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Calc_deriv"));
    w.prompter().expect_form("Lumo_ene", [](Form& f) {
        // Cut to five characters they would read 1.77 1.78 1.78 1.78 1.79 1.79, and with three
        // decimals 1.776 1.780 1.784 1.789 (steps of 4 and 5): four decimals read even.
        EXPECT_EQ(x_numbers(f), (std::vector<std::string>{" 1.7762", " 1.7803", " 1.7845",
                                                          " 1.7886", " 1.7927", " 1.7968"}));
        f.choose_menu("Lumo_Ener_Cerrar");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Espec_Energia"));
    w.prompter().verify();
}

}  // namespace
}  // namespace lumo
