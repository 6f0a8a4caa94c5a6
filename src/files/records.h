// The written-record form of the program's text files.
//
// A record is one line ending with CR LF; its fields are separated by commas. Numbers are
// written bare (the text of a number without its leading blank: "500", ".5", "-1.5E-07"),
// texts between double quotes with nothing escaped, an empty value as nothing between two
// commas. Bytes on disk are Windows-1252; texts are UTF-8 in memory.
//
// The reader takes fields by commas and line ends the way the laboratory's old files were
// read, so it also accepts what those files contain:
//   - line ends CR LF, a lone LF or a lone CR;
//   - any number form: blanks around it, a sign, "5.", "-.5", "1.5E-07", a D exponent;
//   - an empty line is one empty field (text "", number 0), and so is the nothing between
//     two commas or after a final comma;
//   - a last line without its CR LF;
//   - a Ctrl-Z byte (0x1A), which marks the end of the data: it and what follows are ignored.
// Reading a field consumes its terminator (the comma or the line end), so after the last field
// of the last line eof() is true.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/number_text.h"

namespace lumo {

class RecordWriter {
  public:
    RecordWriter& number(double v);             // bare text, 15 digits
    RecordWriter& number(float v);              // bare text, 7 digits
    RecordWriter& text(std::string_view utf8);  // in double quotes, nothing escaped
    RecordWriter& empty();                      // an empty field
    RecordWriter& end_record();                 // CR LF

    // The file's bytes (Windows-1252, CR LF).
    const std::string& bytes() const { return bytes_; }

  private:
    void separate();  // the comma before every field but the first of a record

    std::string bytes_;
    bool record_open_ = false;
};

// Reads the fields in one pass over the bytes: a number in its common form is read where it
// stands (number_text.h, quick_number), without a copy of its field.
class RecordReader {
  public:
    explicit RecordReader(std::string bytes);
    // A reader over bytes that the caller keeps alive and unchanged while it reads.
    static RecordReader over(std::string_view bytes) { return RecordReader(bytes, 0); }
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // The next field as a number. An empty field is 0; a field that is not one number (blanks
    // around it aside; a quoted field is judged by what stands between its quotes) raises
    // RunError 13; a number beyond the range of a double raises RunError 6; reading at the
    // end of the data raises RunError 62.
    double number();

    // Reads `count` number fields and hands each value to take(double) as it comes: the same
    // values and errors as `count` calls of number(), in one loop that keeps to the bytes of
    // the common line (a number and its line end) and turns to number() for any other.
    template <class Take>
    void numbers(std::size_t count, Take&& take) {
        const char* const begin = bytes_.data();
        const char* const end = begin + bytes_.size();
        for (std::size_t k = 0; k < count; ++k) {
            double value = 0;
            const char* q = quick_number(begin + pos_, end, value);
            if (q != nullptr && q != end &&
                (*q == '\n' || (*q == '\r' && q + 1 != end && q[1] == '\n'))) {
                field_line_ = line_++;
                pos_ = static_cast<std::size_t>(q - begin) + (*q == '\r' ? 2 : 1);
            } else {
                value = number();
            }
            take(value);
        }
    }

    // The next field as a text: what stands between the quotes of a quoted field (anything
    // after the closing quote up to the field's end is skipped), or an unquoted field with the
    // blanks around it trimmed. RunError 62 at the end of the data.
    std::string text();

    // The rest of the current line as one text: everything between its first and its last
    // double quote, so that a quote written inside a text is read back whole; a line without
    // two quotes gives the line with its blanks trimmed. RunError 62 at the end of the data.
    std::string line_text();

    // True when no data remain: the read position is at the end of the bytes or at a Ctrl-Z.
    bool eof() const { return pos_ >= bytes_.size() || bytes_[pos_] == kEndOfData; }

    // The line (from 1) of the field read last, or of the read that found no data: the line
    // at which reading stopped when a read raised an error.
    int line() const { return field_line_; }

  private:
    static constexpr char kEndOfData = '\x1A';  // Ctrl-Z, the end mark of old DOS text files

    RecordReader(std::string_view bytes, int) : bytes_(bytes) {}
    // Whether the byte at `i` ends the data (the end of the bytes or a Ctrl-Z: nothing is
    // ever read past the first Ctrl-Z, so it ends the data wherever it stands).
    bool at_end(std::size_t i) const { return i >= bytes_.size() || bytes_[i] == kEndOfData; }
    // The raw bytes of the next field, consumed with its terminator; quoted tells whether it
    // was written between quotes (the quotes are not included).
    std::string_view next_field(bool& quoted);
    // CR LF, a lone CR or a lone LF, counted as one line.
    void consume_line_end() {
        if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
            ++pos_;
            if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
            ++line_;
        } else if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
            ++pos_;
            ++line_;
        }
    }

    std::string owned_;       // the bytes, when the reader was given them to keep
    std::string_view bytes_;  // the bytes read
    std::size_t pos_ = 0;
    int line_ = 1;        // the line the read position is on
    int field_line_ = 1;  // the line of the last field begun
};

}  // namespace lumo
