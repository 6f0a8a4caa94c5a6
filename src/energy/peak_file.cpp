/*
 * Writes the table of accumulated peaks as records and reads such files back for scripts. The
 * reader splits the lines itself and reports the failing line through `line`.
 */
#include "energy/peak_file.h"

#include "energy/peak_model.h"
#include "files/file_io.h"
#include "files/records.h"
#include "files/run_error.h"

namespace lumo {

FileRequest peak_file_request(const std::string& last_name) {
    return file_request(true, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC",
                        last_name);
}

std::string peak_file_bytes(const Workspace& ws) {
    // Whether η is written depends on the current Tipo_Pico, not on the shape the peaks were
    // marked in.
    const bool eta = ws.Tipo_Pico == kPseudoVoigt;
    RecordWriter out;
    for (const Peak& p : table_peaks(ws)) {
        out.number(p.energia).number(p.altura).number(static_cast<float>(p.anchura));
        if (eta) out.number(p.eta);
        out.end_record();
    }
    return out.bytes();
}

void Escribir_Parametros_Picos(const Workspace& ws, const std::string& path) {
    write_file_replacing(path, peak_file_bytes(ws));
}

namespace {

// The lines of the bytes, by CR LF, a lone LF or a lone CR.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // A last line without a terminator still counts, and a trailing terminator adds no empty line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

PeakFileContents read_peak_file(const std::string& bytes, int& line) {
    PeakFileContents out;
    std::vector<std::string> lines = lines_of(bytes);
    while (!lines.empty() && blank(lines.back())) lines.pop_back();
    std::size_t fields_seen = 0;
    line = 0;
    for (const std::string& text : lines) {
        ++line;
        RecordReader r(text);
        std::vector<double> v;
        while (!r.eof() && v.size() < 5) v.push_back(r.number());
        if ((v.size() != 3 && v.size() != 4) || (fields_seen != 0 && v.size() != fields_seen))
            throw RunError(13);
        fields_seen = v.size();
        // The check comes before the peak is added, so the 21st line raises 9.
        if (out.peaks.size() == 20) throw RunError(9);
        Peak p{v[0], v[1], v[2]};
        if (v.size() == 4) p.eta = v[3];
        out.peaks.push_back(p);
    }
    out.with_eta = fields_seen == 4;
    // Back to 0 on success, so `line` names a line only when an error was thrown.
    line = 0;
    return out;
}

}  // namespace lumo
