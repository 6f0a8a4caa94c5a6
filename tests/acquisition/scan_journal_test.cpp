// The form of the scan journal: what is written reads back exactly, and a damaged
// file gives back every complete point or is refused as not a journal.
#include "acquisition/scan_journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "files/run_error.h"

namespace lumo {
namespace {

// Builds a header with every field set and texts chosen to need escaping: quotes, a percent sign,
// an embedded LF and CR, leading spaces and an empty text. n sets Num_Puntos, so callers can make
// it smaller than, equal to or larger than the number of points written.
JournalHeader sample_header(double n = 500) {
    JournalHeader h;
    h.fecha = "14/05/2024";
    h.hora = "10:05:09";
    h.Num_Puntos = n;
    h.Lon1 = 690;
    h.Lon2 = 698.125;
    h.Tipo_Detector = 1;
    h.Modo_Espectro = 2;
    // Each text first gets a distinct filler "t<k>", so a text swapped or dropped on reading shows
    // up when Datos_Info is compared.
    for (int k = 0; k < kJournalTexts; ++k)
        h.Datos_Info[static_cast<std::size_t>(k)] = "t" + std::to_string(k);
    // Texts as the information dialog can hold them: accents, quotes, commas, a % and
    // even a line end pasted in.
    h.Datos_Info[0] = "Muestra \"InSe\", 4% Sn";
    h.Datos_Info[3] = "línea 1\nlínea 2\r";
    h.Datos_Info[8] = " 690 nm -  698.125 nm";
    // The empty text must still get its own line: TheFileReadsAsItsOwnDocumentation expects
    // "info13 " right before the "datos" marker.
    h.Datos_Info[13] = "";
    return h;
}

// Points are numbered from 1, and their values come from a generator with a fixed seed, so every
// run gets the same floats. Every third value is negative, point 2 is the largest float and point
// 3 the smallest denormal, so the text form must round-trip exact bits at both ends of the range.
// With traces set, traza2 is a third.
std::vector<JournalPoint> sample_points(int n, bool traces) {
    std::vector<JournalPoint> points;
    std::mt19937 random(7);
    for (int i = 1; i <= n; ++i) {
        JournalPoint p;
        p.index = i;
        // Floats of every size, whose exact value must come back.
        p.value = static_cast<float>(random()) / 3e6f * (i % 3 == 0 ? -1.0f : 1.0f);
        if (i == 2) p.value = std::numeric_limits<float>::max();
        if (i == 3) p.value = std::numeric_limits<float>::denorm_min();
        if (traces) {
            p.traza1 = p.value * 0.37f;
            p.traza2 = 1.0f / 3.0f;
        }
        points.push_back(p);
    }
    return points;
}

// Writes the header bytes followed by one point line per point, in order, giving the same bytes
// the journal writer would append during a scan.
std::string journal_bytes(const JournalHeader& h, const std::vector<JournalPoint>& points) {
    std::string bytes = journal_header_bytes(h);
    for (const JournalPoint& p : points) bytes += journal_point_line(p);
    return bytes;
}

// Compares only the first count written points. The traces are compared as optionals, so a trace
// present on one side only also fails.
void expect_same_points(const std::vector<JournalPoint>& read,
                        const std::vector<JournalPoint>& written, std::size_t count) {
    // ASSERT leaves the helper on a size mismatch, before the loop can index past the shorter
    // vector.
    ASSERT_EQ(read.size(), count);
    for (std::size_t k = 0; k < count; ++k) {
        EXPECT_EQ(read[k].index, written[k].index);
        EXPECT_EQ(read[k].value, written[k].value) << k;
        EXPECT_EQ(read[k].traza1, written[k].traza1) << k;
        EXPECT_EQ(read[k].traza2, written[k].traza2) << k;
    }
}

// Both modes are run because the double mode's points carry two traces. Every header field and all
// 500 points must come back equal, and cut stays false when the file ends on a complete line.
TEST(ScanJournal, WhatIsWrittenReadsBackExactly) {
    for (bool traces : {false, true}) {
        SCOPED_TRACE(traces ? "double mode" : "simple mode");
        const JournalHeader h = sample_header();
        const std::vector<JournalPoint> points = sample_points(500, traces);
        const JournalContents read = read_scan_journal(journal_bytes(h, points));
        EXPECT_EQ(read.header.fecha, h.fecha);
        EXPECT_EQ(read.header.hora, h.hora);
        EXPECT_EQ(read.header.Num_Puntos, 500);
        EXPECT_EQ(read.header.Lon1, 690);
        EXPECT_EQ(read.header.Lon2, 698.125);
        EXPECT_EQ(read.header.Tipo_Detector, 1);
        EXPECT_EQ(read.header.Modo_Espectro, 2);
        EXPECT_EQ(read.header.Datos_Info, h.Datos_Info);
        expect_same_points(read.points, points, 500);
        EXPECT_FALSE(read.cut);
    }
}

TEST(ScanJournal, TheFileReadsAsItsOwnDocumentation) {
    JournalHeader h = sample_header(3);
    h.Modo_Espectro = 1;
    JournalPoint p;
    p.index = 1;
    p.value = 3.25f;
    const std::string bytes = journal_header_bytes(h) + journal_point_line(p);
    EXPECT_EQ(
        bytes.rfind(
            "LUMO-DIARIO-DE-BARRIDO 1\nfecha 14/05/2024\nhora 10:05:09\npuntos 3\nlon1 690\n", 0),
        0u);
    // '%' is escaped as %25, and LF and CR as %0A and %0D, so each text stays on one line.
    EXPECT_NE(bytes.find("\ninfo0 Muestra \"InSe\", 4%25 Sn\n"), std::string::npos);
    EXPECT_NE(bytes.find("\ninfo3 línea 1%0Alínea 2%0D\n"), std::string::npos);
    EXPECT_NE(bytes.find("\ninfo13 \ndatos\n1 3.25\n"), std::string::npos);
}

// A journal cut anywhere after its header gives back every complete point line.
TEST(ScanJournal, ACutFileGivesBackEveryCompleteLine) {
    // Truncates the same 40-point file at every size, one byte at a time, from the end of the
    // header up to its full length.
    const JournalHeader h = sample_header(40);
    const std::vector<JournalPoint> points = sample_points(40, true);
    const std::string whole = journal_bytes(h, points);
    // ends[k] is the byte offset where the k-th point line ends, with ends[0] the end of the
    // header; for example, ends[2] is the header plus the first two lines.
    std::vector<std::size_t> ends = {journal_header_bytes(h).size()};
    for (const JournalPoint& p : points) ends.push_back(ends.back() + journal_point_line(p).size());
    for (std::size_t size = ends.front(); size <= whole.size(); ++size) {
        SCOPED_TRACE(size);
        std::size_t complete = 0;
        while (complete + 1 < ends.size() && ends[complete + 1] <= size) ++complete;
        const JournalContents read = read_scan_journal(whole.substr(0, size));
        expect_same_points(read.points, points, complete);
        // cut is expected exactly when the truncation falls inside a line rather than on a line
        // end.
        EXPECT_EQ(read.cut, size != ends[complete]);
    }
}

// A case with points >= 0 must read back that many leading points and report cut unless its bytes
// are exactly the header. A case with -1 must throw RunError number 13, with the fixed prefix
// followed by the given reason.
TEST(ScanJournal, DamagedFilesAsATable) {
    const JournalHeader h = sample_header(5);
    const std::vector<JournalPoint> points = sample_points(5, false);
    const std::string head = journal_header_bytes(h);
    std::string random_bytes;
    std::mt19937 random(99);
    for (int i = 0; i < 4096; ++i) random_bytes += static_cast<char>(random() & 0xFF);
    const auto line = [&points](int k) {
        return journal_point_line(points[static_cast<std::size_t>(k)]);
    };

    struct Case {
        const char* what;
        std::string bytes;
        int points;       // read back; -1: not a journal
        const char* why;  // for -1: the end of the description
    };
    // Reading stops at the first bad line and keeps everything before it. A bad line can be torn,
    // a run of zeros, a point out of order, a point past Num_Puntos, a non-number, a value beyond
    // float or a line with three fields. A torn "3 1.2" is dropped although it parses, because it
    // lacks its line end.
    const Case cases[] = {
        {"a torn last line", head + line(0) + line(1) + "3 1.2", 2, nullptr},
        {"a torn last line ending in a digit", head + line(0) + line(1).substr(0, 3), 1, nullptr},
        {"zeros after a power cut", head + line(0) + std::string(512, '\0'), 1, nullptr},
        {"a line that is not the next point", head + line(0) + line(2) + line(1), 1, nullptr},
        {"a point beyond Num_Puntos",
         head + line(0) + line(1) + line(2) + line(3) + line(4) + "6 1\n", 5, nullptr},
        {"a value that is not a number", head + line(0) + "2 abc\n" + line(2), 1, nullptr},
        {"a value beyond a 32-bit float", head + line(0) + "2 1E39\n", 1, nullptr},
        {"three fields", head + line(0) + "2 1 2\n", 1, nullptr},
        {"only the header", head, 0, nullptr},
        {"an empty file", "", -1, "el fichero está vacío"},
        {"random bytes", random_bytes, -1, "no empieza por LUMO-DIARIO-DE-BARRIDO 1"},
        {"a spectrum file", "500\r\n0\r\n500\r\n3\r\n", -1,
         "no empieza por LUMO-DIARIO-DE-BARRIDO 1"},
        {"a header cut short", head.substr(0, head.size() / 2), -1, "la cabecera está incompleta"},
        {"no end of the header", head.substr(0, head.size() - 6), -1,
         "la cabecera está incompleta"},
        {"a number of points beyond the arrays", journal_header_bytes(sample_header(6000)), -1,
         "el número de puntos no está entre 1 y 5000"},
        {"a broken escape", "LUMO-DIARIO-DE-BARRIDO 1\nfecha 14%2\n", -1,
         "\"fecha\" está mal escrito en la cabecera"},
        {"a range that is not a number",
         "LUMO-DIARIO-DE-BARRIDO 1\nfecha a\nhora b\npuntos 5\n"
         "lon1 x\n",
         -1, "\"lon1\" no es un número en la cabecera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // -1 means the bytes must be refused outright; getting past the read means the reader
        // accepted them.
        if (c.points < 0) {
            try {
                read_scan_journal(c.bytes);
                ADD_FAILURE() << "read as a journal";
            } catch (const RunError& e) {
                EXPECT_EQ(e.number, 13);
                EXPECT_EQ(e.description,
                          std::string("No es una copia de seguridad de un barrido: ") + c.why);
            }
            continue;
        }
        const JournalContents read = read_scan_journal(c.bytes);
        expect_same_points(read.points, points, static_cast<std::size_t>(c.points));
        // Compared by content: only a file that is exactly the header has nothing after its last
        // point.
        EXPECT_EQ(read.cut, c.bytes != head) << "something after the last point was dropped";
    }
}

// recovery_question shows the stored date, the time, the points read against Num_Puntos and the
// range. restore_journal overwrites the point count, the range, the texts and the spectrum and
// traces of the stored points, and marks the workspace unsaved. Tipo_Detector keeps the
// workspace's 4 although the header carries 1.
TEST(ScanJournal, RecoveryQuestionAndRestoringTheWorkspace) {
    JournalHeader h = sample_header(5);
    h.Modo_Espectro = 2;
    const std::vector<JournalPoint> points = sample_points(3, true);
    JournalContents journal{h, points, false};
    EXPECT_EQ(recovery_question(journal),
              "Se ha encontrado un barrido que no llegó a salvarse (14/05/2024 10:05:09, 3 de 5 "
              "puntos, 690 - 698.125 nm). ¿Recuperarlo?");

    Workspace ws;
    // The workspace starts with other values so each change made by restore_journal is visible;
    // point 4 is preset to show it is not cleared.
    ws.Num_Puntos = 500;
    ws.Espectro(4) = 9.0f;
    ws.Tipo_Detector = 4;
    restore_journal(ws, journal);
    // Num_Puntos comes from the header (5), not from the 3 points stored.
    EXPECT_EQ(ws.Num_Puntos, 5);
    EXPECT_EQ(ws.Lon1, 690);
    EXPECT_EQ(ws.Lon2, 698.125);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(ws.Espectro(i), points[static_cast<std::size_t>(i - 1)].value);
        EXPECT_EQ(ws.Traza1(i), *points[static_cast<std::size_t>(i - 1)].traza1);
    }
    EXPECT_EQ(ws.Espectro(4), 9.0f) << "a point never stored keeps its value";
    for (int k = 0; k < kJournalTexts; ++k)
        EXPECT_EQ(ws.Datos_Info(k), h.Datos_Info[static_cast<std::size_t>(k)]);
    EXPECT_EQ(ws.Estado_Salvado, kUnsaved);
    EXPECT_EQ(ws.Tipo_Detector, 4) << "the detector in use stays as it is";
}

}  // namespace
}  // namespace lumo
