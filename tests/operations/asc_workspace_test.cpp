/*
 * Tests writing a workspace in the laboratory spectrum file layout, reading such files with
 * parse_spectrum_file, and storing a read into a workspace with store_spectrum_read. Fixture files
 * from the test data directory are compared byte for byte. Round trips load a file, store the
 * read, copy the range from the read by hand, and save again. timing_from_slot9 is tested
 * separately: it turns the duration text of slot 9 into a duration and a clock interval per point.
 */
#include "operations/asc_workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "files/file_io.h"
#include "files/records.h"

namespace lumo {
namespace {

// Reads a fixture from the directory that LUMO_TEST_DATA names.
std::string fixture(const std::string& name) {
    return read_file(std::string(LUMO_TEST_DATA) + "/" + name);
}

// Counts line feeds, which equals the line count when every line ends in CR LF.
std::size_t line_count(const std::string& bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// The spectrum that asc_small.ASC holds, as the workspace holds it.
std::unique_ptr<Workspace> small_spectrum() {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 4;
    ws->Lon1 = 400;
    ws->Lon2 = 800;
    const float values[] = {0.5f, 1.25f, 0, -2.75f};
    for (int i = 1; i <= 4; ++i) ws->Espectro(i) = values[i - 1];
    // Slot 13 is left empty so that an empty text is written and read too. The accented characters
    // test that texts keep their bytes.
    const char* texts[kInfoTexts] = {"GaAs, cara (100), niño",
                                     "Jobin Yvon HR640",
                                     "0.5 mm",
                                     "100 nm/min",
                                     "Fotomultiplicador",
                                     "Lock-in",
                                     "10 mV",
                                     "300 ms",
                                     "400 nm - 800 nm",
                                     "110 s",
                                     "1 atm",
                                     "25 ºC",
                                     "14/05/2024 (10:05:09)",
                                     ""};
    for (int k = 0; k < kInfoTexts; ++k) ws->Datos_Info(k) = texts[k];
    // Setting slot 14 checks that the writer stops at kInfoTexts slots.
    ws->Datos_Info(14) = "never written";  // slots beyond 13 stay out of the file
    return ws;
}

TEST(SpectrumFileBytes, WriteTheLaboratoryLayoutToTheByte) {
    EXPECT_EQ(spectrum_file_bytes(*small_spectrum()), fixture("asc_small.ASC"));
}

TEST(SpectrumFileBytes, ALaboratoryFileLoadedAndSavedAgainIsTheSameFile) {
    const std::string original = fixture("asc_small.ASC");
    auto ws = std::make_unique<Workspace>();
    const SpectrumFileRead read = parse_spectrum_file(original);
    ASSERT_FALSE(read.error);
    store_spectrum_read(*ws, read);
    // The range is set from the read before saving; the saved bytes must equal the fixture's
    // exactly.
    ws->Lon1 = *read.lon1;
    ws->Lon2 = *read.lon2;
    EXPECT_EQ(spectrum_file_bytes(*ws), original);
}

// Error 9 is raised and no bytes are returned for a count of 5001, one past the 5000 the tables
// hold.
TEST(SpectrumFileBytes, ACountBeyondTheTablesIsRefusedBeforeAnyByte) {
    auto ws = small_spectrum();
    ws->Num_Puntos = 5001;
    try {
        spectrum_file_bytes(*ws);
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 9);
    }
}

TEST(SpectrumFileBytes, AQuoteInsideATextIsWrittenAsTyped) {
    auto ws = small_spectrum();
    ws->Datos_Info(0) = "Muestra \"A\"";
    const std::string bytes = spectrum_file_bytes(*ws);
    // The quote is not doubled or escaped, so the line reads "Muestra "A"" inside the outer
    // quotes.
    EXPECT_NE(bytes.find("\r\n\"Muestra \"A\"\"\r\n"), std::string::npos);
}

// The interval is the duration spread over the points, minus 20 ms. For 110 s over 500 points: 220
// − 20 = 200 ms. For "110é" the two characters dropped are "0é", leaving 11 s over 1 point: 11000
// − 20 = 10980. For 10.49 s: 20.98 − 20 leaves under 1 ms, which is refused.
TEST(TimingFromSlot9, TakesTheDurationWithoutTheLastTwoCharacters) {
    struct Case {
        const char* slot9;
        double n;
        std::optional<double> duracion;
        std::int32_t intervalo;
    };
    const Case cases[] = {
        {"110 s", 500, 110, 200},  {"137.5 s", 500, 137.5, 255},
        {"220 s", 1000, 220, 200}, {"10.5 s", 500, 10.5, 1},  // the least interval the timer takes
        {"10.49 s", 500, {}, 0},                              // 0 ms: left as it was
        {"5 s", 500, {}, 0},                                  // negative
        {"110", 500, {}, 0},                                  // "1" s: 2 - 20 ms
        {"", 500, {}, 0},                                     // too short to hold " s"
        {"s", 500, {}, 0},         {" s", 500, {}, 0},        // no number: 0 s
        {"abc s", 500, {}, 0},     {"1E300 s", 500, {}, 0},   // beyond 32 bits
        {"110é", 1, 11, 10980},                               // characters, not bytes
        {"  60 s", 100, 60, 580},                             // leading blanks skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot9);
        const auto t = timing_from_slot9(c.slot9, c.n);
        ASSERT_EQ(t.has_value(), c.duracion.has_value());
        if (!t) continue;
        EXPECT_EQ(t->duracion, *c.duracion);
        EXPECT_EQ(t->intervalo, c.intervalo);
    }
}

// A damaged read must leave every field as it was, including the count, the points, the texts and
// the timing.
TEST(StoreSpectrumRead, AReadThatFailedStoresNothing) {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 500;
    ws->Lon1 = 100;
    ws->Lon2 = 200;
    ws->Lon1_Aux = 100;
    ws->Duracion = 77;
    ws->Intervalo_Reloj = 123;
    for (int i = 1; i <= 10; ++i) ws->Espectro(i) = 9;
    for (int k = 0; k <= 13; ++k) ws->Datos_Info(k) = "old";

    for (const char* damaged : {"asc_short.ASC", "asc_6000.ASC"}) {
        SCOPED_TRACE(damaged);
        const SpectrumFileRead read = parse_spectrum_file(fixture(damaged));
        ASSERT_TRUE(read.error);
        store_spectrum_read(*ws, read);
        EXPECT_EQ(ws->Num_Puntos, 500);
        EXPECT_EQ(ws->Lon1_Aux, 100);
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(ws->Espectro(i), 9) << i;
        EXPECT_EQ(ws->Datos_Info(0), "old");
        EXPECT_EQ(ws->Duracion, 77);
        EXPECT_EQ(ws->Intervalo_Reloj, 123);
    }

    // Texts present replace only their own slots.
    store_spectrum_read(*ws, parse_spectrum_file(fixture("asc_partial_texts.ASC")));
    EXPECT_EQ(ws->Datos_Info(0), "Muestra C");
    EXPECT_EQ(ws->Datos_Info(4), "Ge");
    EXPECT_EQ(ws->Datos_Info(5), "old");
    EXPECT_EQ(ws->Duracion, 77);

    // A file without every text brings no timing, so the flag stays clear.
    EXPECT_FALSE(ws->interval_from_duration);

    // A complete file brings its timing, which the scan then keeps to.
    const auto timing = store_spectrum_read(*ws, parse_spectrum_file(fixture("asc_500_110s.ASC")));
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->intervalo, 200);
    EXPECT_EQ(ws->Duracion, 110);
    EXPECT_EQ(ws->Intervalo_Reloj, 200);
    EXPECT_TRUE(ws->interval_from_duration);
}

TEST(SpectrumFileBytes, A500PointSpectrumTakes517LinesAndComesBackTheSame) {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 500;
    ws->Lon1 = 400;
    ws->Lon2 = 632.8;
    // Values of up to six digits, as a float holds them.
    for (int i = 1; i <= 500; ++i) ws->Espectro(i) = static_cast<float>(i * 0.0123 - 1.5);
    ws->Espectro(7) = 1.5e-7f;
    for (int k = 0; k < kInfoTexts; ++k) ws->Datos_Info(k) = "texto " + std::to_string(k);

    const std::string bytes = spectrum_file_bytes(*ws);
    // The 517 lines are 3 header lines (count, Lon1, Lon2), 500 values and 14 texts.
    EXPECT_EQ(line_count(bytes), 517u);
    const SpectrumFileRead r = parse_spectrum_file(bytes);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.lon1, 400);
    EXPECT_EQ(r.lon2, 632.8);
    ASSERT_EQ(r.points.size(), 500u);
    for (int i = 1; i <= 500; ++i)
        EXPECT_EQ(r.points[static_cast<std::size_t>(i - 1)], ws->Espectro(i)) << i;
    ASSERT_EQ(r.texts.size(), 14u);
    for (int k = 0; k < kInfoTexts; ++k)
        EXPECT_EQ(r.texts[static_cast<std::size_t>(k)], ws->Datos_Info(k));
}

