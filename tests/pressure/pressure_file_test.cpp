// The .PRE file: its exact bytes, reading it back, and files that must change nothing.
#include "pressure/pressure_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "files/file_io.h"
#include "support/errors.h"
#include "support/temp_folder.h"
#include "workspace/workspace.h"

namespace lumo {
namespace {

using test::error_of;

// Written in binary mode so the line ends reach the file exactly as given.
void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Three measurements: 325, 650, 162.5 mV at 3.25 mV/bar with 50, 100.5, 12.25 kbar.
Workspace three_measurements() {
    // After set_start_values the three measurements go to slots 1, 2 and 3, leaving Num_Medida at
    // 4 as the next free slot.
    Workspace ws;
    set_start_values(ws);
    const double mv[] = {325, 650, 162.5};
    const float kbar[] = {50, 100.5f, 12.25f};
    for (int i = 0; i < 3; ++i) {
        // The membrane value is stored as millivolts over 3.25, so 325, 650 and 162.5 become 100,
        // 200 and 50.
        ws.Pres_Membrana(ws.Num_Medida) = mv[i] / 3.25;
        ws.Presion_Medida(ws.Num_Medida) = kbar[i];
        ++ws.Num_Medida;
    }
    return ws;
}

TEST(PressureFile, ThreeMeasurementsAreWrittenWithTheEmptyNextSlot) {
    // Each record is slot, membrane and pressure with CR LF; the next free slot 4 follows with an
    // empty membrane and pressure 0.
    EXPECT_EQ(pressure_file_bytes(three_measurements()),
              "1,100,50\r\n2,200,100.5\r\n3,50,12.25\r\n4,,0\r\n");
}

TEST(PressureFile, WhatIsSavedLoadsBackWithTheNextFreeSlot) {
    test::TempFolder dir;
    const Workspace saved = three_measurements();
    Salvar_Presiones(saved, dir.at("a.PRE"));
    Workspace ws;
    set_start_values(ws);
    int line = -1;
    Cargar_Presiones(ws, dir.at("a.PRE"), line);
    EXPECT_EQ(ws.Num_Medida, 4);
    EXPECT_EQ(ws.Pres_Membrana, saved.Pres_Membrana);
    EXPECT_EQ(ws.Presion_Medida, saved.Presion_Medida);
}

// Each case gives the file's bytes and the Num_Medida it leaves: records 1, 2 and 7 give 7, the
// full table 101, a last record 100 with an empty membrane 100, and LF ends without a final one 3.
TEST(PressureFile, RecordsNamedInTheFileFillTheirSlotsOnly) {
    struct Case {
        const char* what;
        std::string bytes;
        int num_medida;
        bool names_slot_5 = false;
    };
    std::string full;
    for (int i = 1; i <= 100; ++i) full += std::to_string(i) + "," + std::to_string(i) + ",1\r\n";
    const Case cases[] = {
        {"records 1, 2, 7", "1,10,5\r\n2,20,6\r\n7,70,7\r\n", 7},
        {"a full table", full, 101, true},
        {"slot 100 empty is the next", "99,5,1\r\n100,,0\r\n", 100},
        {"LF line ends and no final line end", "1,10,5\n3,30,6", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        write(dir.at("t.PRE"), c.bytes);
        Workspace ws;
        set_start_values(ws);
        // Only the full table names slot 5, overwriting the 9 with its pressure 1.
        ws.Presion_Medida(5) = 9;  // a slot the files do not name keeps its value
        int line = 0;
        Cargar_Presiones(ws, dir.at("t.PRE"), line);
        EXPECT_EQ(ws.Num_Medida, c.num_medida);
        EXPECT_EQ(ws.Presion_Medida(5), c.names_slot_5 ? 1.0f : 9.0f);
    }
    Workspace ws;
    int line = 0;
    // read_pressure_records parses text alone; an empty membrane field reads as no value.
    EXPECT_EQ(read_pressure_records("1,10,5\r\n2,20,6\r\n7,70,7\r\n", line).back().membrana, 70);
    EXPECT_FALSE(read_pressure_records("4,,0\r\n", line).back().membrana);
}

TEST(PressureFile, ABadFileChangesNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        int error;
        int line;
    };
    const Case cases[] = {
        {"an empty file", "", 62, 1},
        {"record 0", "1,10,5\r\n0,20,6\r\n", 9, 2},
        {"record 101", "1,10,5\r\n101,20,6\r\n", 9, 2},
        {"record x", "1,10,5\r\nx,20,6\r\n", 13, 2},
        {"a membrane that is no number", "1,10,5\r\n2,abc,6\r\n", 13, 2},
        {"a pressure that is no number", "1,10,5\r\n2,20,6 kbar\r\n", 13, 2},
        {"a pressure beyond a float", "1,10,1E+39\r\n", 6, 1},
        {"a record cut short", "1,10,5\r\n2,20", 62, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        write(dir.at("bad.PRE"), c.bytes);
        Workspace ws = three_measurements();
        const Workspace before = ws;
        int line = 0;
        EXPECT_EQ(error_of([&] { Cargar_Presiones(ws, dir.at("bad.PRE"), line); }), c.error);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(ws.Num_Medida, before.Num_Medida);
        EXPECT_EQ(ws.Pres_Membrana, before.Pres_Membrana);
        // Nothing is stored even when earlier records in the file were good.
        EXPECT_EQ(ws.Presion_Medida, before.Presion_Medida);
    }
}

TEST(PressureFile, AMissingFileIsReportedAndChangesNothing) {
    test::TempFolder dir;
    Workspace ws = three_measurements();
    int line = -1;
    // A missing file raises code 53 and sets line to 0 from the -1 it was given.
    EXPECT_EQ(error_of([&] { Cargar_Presiones(ws, dir.at("none.PRE"), line); }), 53);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(ws.Num_Medida, 4);
}

// With all 100 slots filled, Num_Medida is 101, yet the file ends at record 100 with no empty slot
// after it, and loading it gives back 101.
TEST(PressureFile, AFullTableSavesItsHundredSlotsAndLoadsBackFull) {
    test::TempFolder dir;
    Workspace ws;
    set_start_values(ws);
    for (int i = 1; i <= 100; ++i) {
        ws.Pres_Membrana(i) = i;
        ws.Presion_Medida(i) = static_cast<float>(2 * i);
    }
    ws.Num_Medida = 101;
    Salvar_Presiones(ws, dir.at("full.PRE"));
    const std::string bytes = read_file(dir.at("full.PRE"));
    const std::string last = "\r\n100,100,200\r\n";
    ASSERT_GT(bytes.size(), last.size());
    EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);  // no record 101
    Workspace back;
    set_start_values(back);
    int line = 0;
    Cargar_Presiones(back, dir.at("full.PRE"), line);
    EXPECT_EQ(back.Num_Medida, 101);
    EXPECT_EQ(back.Presion_Medida, ws.Presion_Medida);
}

}  // namespace
}  // namespace lumo
