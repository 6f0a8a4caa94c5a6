// The .ABS file: what Salvar writes, and what the readers accept and refuse.
#include "absorption/abs_file.h"

#include <gtest/gtest.h>

#include <string>

#include "files/run_error.h"

namespace lumo {
namespace {

// Only points 3 to 5 are filled: energies 1240/420, 1240/430 and 1240/440 eV, and α just above
// 100, 133.3 and 166.7. The added 1e-9 makes α need all its written digits.
Workspace sample_spectrum() {
    Workspace ws;
    ws.Alfa_Inicio = 3;
    ws.Alfa_Fin = 5;
    ws.Ener_Min = 2.638298;
    // 1240/420 is 2.952380952380952..., which the expected bytes show cut to 15 significant
    // digits, 2.95238095238095.
    ws.Ener_Max = 1240.0 / 420;
    ws.Alfa_Max = 116.20228977186259;
    for (int i = 3; i <= 5; ++i) {
        ws.Energia(i) = static_cast<float>(1240.0 / (400 + (i - 1) * 10));
        ws.Alfa(i) = 100.0 / 3 * i + 1e-9;
    }
    return ws;
}

TEST(AbsFile, WrittenAndReadBackEveryValueIsThere) {
    const Workspace ws = sample_spectrum();
    const std::string bytes = abs_file_bytes(ws);
    // The substring ends at the second CR LF, so only the range line and the limits line are
    // compared.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n", bytes.find("\r\n") + 2)),
              "3,5\r\n2.638298,2.95238095238095");
    Workspace back;
    store_abs_file(back, parse_abs_file(bytes));
    EXPECT_EQ(back.Alfa_Inicio, 3);
    EXPECT_EQ(back.Alfa_Fin, 5);
    EXPECT_EQ(back.Ener_Min, ws.Ener_Min);
    EXPECT_NEAR(back.Ener_Max, ws.Ener_Max, 1e-14);
    EXPECT_NEAR(back.Alfa_Max, ws.Alfa_Max, 1e-12);
    for (int i = 3; i <= 5; ++i) {
        // Energies are written with a 32-bit float's 7 digits.
        EXPECT_NEAR(back.Energia(i) / ws.Energia(i), 1, 5e-7);
        EXPECT_NEAR(back.Alfa(i) / ws.Alfa(i), 1, 1e-14) << "α to 15 digits";
    }
}

TEST(AbsFile, AnEmptyRangeHasThreeLinesAndIsNoFileToRead) {
    Workspace ws = sample_spectrum();
    ws.Alfa_Inicio = 6;
    const std::string bytes = abs_file_bytes(ws);
    EXPECT_EQ(bytes, "6,5\r\n2.638298,2.95238095238095\r\n116.202289771863,0\r\n");
    try {
        parse_abs_file(bytes);
        ADD_FAILURE() << "an empty range was read";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 9);
        EXPECT_EQ(e.line, 1);
    }
}

// Each refusal comes with the line where reading stopped, which the window's report names.
TEST(AbsFile, FilesThatCannotBeReadWhole) {
    struct Case {
        const char* what;
        const char* bytes;
        int number;
        int line;
    };
    const Case cases[] = {
        {"a range from point 0", "0,10\r\n1,2\r\n5,0\r\n", 9, 1},
        {"a range beyond the tables", "1,6000\r\n1,2\r\n5,0\r\n", 9, 1},
        {"an empty range", "7000,6000\r\n1,2\r\n5,0\r\n", 9, 1},
        {"an empty range within the tables", "10,3\r\n1,2\r\n5,0\r\n", 9, 1},
        {"an end beyond a 16-bit index", "1,40000\r\n1,2\r\n5,0\r\n", 9, 1},
        {"a negative start", "-3,2\r\n1,2\r\n5,0\r\n", 9, 1},
        {"shorter than its range", "1,3\r\n1,2\r\n5,0\r\n1.5,2\r\n1.6,3\r\n", 62, 6},
        {"no limits", "1,3\r\n", 62, 2},
        {"an index that is not whole", "1.5,3\r\n1,2\r\n5,0\r\n", 13, 1},
        {"a text for a number", "1,1\r\n1,2\r\n5,0\r\nabc,2\r\n", 13, 4},
        {"an energy beyond a 32-bit float", "1,1\r\n1,2\r\n5,0\r\n1E+40,2\r\n", 6, 4},
    };
    // Each case must raise; a case that reads records a failure and the loop goes on to the next.
    for (const Case& c : cases) {
        try {
            parse_abs_file(c.bytes);
            ADD_FAILURE() << c.what << ": read";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number, c.number) << c.what;
            EXPECT_EQ(e.line, c.line) << c.what;
        }
    }
}

TEST(AbsFile, LoadingKeepsTheWindowsLimitsAndTop) {
    Workspace ws;
    ws.Ener_Min = 1;
    ws.Ener_Max = 2;
    ws.Alfa_Max = 50;
    // Loading keeps the window's own Ener_Min and Alfa_Max and puts the file's limits in
    // Ener_Min_Fichero and Ener_Max_Fichero.
    load_abs_points(ws, parse_abs_file(abs_file_bytes(sample_spectrum())));
    EXPECT_EQ(ws.Ener_Min, 1);
    EXPECT_EQ(ws.Alfa_Max, 50);
    EXPECT_EQ(ws.Ener_Min_Fichero, 2.638298);
    // Ener_Max_Fichero is a float, so the expected value is rounded the same way before the exact
    // comparison.
    EXPECT_EQ(ws.Ener_Max_Fichero, static_cast<float>(1240.0 / 420));
    EXPECT_EQ(ws.Alfa_Inicio, 3);
}

}  // namespace
}  // namespace lumo
