#include "files/records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/number_text.h"
#include "files/run_error.h"
#include "support/errors.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

using test::error_of;

TEST(RecordWriter, WritesTheExactBytesOfTheRecordForm) {
    RecordWriter w;
    w.number(500.0).end_record();
    w.number(632.8f).end_record();
    w.number(static_cast<double>(632.8f)).end_record();
    w.number(-0.25).empty().text("Información").end_record();
    w.empty().end_record();
    w.number(1.5e-7f).number(12345678.0f).number(0.5).end_record();
    w.text("").empty().end_record();
    EXPECT_EQ(w.bytes(),
              "500\r\n"
              "632.8\r\n"
              "632.799987792969\r\n"
              "-.25,,\"Informaci\xF3n\"\r\n"
              "\r\n"
              "1.5E-07,1.234568E+07,.5\r\n"
              "\"\",\r\n");
}

TEST(RecordWriter, AnUnwritableNumberWritesNothing) {
    RecordWriter w;
    w.number(1.0);
    EXPECT_EQ(error_of([&] { w.number(std::numeric_limits<double>::infinity()); }), 6);
    w.number(2.0).end_record();
    EXPECT_EQ(w.bytes(), "1,2\r\n");
}

TEST(RecordWriter, TextsOutsideWindows1252BecomeQuestionMarks) {
    RecordWriter w;
    w.text("λ = 632,8 nm — €").end_record();
    EXPECT_EQ(w.bytes(), "\"? = 632,8 nm \x97 \x80\"\r\n");
}

TEST(RecordReader, ReadsBackWhatTheWriterWrote) {
    RecordWriter w;
    w.number(500.0).end_record();
    w.number(-0.25).empty().text("Información, ópticas").end_record();
    w.number(632.8f).number(1.5e-7f).end_record();
    w.text("").end_record();
    w.empty().end_record();

    RecordReader r(w.bytes());
    EXPECT_EQ(r.number(), 500);
    EXPECT_EQ(r.number(), -0.25);
    EXPECT_EQ(r.number(), 0);  // the empty field
    EXPECT_EQ(r.text(), "Información, ópticas");
    EXPECT_EQ(to_float(r.number()), 632.8f);
    EXPECT_EQ(to_float(r.number()), 1.5e-7f);
    EXPECT_EQ(r.text(), "");
    EXPECT_FALSE(r.eof());
    EXPECT_EQ(r.text(), "");  // the empty record
    EXPECT_TRUE(r.eof());
}

TEST(RecordReader, AFloatComesBackWithItsSevenWrittenDigits) {
    RecordWriter w;
    w.number(12345678.0f).end_record();
    RecordReader r(w.bytes());
    EXPECT_EQ(r.number(), 12345680.0);
}

TEST(RecordReader, ReadingAtTheEndIsInputPastEndOfFile) {
    RecordReader r("1\r\n\"a\"\r\n");
    EXPECT_EQ(r.number(), 1);
    EXPECT_EQ(r.text(), "a");
    ASSERT_TRUE(r.eof());
    EXPECT_EQ(error_of([&] { r.number(); }), 62);
    EXPECT_EQ(error_of([&] { r.text(); }), 62);
    EXPECT_EQ(error_of([&] { r.line_text(); }), 62);

    RecordReader empty_file("");
    EXPECT_TRUE(empty_file.eof());
    EXPECT_EQ(error_of([&] { empty_file.number(); }), 62);
}

TEST(RecordReader, AFieldThatIsNotANumberIsATypeMismatch) {
    for (const char* field : {"abc", "1e", "1.2.3", "--5", "5 5", "2abc", "\"abc\"", "."}) {
        RecordReader r(std::string(field) + "\r\n");
        EXPECT_EQ(error_of([&] { r.number(); }), 13) << field;
    }
    RecordReader too_large("1e999\r\n");
    EXPECT_EQ(error_of([&] { too_large.number(); }), 6);
}

TEST(RecordReader, AcceptsEveryNumberForm) {
    RecordReader r(" 5 ,\t-.5,5.,1D3,+3,1.5E-07,\"7\", ,-0\r\n");
    for (double expected : {5.0, -0.5, 5.0, 1000.0, 3.0, 1.5e-7, 7.0, 0.0, 0.0}) {
        EXPECT_EQ(r.number(), expected);
    }
    EXPECT_TRUE(r.eof());
}