// An intensity carries seven digits in the file, fewer than some floats need: it comes back as
// the float nearest its seven digits, and from then on saving and loading change nothing.
TEST(SpectrumFileBytes, AnIntensityKeepsSevenDigitsAndIsStableAfterOneSave) {
    auto ws = std::make_unique<Workspace>();
    ws->Num_Puntos = 500;
    for (int i = 1; i <= 500; ++i) ws->Espectro(i) = static_cast<float>(i) * 0.0123f - 1.5f;
    ws->Espectro(1) = 12345678.0f;

    const std::string first = spectrum_file_bytes(*ws);
    // The fresh workspace's range is 0 to 0. 12345678 is written with seven significant digits as
    // 1.234568E+07 and loads as 12345680.
    EXPECT_EQ(first.substr(0, 25), "500\r\n0\r\n0\r\n1.234568E+07\r\n");
    auto loaded = std::make_unique<Workspace>();
    store_spectrum_read(*loaded, parse_spectrum_file(first));
    EXPECT_EQ(loaded->Espectro(1), 12345680.0f);
    for (int i = 2; i <= 500; ++i) {
        EXPECT_NEAR(loaded->Espectro(i), ws->Espectro(i), 1e-6 * std::fabs(ws->Espectro(i))) << i;
    }
    // Once loaded from the file, the values save to the same bytes.
    EXPECT_EQ(spectrum_file_bytes(*loaded), first);
}

}  // namespace
}  // namespace lumo
