/*
 * Tests for the bytes of the two sample files written from a run: the maxima file with one
 * wavelength a line, and the tracking file with value, wavelength and intensity a line, each ended
 * by CR LF. The entry count comes from Num_Max_Pedidos, and only entries 1 to that count are
 * written.
 */
#include "sample/sample_files.h"

#include <gtest/gtest.h>

#include <string>

#include "files/records.h"
#include "support/errors.h"

namespace lumo {
namespace {

using test::error_of;

TEST(MaximaFile, OneBareWavelengthALineForEveryRequestedEntry) {
    Workspace ws;
    ws.Num_Max_Pedidos = 4;
    const float lon[] = {600, 620.5f, 640, 660};
    for (int i = 1; i <= 4; ++i) ws.Lon_Maximos(i) = lon[i - 1];
    ws.Lon_Maximos(5) = 680;  // beyond the count: not written
    // Numbers are written in their shortest form: 600 with no decimals and 620.5 as typed.
    EXPECT_EQ(maxima_file_bytes(ws), "600\r\n620.5\r\n640\r\n660\r\n");
}

TEST(MaximaFile, EntriesNotMarkedInTheRunKeepTheirValues) {
    Workspace ws;
    ws.Num_Max_Pedidos = 3;
    ws.Lon_Maximos(1) = 600;
    ws.Lon_Maximos(2) = 620;
    // Entry 3 was never set, so it is written with its default of 0.
    EXPECT_EQ(maxima_file_bytes(ws), "600\r\n620\r\n0\r\n");
}

TEST(TrackingFile, ValueWavelengthAndIntensityALine) {
    Workspace ws;
    ws.Num_Max_Pedidos = 3;
    const float rows[][3] = {{300, 694.2f, 5.1f}, {250, 694.0f, 4.8f}, {200, 693.8f, 4.5f}};
    for (int i = 1; i <= 3; ++i) {
        ws.Sigue_Magnitud(i) = rows[i - 1][0];
        ws.Sigue_Lon(i) = rows[i - 1][1];
        ws.Sigue_Int(i) = rows[i - 1][2];
    }
    const std::string bytes = tracking_file_bytes(ws);
    // 694.0f is written as 694, and the fields are separated by commas.
    EXPECT_EQ(bytes, "300,694.2,5.1\r\n250,694,4.8\r\n200,693.8,4.5\r\n");
    // And the laboratory's reader takes the values back as they were kept.
    RecordReader in(bytes);
    for (const auto& row : rows)
        for (float v : row) EXPECT_EQ(static_cast<float>(in.number()), v);
    EXPECT_TRUE(in.eof());
}

TEST(SampleFiles, ACountOfZeroOrLessGivesAnEmptyFile) {
    for (std::int16_t n : {0, -4}) {
        Workspace ws;
        ws.Num_Max_Pedidos = n;
        EXPECT_EQ(maxima_file_bytes(ws), "") << n;
        EXPECT_EQ(tracking_file_bytes(ws), "") << n;
    }
}

TEST(SampleFiles, ACountOfAHundredFillsTheTablesAndNoMore) {
    Workspace ws;
    ws.Num_Max_Pedidos = 100;
    ws.Lon_Maximos(100) = 800;
    const std::string bytes = maxima_file_bytes(ws);
    // Entries 1 to 99 are each "0\r\n" (3 bytes) and the last is "800\r\n" (5 bytes), giving 99 ·
    // 3 + 5 bytes.
    EXPECT_EQ(bytes.size(), 99 * 3 + 5u);
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "800\r\n");
    ws.Num_Max_Pedidos = 101;  // never accepted by Num_Max; refused rather than read past
    // Both writers raise error 9 for a count of 101 instead of writing anything.
    EXPECT_EQ(error_of([&] { maxima_file_bytes(ws); }), 9);
    EXPECT_EQ(error_of([&] { tracking_file_bytes(ws); }), 9);
}

}  // namespace
}  // namespace lumo
