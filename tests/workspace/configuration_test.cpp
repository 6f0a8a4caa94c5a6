/*
 * Tests the three-number configuration file. configuration_bytes writes each number on its own
 * CRLF line, with no leading zero and with an exponent for large values. Escribir_Configuracion
 * writes what Leer_Configuracion reads back into Tiempo_Fijo, Factor_Barrido and Intervalo_Fijo.
 * It creates missing folders and replaces an existing file. A failed write throws a RunError with
 * a number and leaves what was already on disk as it was.
 */
#include "workspace/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/file_io.h"
#include "files/run_error.h"
#include "support/temp_folder.h"
#include "workspace/settings.h"
#include "workspace/workspace.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

TEST(Configuration, ThreeBareNumbersOnePerLine) {
    struct Case {
        double tiempo, factor;
        float intervalo;
        const char* bytes;
    };
    const Case cases[] = {
        {12.5, 3, 0.25f, "12.5\r\n3\r\n.25\r\n"},
        {0, 0, 0, "0\r\n0\r\n0\r\n"},
        {-1.5, 1e20, 0.1f, "-1.5\r\n1E+20\r\n.1\r\n"},  // the float keeps 7 digits
        {1.0 / 3, 2, 1.0f / 3, ".333333333333333\r\n2\r\n.3333333\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(configuration_bytes(c.tiempo, c.factor, c.intervalo), c.bytes) << c.bytes;
}

TEST(Configuration, WhatIsWrittenIsReadBackAtStart) {
    const std::string path = (test::scratch_folder() / "lumo.ini").string();
    Escribir_Configuracion(path, 12.5, 3, 0.1f);
    Workspace ws;
    Leer_Configuracion(ws, path);
    EXPECT_EQ(ws.Tiempo_Fijo, 12.5);
    EXPECT_EQ(ws.Factor_Barrido, 3);
    // The float goes out as ".1" and must come back as exactly 0.1f for this exact comparison to
    // pass.
    EXPECT_EQ(ws.Intervalo_Fijo, 0.1f);
}

TEST(Configuration, MakesAMissingFolderAndReplacesTheFile) {
    const std::string path = (test::scratch_folder() / "a" / "b" / "lumo.ini").string();
    Escribir_Configuracion(path, 1, 2, 3);
    // The second write replaces the first, so the file holds only 4, 5 and 6.
    Escribir_Configuracion(path, 4, 5, 6);
    EXPECT_EQ(read_file(path), "4\r\n5\r\n6\r\n");
}

TEST(Configuration, AFailureRaisesAndLeavesWhatWasThere) {
    const fs::path folder = test::scratch_folder();
    // A plain file and a folder named lumo.ini block the writes below, and the last two checks
    // show that both survive.
    write_file_replacing((folder / "blocker").string(), "x");
    fs::create_directories(folder / "lumo.ini" / "inside");
    struct Case {
        std::string path;
        int number;
    };
    const Case cases[] = {
        {(folder / "blocker" / "lumo.ini").string(), 76},  // a file where the folder goes
        {(folder / "lumo.ini").string(), 75},              // a folder where the file goes
        {"", 52},
    };
    for (const Case& c : cases) {
        try {
            Escribir_Configuracion(c.path, 1, 2, 3);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const RunError& e) {
            EXPECT_EQ(e.number, c.number) << c.path;
        }
    }
    EXPECT_EQ(read_file((folder / "blocker").string()), "x");
    EXPECT_TRUE(fs::is_directory(folder / "lumo.ini" / "inside"));
}

}  // namespace
}  // namespace lumo
