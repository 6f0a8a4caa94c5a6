// Fuzz target: the spectrum file's own reader and writer (parse_spectrum_file and
// spectrum_record_bytes), fed any bytes, with no workspace behind them.
//
// Properties beyond "no crash":
//   - only the run-time errors the reader documents come out: 6 (a number beyond a double or
//     a float), 9 (a point count that would overrun the tables), 13 (a field that is not a
//     number), 62 (the file ends before its N intensities);
//   - a file that reads whole (with a range whose text can be read back, see fuzz_check.h),
//     written again from what was read, reads back to the same count, range (the same texts),
//     texts and intensities as far as 7 significant digits carry them;
//   - from then on it is exact: the record read from the written file writes the same bytes.
#include "files/asc_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/number_text.h"
#include "fuzz_check.h"

namespace {

using namespace lumo;

SpectrumRecord record_of(const SpectrumFileRead& read) {
    SpectrumRecord r;
    r.num_puntos = *read.num_puntos;
    r.lon1 = *read.lon1;
    r.lon2 = *read.lon2;
    r.values = read.points;
    r.texts = read.texts;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SpectrumFileRead first =
        parse_spectrum_file(std::string(reinterpret_cast<const char*>(data), size));
    if (first.error) {
        FUZZ_DOCUMENTED(*first.error, 6, 9, 13, 62);
        return 0;
    }
    FUZZ_CHECK(first.num_puntos && first.lon1 && first.lon2, "a complete read without its head");
    FUZZ_CHECK(first.points.size() == static_cast<std::size_t>(*first.num_puntos),
               "points read: " + std::to_string(first.points.size()));
    FUZZ_CHECK(first.texts.size() <= kInfoTexts, std::to_string(first.texts.size()));

    const std::string bytes = spectrum_record_bytes(record_of(first));
    const SpectrumFileRead again = parse_spectrum_file(bytes);
    FUZZ_CHECK(!again.error, "a written record does not read: " + again.error->description);
    FUZZ_CHECK(*again.num_puntos == *first.num_puntos, bare_text(*again.num_puntos));
    FUZZ_CHECK(bare_text(*again.lon1) == bare_text(*first.lon1), bare_text(*again.lon1));
    FUZZ_CHECK(bare_text(*again.lon2) == bare_text(*first.lon2), bare_text(*again.lon2));
    for (std::size_t i = 0; i < first.points.size(); ++i) {
        FUZZ_CHECK(fuzz::same_to_seven_digits(first.points[i], again.points[i]),
                   "point " + std::to_string(i + 1) + ": " + bare_text(first.points[i]) +
                       " came back as " + bare_text(again.points[i]));
    }
    FUZZ_CHECK(again.texts == first.texts, "the texts came back changed");
    const std::string bytes_again = spectrum_record_bytes(record_of(again));
    const SpectrumFileRead third = parse_spectrum_file(bytes_again);
    FUZZ_CHECK(!third.error && third.points == again.points, "a written record reads changed");
    FUZZ_CHECK(spectrum_record_bytes(record_of(third)) == bytes_again,
               "a written record writes other bytes");
    return 0;
}
