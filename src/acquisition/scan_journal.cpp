/*
 * Builds and reads the scan journal. journal_header_of copies the workspace settings and the
 * clock's date and time into a JournalHeader. journal_header_bytes turns that header into text,
 * and journal_point_line gives the line to append for each point. read_scan_journal walks the
 * bytes with Lines: it needs the magic line, then each header key in the fixed order that the
 * writer uses, then "datos", then point lines in index order. It stops at the first line that is
 * not the next point. recovery_question and restore_journal then work on the result. Free texts
 * pass through escaped and unescaped, so a line end inside a text cannot split a line.
 */
#include "acquisition/scan_journal.h"

#include <cmath>
#include <string_view>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

namespace {

// Compared exactly with the whole first line, so a trailing blank or '\r' makes the file not a
// journal.
constexpr std::string_view kMagic = "LUMO-DIARIO-DE-BARRIDO 1";
constexpr std::string_view kDataMark = "datos";
constexpr std::string_view kFailedMark = "fallida";

// Every header failure while reading ends here, as RunError 13, with the reason appended to the
// message.
[[noreturn]] void not_a_journal(const std::string& why) {
    throw RunError(13, "No es una copia de seguridad de un barrido: " + why);
}

// Each control byte, DEL and '%' becomes '%' plus two upper-case hex digits; for example a line
// feed (byte 10) becomes "%0A" and '%' becomes "%25". Bytes of 128 and above pass unchanged, so
// UTF-8 text stays as it is, and the result never holds a '\n'.
std::string escaped(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 32 || byte == 127 || ch == '%') {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Only upper-case digits are accepted, matching what escaped writes; "%0a" is refused.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns nothing when a '%' is not followed by two hex digits, so read_scan_journal can report a
// badly written header text.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // The '%' needs two more characters. In "ab%4" (size 4), i is 2 and i + 2 is 4, so the
        // text is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex_digit(text[i + 1]);
        const int low = hex_digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // Any two-digit code is decoded, including codes for bytes that escaped writes plainly:
        // "%41" gives 'A'.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// exact_text_value reports bad text by throwing RunError; turning that into nothing lets each
// caller pick its own message.
std::optional<double> number_in(std::string_view text) {
    try {
        return exact_text_value(text);
    } catch (const RunError&) {
        return std::nullopt;
    }
}

// A value that to_float refuses (it throws RunError) also comes back empty, so the point line is
// rejected.
std::optional<float> float_in(std::string_view text) {
    const std::optional<double> v = number_in(text);
    if (!v) return std::nullopt;
    try {
        return to_float(*v);
    } catch (const RunError&) {
        return std::nullopt;
    }
}

// The complete lines of the bytes, one at a time: a line counts only with its
// line end.
class Lines {
  public:
    // Keeps a reference, so the bytes must outlive it; the views that next returns point into
    // them.
    explicit Lines(const std::string& bytes) : bytes_(bytes) {}
    bool next(std::string_view& line) {
        const std::size_t end = bytes_.find('\n', pos_);
        // No line end is left. Leftover bytes are a torn last line, and are never returned. For
        // "a\nb", next yields "a", then returns false and sets torn.
        if (end == std::string::npos) {
            torn_ = pos_ < bytes_.size();
            return false;
        }
        // The view excludes the '\n' but keeps any '\r', so CRLF files fail the exact key and mark
        // comparisons.
        line = std::string_view(bytes_).substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    bool torn() const { return torn_; }

  private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
    bool torn_ = false;
};

// "key value": the value of a header line that must be the key's.
std::string_view header_value(Lines& lines, std::string_view key) {
    std::string_view line;
    if (!lines.next(line)) not_a_journal("la cabecera está incompleta");
    // The line must be the key followed by one blank; everything after that blank is the value,
    // which may be empty. With key "lon1", "lon1 690" gives "690", while "lon1" alone is refused.
    if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key ||
        line[key.size()] != ' ')
        not_a_journal("falta \"" + std::string(key) + "\" en la cabecera");
    return line.substr(key.size() + 1);
}

double header_number(Lines& lines, std::string_view key) {
    const std::optional<double> v = number_in(header_value(lines, key));
    // Infinities and NaN are refused as well as text that is not a number.
    if (!v || !std::isfinite(*v))
        not_a_journal("\"" + std::string(key) + "\" no es un número en la cabecera");
    return *v;
}

// The fields of a point line, split at single blanks; 6 stands for "too many".
int split_fields(std::string_view line, std::string_view (&fields)[5]) {
    int count = 0;
    std::size_t start = 0;
    // Fields are split at single blanks, so two blanks in a row give an empty field, which later
    // fails to parse. "1 2 3 4 5" returns 5; a sixth field makes the count check return 6 before
    // anything is written past the array.
    for (;;) {
        const std::size_t blank = line.find(' ', start);
        if (count == 5) return 6;
        fields[count++] =
            line.substr(start, blank == std::string_view::npos ? blank : blank - start);
        if (blank == std::string_view::npos) return count;
        start = blank + 1;
    }
}

std::optional<JournalPoint> point_in(std::string_view line, std::int32_t expected) {
    std::string_view fields[5];
    int count = split_fields(line, fields);
    // Three or five fields are valid only when the last one is "fallida", which is then dropped.
    // "3 0 fallida" becomes two fields marked failed, while "1 2 3" is refused.
    const bool failed = count == 3 || count == 5;
    if (failed && fields[count - 1] != kFailedMark) return std::nullopt;
    if (failed) --count;
    if (count != 2 && count != 4) return std::nullopt;
    const std::optional<double> index = number_in(fields[0]);
    // The index is compared as a number with the expected one, so points must run 1, 2, 3… without
    // gaps or repeats.
    if (!index || *index != expected) return std::nullopt;
    JournalPoint point;
    point.index = expected;
    point.failed = failed;
    const std::optional<float> value = float_in(fields[1]);
    if (!value) return std::nullopt;
    point.value = *value;
    // Four fields carry both traces; a line can never restore just one of them.
    if (count == 4) {
        point.traza1 = float_in(fields[2]);
        point.traza2 = float_in(fields[3]);
        if (!point.traza1 || !point.traza2) return std::nullopt;
    }
    return point;
}

}  // namespace

// Snapshots the settings at the start of a scan; later workspace changes do not reach the header.
JournalHeader journal_header_of(const Workspace& ws, const Clock& clock) {
    JournalHeader h;
    h.fecha = clock.short_date();
    h.hora = clock.time_of_day();
    h.Num_Puntos = ws.Num_Puntos;
    h.Lon1 = ws.Lon1;
    h.Lon2 = ws.Lon2;
    h.Tipo_Detector = ws.Tipo_Detector;
    h.Modo_Espectro = ws.Modo_Espectro;
    for (int k = 0; k < kJournalTexts; ++k)
        h.Datos_Info[static_cast<std::size_t>(k)] = ws.Datos_Info(k);
    return h;
}

// Writes the keys in the same order that read_scan_journal demands them, ending with the "datos"
// mark.
std::string journal_header_bytes(const JournalHeader& h) {
    std::string out(kMagic);
    out += '\n';
    out += "fecha " + escaped(h.fecha) + "\n";
    out += "hora " + escaped(h.hora) + "\n";
    out += "puntos " + bare_text(h.Num_Puntos) + "\n";
    out += "lon1 " + bare_text(h.Lon1) + "\n";
    out += "lon2 " + bare_text(h.Lon2) + "\n";
    out += "detector " + bare_text(h.Tipo_Detector) + "\n";
    out += "modo " + bare_text(h.Modo_Espectro) + "\n";
    for (int k = 0; k < kJournalTexts; ++k)
        out +=
            "info" + bare_text(k) + " " + escaped(h.Datos_Info[static_cast<std::size_t>(k)]) + "\n";
    out += kDataMark;
    out += '\n';
    return out;
}

// The traces are written only when both exist, and "fallida" always comes last, which is where
// point_in looks for it.
std::string journal_point_line(const JournalPoint& p) {
    std::string line = bare_text(p.index) + " " + bare_text(static_cast<double>(p.value));
    if (p.traza1 && p.traza2) {
        line += " " + bare_text(static_cast<double>(*p.traza1));
        line += " " + bare_text(static_cast<double>(*p.traza2));
    }
    if (p.failed) {
        line += ' ';
        line += kFailedMark;
    }
    line += '\n';
    return line;
}

JournalContents read_scan_journal(const std::string& bytes) {
    // An empty file gets its own message instead of the missing-magic one.
    if (bytes.empty()) not_a_journal("el fichero está vacío");
    Lines lines(bytes);
    std::string_view line;
    if (!lines.next(line) || line != kMagic) not_a_journal("no empieza por " + std::string(kMagic));

    JournalContents journal;
    JournalHeader& h = journal.header;
    // Reads one header text and undoes its escapes; a malformed escape is a RunError 13 that names
    // the key.
    const auto text = [&lines](std::string_view key) {
        const std::optional<std::string> value = unescaped(header_value(lines, key));
        if (!value) not_a_journal("\"" + std::string(key) + "\" está mal escrito en la cabecera");
        return *value;
    };
    h.fecha = text("fecha");
    h.hora = text("hora");
    h.Num_Puntos = header_number(lines, "puntos");
    // Num_Puntos must be whole and within 1..kMaxPuntos, which keeps the int32 cast and the
    // reserve below bounded.
    if (h.Num_Puntos < 1 || h.Num_Puntos > kMaxPuntos || h.Num_Puntos != std::floor(h.Num_Puntos))
        not_a_journal("el número de puntos no está entre 1 y 5000");
    h.Lon1 = header_number(lines, "lon1");
    h.Lon2 = header_number(lines, "lon2");
    // Tipo_Detector and Modo_Espectro are only checked to be finite.
    h.Tipo_Detector = header_number(lines, "detector");
    h.Modo_Espectro = header_number(lines, "modo");
    for (int k = 0; k < kJournalTexts; ++k)
        h.Datos_Info[static_cast<std::size_t>(k)] = text("info" + bare_text(k));
    if (!lines.next(line) || line != kDataMark) not_a_journal("la cabecera está incompleta");

    const auto n = static_cast<std::int32_t>(h.Num_Puntos);
    journal.points.reserve(static_cast<std::size_t>(n));
    while (lines.next(line)) {
        const auto expected = static_cast<std::int32_t>(journal.points.size()) + 1;
        std::optional<JournalPoint> point;
        // Once n points are read, expected exceeds n and point stays empty. With Num_Puntos 3, a
        // fourth line "4 1" sets cut and returns three points.
        if (expected <= n) point = point_in(line, expected);
        if (!point) {
            // Reading stops at the first bad line; later lines are ignored even if they look
            // valid.
            journal.cut = true;
            return journal;
        }
        journal.points.push_back(*point);
    }
    // Every complete line was a point, so cut depends only on a torn last line. A journal with
    // fewer than Num_Puntos points and no torn line has cut false.
    journal.cut = lines.torn();
    return journal;
}

std::string recovery_question(const JournalContents& journal) {
    const JournalHeader& h = journal.header;
    std::string when = h.fecha;
    // The blank goes in only when both parts are present: an empty fecha with hora "10:05:09"
    // gives "10:05:09".
    if (!h.hora.empty()) when += (when.empty() ? "" : " ") + h.hora;
    return "Se ha encontrado un barrido que no llegó a salvarse (" + when + ", " +
           bare_text(static_cast<std::int64_t>(journal.points.size())) + " de " +
           bare_text(h.Num_Puntos) + " puntos, " + bare_text(h.Lon1) + " - " + bare_text(h.Lon2) +
           " nm). ¿Recuperarlo?";
}

// Copies Num_Puntos, Lon1, Lon2, the info texts and the points; the header's Tipo_Detector and
// Modo_Espectro are not written to the workspace.
void restore_journal(Workspace& ws, const JournalContents& journal) {
    const JournalHeader& h = journal.header;
    ws.Num_Puntos = h.Num_Puntos;
    ws.Lon1 = h.Lon1;
    ws.Lon2 = h.Lon2;
    for (int k = 0; k < kJournalTexts; ++k)
        ws.Datos_Info(k) = h.Datos_Info[static_cast<std::size_t>(k)];
    for (const JournalPoint& p : journal.points) {
        // Failed points are restored with the value stored for them; the traces are set only when
        // the line carried them.
        ws.Espectro(p.index) = p.value;
        if (p.traza1) ws.Traza1(p.index) = *p.traza1;
        if (p.traza2) ws.Traza2(p.index) = *p.traza2;
    }
    ws.Estado_Salvado = kUnsaved;
}

}  // namespace lumo
