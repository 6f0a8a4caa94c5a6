// Fuzz target: the written-record form (RecordReader and RecordWriter), which every text file
// of the program goes through. The first byte chooses one of two runs.
//
// Reading any bytes, with the rest of the input choosing which reading comes next (a number,
// a text, the rest of a line as a text):
//   - only 6, 13 and 62 come out, and 62 exactly when no data remain;
//   - every reading consumes something, so the data end after at most one reading per byte;
//   - a text read is a piece of the file: its Windows-1252 form stands in the bytes.
//
// Writing, then reading: records of doubles, floats, texts and empty fields built from the
// input (numbers bit for bit, texts of any bytes the format can carry between quotes: all but
// the quote, the line ends and Ctrl-Z) read back to the same fields, and nothing is left over:
// texts as they were, doubles with the same text (15 digits), floats to 7 significant digits. A
// record with no fields is an empty line, which reads as one empty field.
#include "files/records.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "files/encoding.h"
#include "files/number_text.h"
#include "fuzz_check.h"

namespace {

using namespace lumo;

void read_any_bytes(FuzzedDataProvider& in) {
    const auto choices = in.ConsumeIntegral<std::uint64_t>();
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    RecordReader reader(bytes);
    std::size_t readings = 0;
    for (; !reader.eof(); ++readings) {
        FUZZ_CHECK(readings <= bytes.size(), "the data never end");
        try {
            switch ((choices >> (2 * (readings % 32))) % 3) {
                case 0:
                    FUZZ_CHECK(std::isfinite(reader.number()), "a number that is not finite");
                    break;
                case 1:
                    FUZZ_CHECK(bytes.find(utf8_to_cp1252(reader.text())) != std::string::npos,
                               "a text that is not in the file");
                    break;
                default:
                    FUZZ_CHECK(bytes.find(utf8_to_cp1252(reader.line_text())) != std::string::npos,
                               "a line text that is not in the file");
                    break;
            }
        } catch (const RunError& e) {
            FUZZ_DOCUMENTED(e, 6, 13);
        }
    }
    try {
        reader.number();
        FUZZ_CHECK(false, "a number read at the end of the data");
    } catch (const RunError& e) {
        FUZZ_DOCUMENTED(e, 62);
    }
    try {
        reader.text();
        FUZZ_CHECK(false, "a text read at the end of the data");
    } catch (const RunError& e) {
        FUZZ_DOCUMENTED(e, 62);
    }
}

struct Empty {};
using Field = std::variant<double, float, std::string, Empty>;

std::string carried_text(FuzzedDataProvider& in) {
    std::string bytes = in.ConsumeRandomLengthString(64);
    std::erase_if(bytes, [](char c) { return c == '"' || c == '\r' || c == '\n' || c == '\x1A'; });
    return cp1252_to_utf8(bytes);
}

void write_then_read(FuzzedDataProvider& in) {
    std::vector<std::vector<Field>> records(1);
    RecordWriter writer;
    while (in.remaining_bytes() > 0) {
        Field field;
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0: {
                const double v = std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
                field = std::isfinite(v) ? v : 0.0;
                writer.number(std::get<double>(field));
                break;
            }
            case 1: {
                const float v = std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
                field = std::isfinite(v) ? v : 0.0f;
                writer.number(std::get<float>(field));
                break;
            }
            case 2:
                field = carried_text(in);
                writer.text(std::get<std::string>(field));
                break;
            case 3:
                field = Empty{};
                writer.empty();
                break;
            default:
                writer.end_record();
                records.emplace_back();
                continue;
        }
        records.back().push_back(field);
    }
    // The program ends every record it writes.
    if (records.back().empty()) {
        records.pop_back();
    } else {
        writer.end_record();
    }

    RecordReader reader(writer.bytes());
    for (std::size_t r = 0; r < records.size(); ++r) {
        // A line with no fields is read as one empty field.
        if (records[r].empty()) records[r].push_back(Empty{});
        for (const Field& field : records[r]) {
            const std::string where = "record " + std::to_string(r + 1);
            FUZZ_CHECK(!reader.eof(), where + ": the data ended early");
            if (const auto* d = std::get_if<double>(&field)) {
                FUZZ_CHECK(bare_text(reader.number()) == bare_text(*d),
                           where + ", " + bare_text(*d));
            } else if (const auto* f = std::get_if<float>(&field)) {
                FUZZ_CHECK(fuzz::same_to_seven_digits(*f, to_float(reader.number())),
                           where + ", " + bare_text(*f));
            } else if (const auto* t = std::get_if<std::string>(&field)) {
                FUZZ_CHECK(reader.text() == *t, where + ", \"" + *t + "\"");
            } else {
                FUZZ_CHECK(reader.number() == 0, where + ": an empty field");
            }
        }
    }
    FUZZ_CHECK(reader.eof(), "data left over");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        read_any_bytes(in);
    } else {
        write_then_read(in);
    }
    return 0;
}
