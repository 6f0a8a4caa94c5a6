#include "files/asc_file.h"

#include <cmath>
#include <cstddef>

#include "files/number_text.h"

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
    if (!(n >= 1 && n <= kMaxFilePoints && n == std::floor(n))) {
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

void write_values(RecordWriter& out, const std::vector<float>& values) {
    for (float v : values) out.number(v).end_record();
}

std::string spectrum_record_bytes(const SpectrumRecord& record) {
    RecordWriter out;
    out.number(record.num_puntos).end_record();
    out.number(record.lon1).end_record();
    out.number(record.lon2).end_record();
    write_values(out, record.values);
    for (const std::string& t : record.texts) out.text(t).end_record();
    return out.bytes();
}

std::optional<double> duration_of_slot9(const std::string& slot9) {
    // Condiciones writes the typed duration followed by " s".
    const std::optional<std::string> duration_text = without_last_characters(slot9, 2);
    if (!duration_text) return std::nullopt;
    return text_value(*duration_text);
}

SpectrumFileRead parse_spectrum_file(std::string_view bytes) {
    SpectrumFileRead read;
    RecordReader in = RecordReader::over(bytes);
    try {
        const double n = checked_point_count(in.number());
        read.num_puntos = n;
        read.lon1 = in.number();
        read.lon2 = in.number();
        read.points.reserve(static_cast<std::size_t>(n));
        in.numbers(static_cast<std::size_t>(n),
                   [&read](double v) { read.points.push_back(to_float(v)); });
        constexpr auto kTexts = static_cast<std::size_t>(kInfoTexts);
        while (read.texts.size() < kTexts && !in.eof()) read.texts.push_back(in.line_text());
    } catch (const RunError& e) {
        read.error = e;
        read.error_line = in.line();
    }
    return read;
}

}  // namespace lumo
