// Fuzz target: the register files ("Registros" > "Salvar..."), written from any register the
// program can hold and read back by the spectrum file reader that loads them.
//
// The input gives the register (X, Y or Z), the point count (a whole number of 1 to 5000),
// the range on screen (any finite doubles whose text can be read back, see fuzz_check.h) and the
// intensities (any finite floats, bit for bit). Properties:
//   - "Copiar en..." raises only 6 (an end wavelength beyond a float);
//   - the register file loads without error, with the register's count and start wavelength
//     (the same texts), its end wavelength and values to 7 significant digits, and no texts;
//   - from then on it is exact: loaded, copied into the register and saved, it gives a file
//     that does the same again byte for byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "files/number_text.h"
#include "fuzz_check.h"
#include "operations/asc_workspace.h"
#include "operations/registers.h"
#include "workspace/workspace.h"

namespace {

using namespace lumo;

// A start or end wavelength: any double whose text can be read back.
double wavelength(FuzzedDataProvider& in) {
    const double v = std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
    return std::isfinite(v) ? v : 0;
}

float finite_float(FuzzedDataProvider& in) {
    const float v = std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
    return std::isfinite(v) ? v : 0;
}

std::string register_bytes(const Workspace& ws, char r) {
    try {
        return register_file_bytes(ws, r);
    } catch (const RunError& e) {
        FUZZ_CHECK(false, "a filled register cannot be saved: " + e.description);
    }
}

// The register file of the register filled from a loaded register file.
std::string reloaded_register_bytes(const SpectrumFileRead& read, char r, int slot) {
    FUZZ_CHECK(!read.error, "a register file does not load: " + read.error->description);
    Workspace& ws = fuzz::fresh_workspace(slot);
    store_spectrum_read(ws, read);
    ws.Lon1 = *read.lon1;
    ws.Lon2 = *read.lon2;
    copy_into_register(ws, r);
    return register_bytes(ws, r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const char r = "XYZ"[in.ConsumeIntegralInRange(0, 2)];
    Workspace& ws = fuzz::fresh_workspace(0);
    // Mostly as many points as the input gives values for; now and then the tables' end.
    const int given = static_cast<int>(std::min<std::size_t>(in.remaining_bytes() / 4, kMaxPuntos));
    ws.Num_Puntos = in.ConsumeIntegralInRange(0, 15) == 0
                        ? kMaxPuntos
                        : in.ConsumeIntegralInRange(1, std::max(given, 1));
    ws.Lon1 = wavelength(in);
    ws.Lon2 = wavelength(in);
    for (int i = 1; i <= ws.Num_Puntos && in.remaining_bytes() > 0; ++i)
        ws.Espectro(i) = finite_float(in);
    try {
        copy_into_register(ws, r);
    } catch (const RunError& e) {
        FUZZ_DOCUMENTED(e, 6);
        return 0;
    }
    const ConstRegister reg = register_of(std::as_const(ws), r);
    const std::string bytes = register_bytes(ws, r);

    const SpectrumFileRead read = parse_spectrum_file(bytes);
    FUZZ_CHECK(!read.error, "a register file does not load: " + read.error->description);
    FUZZ_CHECK(*read.num_puntos == ws.Num_Puntos, bare_text(*read.num_puntos));
    FUZZ_CHECK(bare_text(*read.lon1) == bare_text(*reg.lon1), bare_text(*read.lon1));
    FUZZ_CHECK(fuzz::same_to_seven_digits(reg.lon2, *read.lon2), bare_text(*read.lon2));
    for (int i = 1; i <= ws.Num_Puntos; ++i) {
        const float v = read.points[static_cast<std::size_t>(i - 1)];
        FUZZ_CHECK(fuzz::same_to_seven_digits(reg.values(i), v),
                   "point " + std::to_string(i) + ": " + bare_text(reg.values(i)) +
                       " came back as " + bare_text(v));
    }
    FUZZ_CHECK(read.texts.empty() && !loaded_timing(read), "a register file carries no texts");

    // Loaded as Leer_Espectro loads it, copied into the register and saved: twice.
    const std::string second = reloaded_register_bytes(read, r, 1);
    FUZZ_CHECK(reloaded_register_bytes(parse_spectrum_file(second), r, 2) == second,
               "a register file read back saves to other bytes");
    return 0;
}