TEST(RecordReader, FieldsEndAtCommasAndLineEnds) {
    RecordReader r("  plain text  ,\"a,b\"  junk ,\"open\r\nlast,\r\n");
    EXPECT_EQ(r.text(), "plain text");  // unquoted: blanks around it trimmed
    EXPECT_EQ(r.text(), "a,b");         // quoted: a comma inside belongs to the text
    EXPECT_EQ(r.text(), "open");        // an unclosed quote ends with its line
    EXPECT_EQ(r.text(), "last");
    EXPECT_FALSE(r.eof());
    EXPECT_EQ(r.text(), "");  // after a final comma comes one empty field
    EXPECT_TRUE(r.eof());
}

// The same records with each line-end style, with an empty line in the middle and the last
// line with and without its line end.
TEST(RecordReader, EveryLineEndStyleReadsTheSame) {
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        for (const bool final_eol : {true, false}) {
            RecordReader r("1" + eol + eol + "\"x\"" + eol + "2,3" + (final_eol ? eol : ""));
            SCOPED_TRACE(testing::Message()
                         << "line end " << eol.size() << " bytes, final " << final_eol);
            EXPECT_EQ(r.number(), 1);
            EXPECT_EQ(r.number(), 0);  // the empty line is one empty field
            EXPECT_EQ(r.text(), "x");
            EXPECT_EQ(r.number(), 2);
            EXPECT_FALSE(r.eof());
            EXPECT_EQ(r.number(), 3);
            EXPECT_TRUE(r.eof());
        }
    }
}

TEST(RecordReader, CtrlZEndsTheData) {
    RecordReader r("5\r\n\x1A");
    EXPECT_EQ(r.number(), 5);
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(error_of([&] { r.number(); }), 62);

    RecordReader early(
        "5\r\n\x1A"
        "6\r\n");
    EXPECT_EQ(early.number(), 5);
    EXPECT_TRUE(early.eof());
}

// A Ctrl-Z wherever it stands ends the data there: in the middle of a number, of a quoted or
// a plain text, of a line read whole, or after blanks.
TEST(RecordReader, CtrlZEndsTheDataInTheMiddleOfAField) {
    struct Case {
        const char* bytes;
        char read;  // 'n' number, 't' text, 'l' line text
        const char* expected;
    };
    const Case cases[] = {
        {"12\x1A"
         "34\r\n",
         'n', "12"},
        {"12  \x1A"
         "34\r\n",
         'n', "12"},
        {"1.5E\x1A"
         "07\r\n",
         'n', ""},  // 13: "1.5E" is no number
        {"\"ab\x1A"
         "cd\"\r\n",
         't', "ab"},
        {"ab\x1A"
         "cd,5\r\n",
         't', "ab"},
        {"\"ab\" cd\x1A"
         "ef\r\n",
         'l', "ab"},
        {"  \x1A"
         "5\r\n",
         't', ""},
    };
    for (const Case& c : cases) {
        RecordReader r(c.bytes);
        SCOPED_TRACE(c.bytes);
        if (c.read == 'n') {
            if (*c.expected) {
                EXPECT_EQ(r.number(), std::stod(c.expected));
            } else {
                EXPECT_EQ(error_of([&] { r.number(); }), 13);
            }
        } else {
            EXPECT_EQ(c.read == 't' ? r.text() : r.line_text(), c.expected);
        }
        EXPECT_TRUE(r.eof());
        EXPECT_EQ(error_of([&] { r.number(); }), 62);
        EXPECT_EQ(r.line(), 1);
    }
}

