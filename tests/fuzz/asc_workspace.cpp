// Fuzz target: the spectrum file as Cargar loads it onto the workspace and Salvar saves it
// (parse_spectrum_file, store_spectrum_read, spectrum_file_bytes), fed any bytes.
//
// Properties beyond "no crash":
//   - only the run-time errors the reader documents come out: 6 (a number beyond a double or
//     a float), 9 (a point count that would overrun the tables), 13 (a field that is not a
//     number), 62 (the file ends before its N intensities);
//   - a spectrum that loads (with a range whose text can be read back, see fuzz_check.h),
//     stored as Leer_Espectro stores it, saves and loads again to the same count, range (the
//     same texts), texts and timing, and to the same intensities as far as 7 significant
//     digits carry them;
//   - from then on it is exact: the spectrum loaded from the saved file saves to the same
//     bytes and loads to the very same values.
#include "operations/asc_workspace.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/number_text.h"
#include "fuzz_check.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

// The workspace after a load of `read` into one at its start values: the range on screen
// becomes the file's.
const Workspace& loaded(const SpectrumFileRead& read, int slot) {
    Workspace& ws = fuzz::fresh_workspace(slot);
    store_spectrum_read(ws, read);
    ws.Lon1 = *read.lon1;
    ws.Lon2 = *read.lon2;
    return ws;
}

std::string saved(const Workspace& ws) {
    try {
        return spectrum_file_bytes(ws);
    } catch (const RunError& e) {
        FUZZ_CHECK(false, "a loaded spectrum cannot be saved: " + e.description);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SpectrumFileRead first =
        parse_spectrum_file(std::string(reinterpret_cast<const char*>(data), size));
    if (first.error) {
        FUZZ_DOCUMENTED(*first.error, 6, 9, 13, 62);
        // A file that fails changes nothing in memory.
        Workspace& ws = fuzz::fresh_workspace(2);
        ws.Num_Puntos = 3;
        ws.Lon1_Aux = 400;
        ws.Espectro(1) = 7;
        ws.Datos_Info(0) = "antes";
        ws.Duracion = 110;
        ws.Intervalo_Reloj = 200;
        store_spectrum_read(ws, first);
        FUZZ_CHECK(ws.Num_Puntos == 3 && ws.Lon1_Aux == 400 && ws.Espectro(1) == 7 &&
                       ws.Espectro(2) == 0 && ws.Datos_Info(0) == "antes" && ws.Duracion == 110 &&
                       ws.Intervalo_Reloj == 200,
                   "a read that failed changed the workspace");
        return 0;
    }
    FUZZ_CHECK(first.num_puntos && first.lon1 && first.lon2, "a complete read without its head");
    FUZZ_CHECK(first.points.size() == static_cast<std::size_t>(*first.num_puntos),
               "points read: " + std::to_string(first.points.size()));

    const std::string bytes = saved(loaded(first, 0));
    const SpectrumFileRead again = parse_spectrum_file(bytes);
    FUZZ_CHECK(!again.error, "a saved spectrum does not load: " + again.error->description);
    FUZZ_CHECK(*again.num_puntos == *first.num_puntos, bare_text(*again.num_puntos));
    FUZZ_CHECK(bare_text(*again.lon1) == bare_text(*first.lon1), bare_text(*again.lon1));
    FUZZ_CHECK(bare_text(*again.lon2) == bare_text(*first.lon2), bare_text(*again.lon2));
    for (std::size_t i = 0; i < first.points.size(); ++i) {
        FUZZ_CHECK(fuzz::same_to_seven_digits(first.points[i], again.points[i]),
                   "point " + std::to_string(i + 1) + ": " + bare_text(first.points[i]) +
                       " came back as " + bare_text(again.points[i]));
    }
    FUZZ_CHECK(again.texts.size() == kInfoTexts, std::to_string(again.texts.size()));
    for (std::size_t k = 0; k < again.texts.size(); ++k) {
        // Slots the file did not give keep the value they had: empty in a fresh workspace.
        const std::string expected = k < first.texts.size() ? first.texts[k] : std::string();
        FUZZ_CHECK(again.texts[k] == expected, "slot " + std::to_string(k) + ": \"" + expected +
                                                   "\" came back as \"" + again.texts[k] + "\"");
    }
    if (first.texts.size() == kInfoTexts) {
        const auto before = loaded_timing(first);
        const auto after = loaded_timing(again);
        FUZZ_CHECK(after.has_value() == before.has_value(), "timing lost or gained");
        if (before) {
            FUZZ_CHECK(after->intervalo == before->intervalo, "interval");
            FUZZ_CHECK(bare_text(after->duracion) == bare_text(before->duracion), "duration");
        }
    }
    const std::string bytes_again = saved(loaded(again, 1));
    const SpectrumFileRead third = parse_spectrum_file(bytes_again);
    FUZZ_CHECK(!third.error && third.points == again.points, "a saved spectrum reloads changed");
    FUZZ_CHECK(saved(loaded(third, 2)) == bytes_again, "a saved spectrum saves to other bytes");
    return 0;
}
