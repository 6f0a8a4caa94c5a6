/*
 * Tests the X, Y and Z registers. copy_into_register stores Espectro with its start as a double
 * and its end as a float, range_matches compares the spectrum's range with a register's by
 * widening that float end, and copy_from_register and take_register_range bring values and range
 * back. register_file_bytes writes a register as a spectrum file that parse_spectrum_file reads
 * back. A failing copy leaves both sides unchanged.
 */
#include "operations/registers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "files/asc_file.h"
#include "files/file_io.h"
#include "files/run_error.h"
#include "support/errors.h"

namespace lumo {
namespace {

using test::error_of;

TEST(RegisterRangeCheck, ComparesTheFloatEndWidenedToDouble) {
    struct Case {
        const char* what;
        double lon1, lon2;
        // An empty reg_lon1 stands for a register never filled, and it never matches, not even a
        // 0..0 screen.
        std::optional<double> reg_lon1;
        float reg_lon2;
        bool matches;
    };
    const Case cases[] = {
        {"800 is held exactly", 400, 800, 400, 800.0f, true},
        {"632.5 is held exactly", 400, 632.5, 400, 632.5f, true},
        {"632.8 never matches", 400, 632.8, 400, 632.8f, false},
        {"the float's own value matches", 400, static_cast<double>(632.8f), 400, 632.8f, true},
        {"start compared exactly", 400.1, 800, 400, 800.0f, false},
        {"the start is not rounded", 400.1, 800, 400.1, 800.0f, true},
        {"other end", 400, 700, 400, 800.0f, false},
        {"never filled, screen 0..0", 0, 0, std::nullopt, 0.0f, false},
        {"never filled, start screen", 0, 500, std::nullopt, 0.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(range_matches(c.lon1, c.lon2, c.reg_lon1, c.reg_lon2), c.matches) << c.what;
}

class Registers : public testing::Test {
  protected:
    std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
    Workspace& ws = *ws_;

    void spectrum(double n, double lon1, double lon2, float value) {
        ws.Num_Puntos = n;
        ws.Lon1 = lon1;
        ws.Lon2 = lon2;
        // Num_Puntos is a double, so the int index is compared against it directly.
        for (int i = 1; i <= n; ++i) ws.Espectro(i) = value;
    }
};

TEST_F(Registers, CopyInKeepsTheStartAsHeldAndTheEndAsAFloat) {
    spectrum(500, 400.1, 632.8, 2);
    for (char r : {'X', 'Y', 'Z'}) {
        EXPECT_FALSE(register_filled(ws, r)) << r;
        copy_into_register(ws, r);
        const ConstRegister reg = register_of(std::as_const(ws), r);
        EXPECT_EQ(reg.lon1, 400.1) << r;
        EXPECT_EQ(reg.lon2, 632.8f) << r;
        EXPECT_EQ(reg.values(500), 2) << r;
        // Point 501 lies beyond N and was never written, so it reads 0.
        EXPECT_EQ(reg.values(501), 0) << r;
        // The stored end is 632.8f, which widens to a value other than Lon2 = 632.8.
        EXPECT_FALSE(range_matches(ws, r)) << r;  // 632.8 is not a float
    }
    // Each register is its own.
    spectrum(500, 400, 800, 3);
    copy_into_register(ws, 'Y');
    EXPECT_EQ(ws.RegistroX(1), 2);
    EXPECT_EQ(ws.RegistroY(1), 3);
    EXPECT_EQ(ws.RegistroZ(1), 2);
    EXPECT_TRUE(range_matches(ws, 'Y'));
    EXPECT_FALSE(range_matches(ws, 'X'));
}

TEST_F(Registers, TakingBackAfterNGrewGivesTheLaterPointsWhatTheRegisterHeld) {
    spectrum(1000, 400, 800, 9);
    // A copy writes points 1..N only, so earlier contents beyond N stay in the register.
    copy_into_register(ws, 'X');  // X holds 9 at points 1..1000
    spectrum(500, 400, 800, 1);
    copy_into_register(ws, 'X');  // now 1 at 1..500, still 9 at 501..1000
    copy_into_register(ws, 'Y');  // Y was never filled beyond 500
    spectrum(1000, 400, 800, 5);

    // Taking back copies points 1..N of the register, including stale points that an earlier,
    // longer copy left there.
    copy_from_register(ws, 'X');
    EXPECT_EQ(ws.Espectro(500), 1);
    EXPECT_EQ(ws.Espectro(501), 9);
    EXPECT_EQ(ws.Espectro(1000), 9);
    EXPECT_EQ(ws.Espectro(1001), 0);  // beyond N: untouched

    copy_from_register(ws, 'Y');
    EXPECT_EQ(ws.Espectro(500), 1);
    // Y was only ever filled up to point 500, so its points 501..1000 come back as 0.
    EXPECT_EQ(ws.Espectro(501), 0);
    EXPECT_EQ(ws.Espectro(1000), 0);
}

TEST_F(Registers, TakingTheRangeGivesTheWidenedFloat) {
    spectrum(500, 400, 632.8, 1);
    copy_into_register(ws, 'Z');
    spectrum(500, 300, 700, 1);
    take_register_range(ws, 'Z');
    EXPECT_EQ(ws.Lon1, 400);
    // The range taken back ends at the widened float, which is why range_matches now holds.
    EXPECT_EQ(ws.Lon2, static_cast<double>(632.8f));
    EXPECT_TRUE(range_matches(ws, 'Z'));
}

TEST_F(Registers, AFailingCopyChangesNeitherSide) {
    spectrum(10, 400, 800, 4);
    copy_into_register(ws, 'X');
    ws.Espectro(1) = 6;

    // 1e39 is beyond the float maximum of about 3.4e38, so the end cannot be stored. The copy
    // raises error 6 before writing anything.
    ws.Lon2 = 1e39;  // beyond a float
    EXPECT_EQ(error_of([&] { copy_into_register(ws, 'X'); }), 6);
    EXPECT_EQ(ws.Lon2_RegX, 800);
    EXPECT_EQ(ws.RegistroX(1), 4);

    ws.Lon2 = 800;
    // 5001 points is above the limit that point_count enforces. Both copy directions raise error 9
    // without touching either table.
    ws.Num_Puntos = 5001;
    EXPECT_EQ(error_of([&] { copy_into_register(ws, 'X'); }), 9);
    EXPECT_EQ(ws.RegistroX(1), 4);
    EXPECT_EQ(error_of([&] { copy_from_register(ws, 'X'); }), 9);
    EXPECT_EQ(ws.Espectro(1), 6);
}

TEST_F(Registers, TheRegisterFileCarriesTheRegistersOwnRange) {
    ws.Num_Puntos = 4;
    ws.Lon1 = 400;
    ws.Lon2 = 632.8;
    const float values[] = {0.5f, 1.25f, 0, -2.75f};
    for (int i = 1; i <= 4; ++i) ws.Espectro(i) = values[i - 1];
    copy_into_register(ws, 'X');
    // The screen moves on; the file still says where the register came from.
    spectrum(4, 100, 200, 8);
    // Changing Lon1 and Lon1_Aux shows that the file does not take the current screen's range.
    ws.Lon1_Aux = 100;

    const std::string bytes = register_file_bytes(ws, 'X');
    EXPECT_EQ(bytes, read_file(std::string(LUMO_TEST_DATA) + "/register_x_small.ASC"));
    const SpectrumFileRead back = parse_spectrum_file(bytes);
    EXPECT_FALSE(back.error);
    EXPECT_EQ(back.lon1, 400);
    // The end reads back as exactly 632.8, not as the widened float held in the register.
    EXPECT_EQ(back.lon2, 632.8);  // loads back as the spectrum it was copied from
    EXPECT_TRUE(back.texts.empty());
}

TEST_F(Registers, TheRegisterFileHasNPlus3Lines) {
    spectrum(500, 400, 800, 1.5f);
    copy_into_register(ws, 'Z');
    const std::string bytes = register_file_bytes(ws, 'Z');
    // The file holds N, Lon1 and Lon2 on one line each, then one line per value, all ending in CR
    // LF: 3 + 500 = 503 lines.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 503);
    EXPECT_EQ(bytes.substr(0, 20), "500\r\n400\r\n800\r\n1.5\r\n");
}

}  // namespace
}  // namespace lumo