// A number field is one number and its terminator, whichever way the reader takes it: the
// common form where it stands, anything else field by field. The line of each field is kept.
TEST(RecordReader, NumbersWithAndWithoutTheirCommonFormReadTheSame) {
    RecordReader r(
        "632.8\r\n"
        "  -1.5E-07 \t,1D3,\"7\",,1e-400\n"
        "9007199254740993\r"
        "1e23\r\n"
        "5 5\r\n"
        "6x\r\n"
        "7");
    for (const double expected :
         {632.8, -1.5e-7, 1000.0, 7.0, 0.0, 0.0, 9007199254740992.0, 1e23}) {
        EXPECT_EQ(r.number(), expected);
    }
    EXPECT_EQ(r.line(), 4);
    EXPECT_EQ(error_of([&] { r.number(); }), 13);
    EXPECT_EQ(r.line(), 5);
    EXPECT_EQ(error_of([&] { r.number(); }), 13);
    EXPECT_EQ(r.line(), 6);
    EXPECT_EQ(r.number(), 7);
    EXPECT_EQ(r.line(), 7);
    EXPECT_TRUE(r.eof());
}

// A reader over bytes the caller keeps reads them as a reader given its own copy.
TEST(RecordReader, ReadsBytesItIsLentAsItsOwn) {
    const std::string bytes = "3\r\n\"a,b\"\r\n4,5\r\n";
    RecordReader own(bytes);
    RecordReader lent = RecordReader::over(bytes);
    EXPECT_EQ(own.number(), lent.number());
    EXPECT_EQ(own.text(), lent.text());
    EXPECT_EQ(own.number(), lent.number());
    EXPECT_EQ(own.number(), lent.number());
    EXPECT_TRUE(own.eof());
    EXPECT_TRUE(lent.eof());
}

TEST(RecordReader, LineTextKeepsAQuoteInsideTheText) {
    RecordWriter w;
    w.text("Muestra \"A\" 3").end_record();
    w.text("sin comillas").end_record();
    ASSERT_EQ(w.bytes(), "\"Muestra \"A\" 3\"\r\n\"sin comillas\"\r\n");

    RecordReader by_field(w.bytes());
    EXPECT_EQ(by_field.text(), "Muestra ");  // a field ends at the second quote

    RecordReader by_line(w.bytes());
    EXPECT_EQ(by_line.line_text(), "Muestra \"A\" 3");
    EXPECT_EQ(by_line.line_text(), "sin comillas");
    EXPECT_TRUE(by_line.eof());

    RecordReader unquoted("  bare line, with comma  \r\n\"one quote\r\n\r\n");
    EXPECT_EQ(unquoted.line_text(), "bare line, with comma");
    EXPECT_EQ(unquoted.line_text(), "\"one quote");
    EXPECT_EQ(unquoted.line_text(), "");
    EXPECT_TRUE(unquoted.eof());
}

// An old laboratory file, written once with CR LF and a final Ctrl-Z and once with bare LF
// and no final line end: both give the same spectrum and texts.
TEST(RecordReader, ReadsOldLaboratoryFiles) {
    for (const char* name : {"records_old_spectrum_crlf.asc", "records_old_spectrum_lf.asc"}) {
        SCOPED_TRACE(name);
        RecordReader r(read_file(std::string(LUMO_TEST_DATA) + "/" + name));
        EXPECT_EQ(r.number(), 3);
        EXPECT_EQ(r.number(), 400);
        EXPECT_EQ(r.number(), 700);
        EXPECT_EQ(r.number(), 1.5e-7);
        EXPECT_EQ(r.number(), -0.5);
        EXPECT_EQ(r.number(), 1000);
        std::vector<std::string> texts;
        for (int k = 0; k < 10 && !r.eof(); ++k) texts.push_back(r.line_text());
        EXPECT_EQ(texts, (std::vector<std::string>{"Información", "Muestra \"A\" 3", "", "110 s"}));
    }
}

TEST(RecordFile, AccentsAreOneWindows1252ByteOnDisk) {
    const std::filesystem::path folder = test::scratch_folder();
    const std::string path = (folder / "INFO.ASC").string();

    RecordWriter w;
    w.number(2.0).end_record().text("Información").end_record().text("ñandú €").end_record();
    write_file_replacing(path, w.bytes());

    const std::string bytes = read_file(path);
    EXPECT_EQ(bytes,
              "2\r\n\"Informaci\xF3n\"\r\n\"\xF1"
              "and\xFA \x80\"\r\n");
    RecordReader r(bytes);
    EXPECT_EQ(r.number(), 2);
    EXPECT_EQ(r.text(), "Información");
    EXPECT_EQ(r.text(), "ñandú €");
    EXPECT_TRUE(r.eof());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lumo
