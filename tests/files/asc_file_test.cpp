/*
 * Spectrum .ASC files are read from fixture bytes and inline strings, and the tests check how far
 * a read gets, which error stops it and whether the result counts as complete. They also check
 * that texts come back intact and that slot 9 yields a duration. File dialogs get their title,
 * filters and default filter from data_file_request. A SpectrumRecord is written straight to the
 * laboratory's byte layout, both with its texts and as a register file without them.
 */
#include "files/asc_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "files/file_io.h"
#include "files/records.h"

namespace lumo {
namespace {

// Fixtures are read whole from the directory named by LUMO_TEST_DATA.
std::string fixture(const std::string& name) {
    return read_file(std::string(LUMO_TEST_DATA) + "/" + name);
}

// How far a file is read and what stops it.
TEST(ParseSpectrumFile, ReadsAsFarAsTheFileGoes) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<double> n, lon1, lon2;
        std::size_t points, texts;
        // Error numbers seen below are 62 for input ending early, 9 for a refused count, 13 for a
        // point that is not a number and 6 for one beyond a float.
        int error;  // 0: none
        float last_point;
    };
    // A first line of 0 is read as 500 points, and a count of 5000 is accepted but the file then
    // ends, giving 62. A blank line after the points counts as one text.
    const Case cases[] = {
        {"a complete laboratory file", fixture("asc_small.ASC"), 4, 400, 800, 4, 14, 0, -2.75f},
        {"first line 0: 500 points", fixture("asc_zero_count.ASC"), 500, 400, 900, 500, 0, 0, 7},
        {"only N + 3 lines", fixture("asc_no_texts.ASC"), 3, 400, 800, 3, 0, 0, 3},
        {"ends among its texts", fixture("asc_partial_texts.ASC"), 2, 400, 800, 2, 5, 0, 2},
        {"shorter than its N", fixture("asc_short.ASC"), 10, 400, 800, 6, 0, 62, 6},
        {"6000 points: refused", fixture("asc_6000.ASC"), {}, {}, {}, 0, 0, 9, 0},
        {"negative count: refused", "-5\r\n400\r\n800\r\n", {}, {}, {}, 0, 0, 9, 0},
        {"fractional count: refused", "2.5\r\n400\r\n800\r\n1\r\n2\r\n", {}, {}, {}, 0, 0, 9, 0},
        {"5000 points fit", "5000\r\n1\r\n2\r\n", 5000, 1, 2, 0, 0, 62, 0},
        {"an empty file", "", {}, {}, {}, 0, 0, 62, 0},
        {"ends after its start wavelength", "2\r\n400\r\n", 2, 400, {}, 0, 0, 62, 0},
        {"a point that is not a number", "3\r\n400\r\n800\r\n1\r\nabc\r\n3\r\n", 3, 400, 800, 1, 0,
         13, 1},
        {"a point beyond a float", "2\r\n400\r\n800\r\n1\r\n1E39\r\n", 2, 400, 800, 1, 0, 6, 1},
        {"an old file with LF line ends", "2\n400\n800\n1\n2\n\"a\"\n", 2, 400, 800, 2, 1, 0, 2},
        {"a blank line after the points is a text", "1\r\n400\r\n800\r\n1\r\n\r\n", 1, 400, 800, 1,
         1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SpectrumFileRead r = parse_spectrum_file(c.bytes);
        EXPECT_EQ(r.num_puntos, c.n);
        EXPECT_EQ(r.lon1, c.lon1);
        EXPECT_EQ(r.lon2, c.lon2);
        EXPECT_EQ(r.points.size(), c.points);
        if (!r.points.empty()) {
            EXPECT_EQ(r.points.back(), c.last_point);
        }
        EXPECT_EQ(r.texts.size(), c.texts);
        EXPECT_EQ(r.error ? r.error->number : 0, c.error);
        // A read is complete only with no error and exactly kInfoTexts texts, which is 14 for
        // these files.
        EXPECT_EQ(r.complete(), c.error == 0 && c.texts == kInfoTexts);
    }
}

TEST(ParseSpectrumFile, ARefusedCountSaysWhatWasWrong) {
    const SpectrumFileRead r = parse_spectrum_file(fixture("asc_6000.ASC"));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(
        r.error->description,
        "Número de puntos del fichero no válido (6000): ha de ser un número entero de 1 a 5000");
}

TEST(ParseSpectrumFile, TextsComeBackWholeWithTheirCommasQuotesAndAccents) {
    const SpectrumFileRead small = parse_spectrum_file(fixture("asc_small.ASC"));
    ASSERT_EQ(small.texts.size(), 14u);
    // Commas, parentheses and accents inside a text are kept rather than splitting it, and a
    // trailing empty text still counts.
    EXPECT_EQ(small.texts[0], "GaAs, cara (100), niño");
    EXPECT_EQ(small.texts[11], "25 ºC");
    EXPECT_EQ(small.texts[13], "");

    const SpectrumFileRead quoted = parse_spectrum_file(fixture("asc_quote_in_text.ASC"));
    ASSERT_EQ(quoted.texts.size(), 14u);
    EXPECT_EQ(quoted.texts[0], "Muestra \"A\" pulida");
    EXPECT_EQ(quoted.texts[13], "dijo \"sí\"");
}

TEST(ParseSpectrumFile, AllFourteenTextsCarryTheDurationOfSlot9) {
    const SpectrumFileRead r = parse_spectrum_file(fixture("asc_500_110s.ASC"));
    ASSERT_TRUE(r.complete());
    EXPECT_EQ(duration_of_slot9(r.texts[9]), 110);
}

TEST(DataFileRequest, OffersBothFiltersWithTheAscOneFirst) {
    // Both requests offer the ASC filter as index 2, the second entry of the filter string. Only
    // saving asks before overwriting.
    const FileRequest save = data_file_request(true, "/datos/a.ASC");
    EXPECT_TRUE(save.save);
    EXPECT_TRUE(save.overwrite_prompt);
    EXPECT_EQ(save.title, "Seleccionar directorio y escribir el nombre del fichero");
    EXPECT_EQ(save.filter, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC");
    EXPECT_EQ(save.filter_index, 2);
    EXPECT_EQ(save.file_name, "/datos/a.ASC");

    const FileRequest open = data_file_request(false, "");
    EXPECT_FALSE(open.save);
    EXPECT_FALSE(open.overwrite_prompt);
    EXPECT_EQ(open.title, "Seleccionar el fichero de datos");
    EXPECT_EQ(open.filter, save.filter);
    EXPECT_EQ(open.filter_index, 2);
}

// The record written as it stands, with no workspace behind it: the laboratory's layout.
TEST(SpectrumRecordBytes, WriteTheLaboratoryLayoutToTheByte) {
    SpectrumRecord r;
    r.num_puntos = 4;
    r.lon1 = 400;
    r.lon2 = 800;
    r.values = {0.5f, 1.25f, 0, -2.75f};
    r.texts = {"GaAs, cara (100), niño",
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
    // Values are written in short form, so 0.5 becomes ".5", each line ending in CRLF.
    EXPECT_EQ(spectrum_record_bytes(r), fixture("asc_small.ASC"));
    // A register file: the first N + 3 lines, no texts.
    r.texts.clear();
    // With no texts only the count, both wavelengths and the values are written.
    EXPECT_EQ(spectrum_record_bytes(r), "4\r\n400\r\n800\r\n.5\r\n1.25\r\n0\r\n-2.75\r\n");
}

TEST(DurationOfSlot9, IsTheNumberBeforeTheLastTwoCharacters) {
    struct Case {
        const char* slot9;
        std::optional<double> duracion;
    };
    // The number is read from what precedes the last two characters, counted as characters rather
    // than bytes. For example "110" gives 1, and "110é" gives 11 because é is one character. Text
    // shorter than two characters gives no value, and a prefix without a leading number gives 0.
    const Case cases[] = {
        {"110 s", 110}, {"137.5 s", 137.5}, {"  60 s", 60},
        {"110", 1},     {"110é", 11},  // characters, not bytes
        {"s", {}},      {" s", 0},          {"abc s", 0},
        {"", {}},       {"x", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(duration_of_slot9(c.slot9), c.duracion) << c.slot9;
}

}  // namespace
}  // namespace lumo
