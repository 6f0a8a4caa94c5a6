// Fuzz target: the configuration file reader that start-up uses (parse_configuration), fed
// any bytes.
//
// Properties:
//   - it never raises anything (nothing in a configuration file stops the program) and gives
//     finite values;
//   - what it read, written by the parameters dialog (configuration_bytes) and read again,
//     gives values with the same texts, and writing those gives the same bytes.
#include "workspace/configuration.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/number_text.h"
#include "fuzz_check.h"
#include "workspace/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    const ConfigurationValues v =
        parse_configuration(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(std::isfinite(v.tiempo_fijo) && std::isfinite(v.factor_barrido) &&
                   std::isfinite(v.intervalo_fijo),
               "a value that is not finite");

    const std::string written =
        configuration_bytes(v.tiempo_fijo, v.factor_barrido, v.intervalo_fijo);
    const ConfigurationValues again = parse_configuration(written);
    FUZZ_CHECK(bare_text(again.tiempo_fijo) == bare_text(v.tiempo_fijo), "Tiempo_Fijo");
    FUZZ_CHECK(bare_text(again.factor_barrido) == bare_text(v.factor_barrido), "Factor_Barrido");
    FUZZ_CHECK(bare_text(again.intervalo_fijo) == bare_text(v.intervalo_fijo), "Intervalo_Fijo");
    FUZZ_CHECK(configuration_bytes(again.tiempo_fijo, again.factor_barrido, again.intervalo_fijo) ==
                   written,
               "writing the values read again changed the file");
    return 0;
}
