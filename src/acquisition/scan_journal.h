// The scan journal: every point of a scan kept on disk as it is measured, so that a
// crash of the program or a power cut does not lose the scan (journal_file.h writes
// it; the main window offers it back at start-up).
//
// The file is the program's own, in UTF-8 with LF line ends:
//
//   LUMO-DIARIO-DE-BARRIDO 1        the first line names the file and its form
//   fecha 14/05/2024                the clock's date and time when the scan started
//   hora 10:05:09
//   puntos 500                      Num_Puntos, Lon1, Lon2, Tipo_Detector, Modo_Espectro
//   lon1 690
//   lon2 698
//   detector 2
//   modo 1
//   info0 <text>                    Datos_Info(0) .. Datos_Info(13), escaped: every byte
//   ...                             below 32, 127 and "%" written as "%" and two
//   info13 <text>                   upper-case hexadecimal digits
//   datos                           the end of the header
//   1 3.25                          one line per stored point: its index and its value;
//   2 3.5 1.1 .3142857              in double mode also Traza1 and Traza2
//   3 0 fallida                     a point without a reading (reading.h): the value
//                                   stored for it, then the word "fallida"
//
// Numbers are bare texts of doubles (15 digits), which give every 32-bit float back
// exactly. The header is written whole before the first point; the point lines are
// appended one by one, so that a file cut anywhere (a crash in the middle of a write,
// a power cut) is a header followed by complete lines and at most one torn last line.
//
// Reading (read_scan_journal takes the file's bytes, so a fuzzer can feed it): a
// line counts only when it ends with its line end, and the points are read up to the
// first line that is not the next point (index one more than the one before, starting
// at 1 and at most Num_Puntos, with finite values that fit a 32-bit float); what
// follows such a line is not trusted. A file that does not start with a complete,
// valid header is not a journal: RunError 13 with a description that says why.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr int kJournalTexts = 14;  // Datos_Info(0) .. Datos_Info(13)

struct JournalHeader {
    std::string fecha;  // the clock's short date
    std::string hora;   // the clock's time of day
    double Num_Puntos = 0;
    double Lon1 = 0, Lon2 = 0;
    double Tipo_Detector = 0;
    double Modo_Espectro = 0;
    std::array<std::string, kJournalTexts> Datos_Info;
};

struct JournalPoint {
    std::int32_t index = 0;
    float value = 0;
    std::optional<float> traza1, traza2;  // both or neither
    bool failed = false;                  // no reading: `value` is what was stored for it
};

struct JournalContents {
    JournalHeader header;
    std::vector<JournalPoint> points;  // 1, 2, ... in order
    // Something after the last point was not a complete point line (a torn last
    // line, or anything that is not the next point).
    bool cut = false;
};

// The header of a scan starting now on the workspace's settings.
JournalHeader journal_header_of(const Workspace& ws, const Clock& clock);

std::string journal_header_bytes(const JournalHeader& header);
std::string journal_point_line(const JournalPoint& point);

// Reads a journal from its bytes; RunError 13 when they are not one.
JournalContents read_scan_journal(const std::string& bytes);

// The question of start-up: "Se ha encontrado un barrido que no llegó a salvarse
// (<fecha> <hora>, <n> de <N> puntos, <Lon1> - <Lon2> nm). ¿Recuperarlo?"
std::string recovery_question(const JournalContents& journal);

// Makes the journal's scan the spectrum on screen, as a finished scan that has not
// been saved: Num_Puntos, Lon1, Lon2, the information texts 0..13, the stored points
// (and traces), Estado_Salvado = 1. Points that were never stored keep their values.
// (The points without a reading are those of `journal.points` marked failed.)
void restore_journal(Workspace& ws, const JournalContents& journal);

}  // namespace lumo
