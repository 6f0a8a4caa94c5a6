#include "files/records.h"

#include <optional>
#include <utility>

#include "files/encoding.h"
#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

namespace {

constexpr char kEndOfData = '\x1A';  // Ctrl-Z, the end mark of old DOS text files

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\r' || c == '\n'; }

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// ---- writing --------------------------------------------------------------

void RecordWriter::separate() {
    if (record_open_) bytes_.push_back(',');
    record_open_ = true;
}

RecordWriter& RecordWriter::number(double v) {
    const std::string t = bare_text(v);  // before separate(): an overflow writes nothing
    separate();
    bytes_ += t;
    return *this;
}

RecordWriter& RecordWriter::number(float v) {
    const std::string t = bare_text(v);
    separate();
    bytes_ += t;
    return *this;
}

RecordWriter& RecordWriter::text(std::string_view utf8) {
    separate();
    bytes_.push_back('"');
    bytes_ += utf8_to_cp1252(utf8);
    bytes_.push_back('"');
    return *this;
}

RecordWriter& RecordWriter::empty() {
    separate();
    return *this;
}

RecordWriter& RecordWriter::end_record() {
    bytes_ += "\r\n";
    record_open_ = false;
    return *this;
}

// ---- reading --------------------------------------------------------------

RecordReader::RecordReader(std::string bytes) : bytes_(std::move(bytes)) {
    const std::size_t end_mark = bytes_.find(kEndOfData);
    if (end_mark != std::string::npos) bytes_.resize(end_mark);
}

void RecordReader::consume_line_end() {
    // CR LF, a lone CR or a lone LF
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        ++line_;
    } else if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
        ++pos_;
        ++line_;
    }
}

std::string_view RecordReader::next_field(bool& quoted) {
    field_line_ = line_;
    if (eof()) throw RunError(62);
    const std::string_view all(bytes_);
    while (pos_ < all.size() && is_blank(all[pos_])) ++pos_;

    std::string_view field;
    quoted = pos_ < all.size() && all[pos_] == '"';
    if (quoted) {
        // The text runs to the closing quote; a quote left open ends with its line.
        const std::size_t start = ++pos_;
        while (pos_ < all.size() && all[pos_] != '"' && !is_line_end(all[pos_])) ++pos_;
        field = all.substr(start, pos_ - start);
        if (pos_ < all.size() && all[pos_] == '"') ++pos_;
        while (pos_ < all.size() && all[pos_] != ',' && !is_line_end(all[pos_])) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < all.size() && all[pos_] != ',' && !is_line_end(all[pos_])) ++pos_;
        field = trim_blanks(all.substr(start, pos_ - start));
    }
    if (pos_ < all.size() && all[pos_] == ',') {
        ++pos_;
    } else {
        consume_line_end();
    }
    return field;
}

double RecordReader::number() {
    bool quoted = false;
    const std::string_view field = trim_blanks(next_field(quoted));
    if (field.empty()) return 0;
    const std::optional<double> value = exact_text_value(field);
    if (!value) throw RunError(13);
    return *value;
}

std::string RecordReader::text() {
    bool quoted = false;
    return cp1252_to_utf8(next_field(quoted));
}

std::string RecordReader::line_text() {
    field_line_ = line_;
    if (eof()) throw RunError(62);
    const std::string_view all(bytes_);
    const std::size_t start = pos_;
    while (pos_ < all.size() && !is_line_end(all[pos_])) ++pos_;
    const std::string_view line = all.substr(start, pos_ - start);
    consume_line_end();

    const std::size_t first = line.find('"');
    const std::size_t last = line.rfind('"');
    if (first != std::string_view::npos && last > first) {
        return cp1252_to_utf8(line.substr(first + 1, last - first - 1));
    }
    return cp1252_to_utf8(trim_blanks(line));
}

}  // namespace lumo
