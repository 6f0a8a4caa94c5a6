#include "files/asc_file.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "acquisition/timer_rule.h"
#include "files/number_text.h"
#include "operations/own_range.h"

namespace lumo {

namespace {

// The text without its last `count` characters (UTF-8 code points, not bytes); nothing when
// it has fewer.
std::optional<std::string> without_last_characters(const std::string& s, int count) {
    std::size_t end = s.size();
    for (int k = 0; k < count; ++k) {
        if (end == 0) return std::nullopt;
        --end;
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    }
    return s.substr(0, end);
}

// N as read, 0 standing for 500. A count that would overrun the tables, or that is no count
// at all, is refused here, before anything is stored.
double checked_point_count(double n) {
    if (n == 0) return 500;
    if (!(n >= 1 && n <= kMaxPuntos && n == std::floor(n))) {
        throw RunError(9, "Número de puntos del fichero no válido (" + bare_text(n) +
                              "): ha de ser un número entero de 1 a 5000");
    }
    return n;
}

}  // namespace

FileRequest data_file_request(bool save, const std::string& last_name) {
    return file_request(save, "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC",
                        last_name);
}

void write_intensities(RecordWriter& out, double num_puntos, const PointArray& values) {
    for (int i = 1; i <= num_puntos; ++i) out.number(values(i)).end_record();
}

std::string spectrum_file_bytes(const Workspace& ws) {
    RecordWriter out;
    out.number(ws.Num_Puntos).end_record();
    const SpectrumRange own = spectrum_range(ws);  // the points' own range, not a zoomed window
    out.number(own.lon1).end_record();
    out.number(own.lon2).end_record();
    write_intensities(out, ws.Num_Puntos, ws.Espectro);
    for (int k = 0; k < kInfoTexts; ++k) out.text(ws.Datos_Info(k)).end_record();
    return out.bytes();
}

std::optional<ScanTiming> timing_from_slot9(const std::string& slot9, double num_puntos) {
    // Condiciones writes the typed duration followed by " s".
    const std::optional<std::string> duration_text = without_last_characters(slot9, 2);
    if (!duration_text) return std::nullopt;
    try {
        ScanTiming t;
        t.duracion = text_value(*duration_text);
        t.intervalo = timer_interval(t.duracion, num_puntos);
        if (!usable_interval(t.intervalo)) return std::nullopt;
        return t;
    } catch (const RunError&) {
        // A duration beyond a double, or an interval beyond 32 bits: the timer cannot take it.
        return std::nullopt;
    }
}

SpectrumFileRead parse_spectrum_file(std::string bytes) {
    SpectrumFileRead read;
    RecordReader in(std::move(bytes));
    try {
        const double n = checked_point_count(in.number());
        read.num_puntos = n;
        read.lon1 = in.number();
        read.lon2 = in.number();
        read.points.reserve(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) read.points.push_back(to_float(in.number()));
        constexpr auto kTexts = static_cast<std::size_t>(kInfoTexts);
        while (read.texts.size() < kTexts && !in.eof()) read.texts.push_back(in.line_text());
        if (read.texts.size() == kTexts) read.timing = timing_from_slot9(read.texts[9], n);
    } catch (const RunError& e) {
        read.error = e;
        read.error_line = in.line();
    }
    return read;
}

void store_spectrum_read(Workspace& ws, const SpectrumFileRead& read) {
    if (read.error) return;
    if (read.num_puntos) ws.Num_Puntos = *read.num_puntos;
    if (read.lon1) ws.Lon1_Aux = *read.lon1;
    int i = 1;
    for (float v : read.points) ws.Espectro(i++) = v;
    int k = 0;
    for (const std::string& t : read.texts) ws.Datos_Info(k++) = t;
    if (read.timing) {
        ws.Duracion = read.timing->duracion;
        ws.Intervalo_Reloj = read.timing->intervalo;
    }
}

}  // namespace lumo
