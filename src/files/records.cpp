/*
 * RecordWriter builds comma-separated records in bytes_: a comma goes before every field but the
 * first of a record, texts are converted from UTF-8 to CP1252 and quoted, and end_record closes
 * the line with CR LF. RecordReader keeps the bytes and moves pos_ through them one field at a
 * time. number tries quick_number first and falls back to next_field and exact_text_value, text
 * converts a field back to UTF-8, and line_text takes the rest of a line. Every read first notes
 * line_ in field_line_, and a read at eof raises RunError 62.
 */
#include "files/records.h"

#include <optional>
#include <utility>

#include "files/encoding.h"
#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

namespace {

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
    // A comma only between fields of one record, so empty() then number(1) on a new record writes
    // ",1".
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
    // Written between quotes, the field keeps any commas in it when read back, and the reader
    // turns it back into UTF-8.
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
    // With the record closed, the next field of the next record gets no comma before it.
    record_open_ = false;
    return *this;
}

// ---- reading --------------------------------------------------------------

RecordReader::RecordReader(std::string bytes) : owned_(std::move(bytes)), bytes_(owned_) {}

std::string_view RecordReader::next_field(bool& quoted) {
    field_line_ = line_;
    if (eof()) throw RunError(62);
    const std::string_view all = bytes_;
    const auto field_goes_on = [&](std::size_t i) {
        return !at_end(i) && all[i] != ',' && !is_line_end(all[i]);
    };
    while (!at_end(pos_) && is_blank(all[pos_])) ++pos_;

    std::string_view field;
    quoted = !at_end(pos_) && all[pos_] == '"';
    if (quoted) {
        // The text runs to the closing quote; a quote left open ends with its line.
        const std::size_t start = ++pos_;
        while (!at_end(pos_) && all[pos_] != '"' && !is_line_end(all[pos_])) ++pos_;
        field = all.substr(start, pos_ - start);
        // The closing quote is skipped, and anything after it up to the comma or the line end is
        // dropped from the field.
        if (!at_end(pos_) && all[pos_] == '"') ++pos_;
        while (field_goes_on(pos_)) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (field_goes_on(pos_)) ++pos_;
        // An unquoted field loses its blanks on both sides: " 1.5 ," gives "1.5".
        field = trim_blanks(all.substr(start, pos_ - start));
    }
    if (!at_end(pos_) && all[pos_] == ',') {
        ++pos_;
    } else {
        // Without a comma the field ended at a line end or at the end of the bytes, so
        // consume_line_end moves on from there.
        consume_line_end();
    }
    return field;
}

double RecordReader::number() {
    field_line_ = line_;
    if (eof()) throw RunError(62);
    // The common case first: a number right where the field starts, then its terminator. Any
    // other field (a quoted one, an empty one, text after the number, a number the quick
    // reading leaves to the general one) is read again from its start, the general way.
    const char* const begin = bytes_.data();
    const char* const end = begin + bytes_.size();
    const char* p = begin + pos_;
    while (p != end && is_blank(*p)) ++p;
    double value = 0;
    // quick_number gives nullptr for a quoted field, an empty one or a number it leaves to the
    // general reading, which is then done from the field's start.
    if (const char* q = quick_number(p, end, value)) {
        while (q != end && is_blank(*q)) ++q;
        if (q == end || *q == kEndOfData) {
            // pos_ stops on the end-of-data mark, not past it.
            pos_ = static_cast<std::size_t>(q - begin);
            return value;
        }
        if (*q == ',' || is_line_end(*q)) {
            pos_ = static_cast<std::size_t>(q - begin);
            if (*q == ',') {
                ++pos_;
            } else {
                consume_line_end();
            }
            return value;
        }
    }
    bool quoted = false;
    const std::string_view field = trim_blanks(next_field(quoted));
    // An empty field, as between two commas, reads as 0.
    if (field.empty()) return 0;
    const std::optional<double> exact = exact_text_value(field);
    // A field holding anything besides one number, such as "1.5x" or "abc", raises RunError 13; a
    // quoted "1.5" still reads as 1.5.
    if (!exact) throw RunError(13);
    return *exact;
}

std::string RecordReader::text() {
    bool quoted = false;
    return cp1252_to_utf8(next_field(quoted));
}

std::string RecordReader::line_text() {
    field_line_ = line_;
    if (eof()) throw RunError(62);
    const std::string_view all = bytes_;
    const std::size_t start = pos_;
    while (!at_end(pos_) && !is_line_end(all[pos_])) ++pos_;
    const std::string_view line = all.substr(start, pos_ - start);
    consume_line_end();

    const std::size_t first = line.find('"');
    const std::size_t last = line.rfind('"');
    // Two quotes or more are needed: with `"a,b", x` the text is a,b, while a single quote or none
    // gives the whole line without its outer blanks.
    if (first != std::string_view::npos && last > first) {
        return cp1252_to_utf8(line.substr(first + 1, last - first - 1));
    }
    return cp1252_to_utf8(trim_blanks(line));
}

}  // namespace lumo
