// Fuzz target: the scan journal that start-up offers to recover (read_scan_journal), fed
// any bytes.
//
// Properties:
//   - the only run-time error is 13 ("not a journal");
//   - a journal that is read holds points 1, 2, 3 ... in order, never more than its
//     Num_Puntos (at most 5000), with finite values and both traces or neither;
//   - a point without a reading stays one (its mark comes back with it);
//   - written again, header and points, it reads back to the same header and points, and
//     the bytes of that second writing are a fixed point.
#include "acquisition/scan_journal.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/number_text.h"
#include "fuzz_check.h"

namespace {

std::string written(const lumo::JournalContents& j) {
    std::string bytes = lumo::journal_header_bytes(j.header);
    for (const auto& p : j.points) bytes += lumo::journal_point_line(p);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    JournalContents j;
    try {
        j = read_scan_journal(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const RunError& e) {
        FUZZ_DOCUMENTED(e, 13);
        return 0;
    }
    FUZZ_CHECK(j.header.Num_Puntos >= 1 && j.header.Num_Puntos <= 5000,
               "a count the tables cannot hold: " + bare_text(j.header.Num_Puntos));
    FUZZ_CHECK(j.points.size() <= static_cast<std::size_t>(j.header.Num_Puntos),
               "more points than the scan had");
    for (std::size_t i = 0; i < j.points.size(); ++i) {
        const JournalPoint& p = j.points[i];
        FUZZ_CHECK(p.index == static_cast<std::int32_t>(i + 1),
                   "point " + std::to_string(i + 1) + " has index " + std::to_string(p.index));
        FUZZ_CHECK(std::isfinite(p.value), "a value that is not finite");
        FUZZ_CHECK(p.traza1.has_value() == p.traza2.has_value(), "one trace without the other");
        if (p.traza1) FUZZ_CHECK(std::isfinite(*p.traza1) && std::isfinite(*p.traza2), "trace");
    }

    const std::string bytes = written(j);
    JournalContents again;
    try {
        again = read_scan_journal(bytes);
    } catch (const RunError& e) {
        FUZZ_CHECK(false, "a journal written again is not one: " + e.description);
    }
    FUZZ_CHECK(!again.cut, "a journal written again reads as cut");
    FUZZ_CHECK(again.points.size() == j.points.size(), "points lost or gained");
    for (std::size_t i = 0; i < j.points.size(); ++i) {
        const JournalPoint &a = j.points[i], &b = again.points[i];
        FUZZ_CHECK(a.value == b.value && a.traza1 == b.traza1 && a.traza2 == b.traza2 &&
                       a.failed == b.failed,
                   "point " + std::to_string(i + 1) + " came back changed");
    }
    FUZZ_CHECK(again.header.Datos_Info == j.header.Datos_Info &&
                   again.header.fecha == j.header.fecha && again.header.hora == j.header.hora,
               "texts came back changed");
    FUZZ_CHECK(bare_text(again.header.Lon1) == bare_text(j.header.Lon1) &&
                   bare_text(again.header.Lon2) == bare_text(j.header.Lon2),
               "range came back changed");
    FUZZ_CHECK(written(again) == bytes, "writing the journal again changed its bytes");
    return 0;
}
