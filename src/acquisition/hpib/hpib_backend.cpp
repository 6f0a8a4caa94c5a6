/*
 * Turns the HP-IB back-end setting into either the simulated bus or a connected Prologix adapter.
 * hpib_setting_error only checks the text, while open_hpib_backend checks it, connects, and on any
 * failure returns an HpibBackend with no library, together with the failure, the one-time message
 * and the status line, so the caller carries on with the simulated bus.
 */
#include "acquisition/hpib/hpib_backend.h"

#include "acquisition/hpib/prologix_hpib.h"

namespace lumo {

namespace {

constexpr const char* kPrologix = "prologix:";

// An empty setting also counts as simulated, so both functions return early with no error and no
// library.
bool is_simulated(const std::string& value) { return value.empty() || value == "simulado"; }

bool is_prologix(const std::string& value) { return value.rfind(kPrologix, 0) == 0; }

}  // namespace

std::string hpib_setting_error(const BackendSetting& setting) {
    if (is_simulated(setting.value)) return "";
    if (!is_prologix(setting.value)) {
        return setting.source + ": bus HP-IB desconocido \"" + setting.value +
               "\" (se admiten simulado, prologix:EQUIPO[:PUERTO] y prologix:/dev/ttyUSB0)";
    }
    std::string error;
    // The prefix is cut off before parsing, so for "prologix:lab:1234" the parser sees "lab:1234".
    if (!parse_prologix_target(setting.value.substr(std::string(kPrologix).size()), error)) {
        return setting.source + ": " + error;
    }
    return "";
}

HpibBackend open_hpib_backend(const BackendSetting& setting, int read_timeout_ms,
                              int connect_timeout_ms) {
    HpibBackend backend;
    if (is_simulated(setting.value)) return backend;
    std::string error;
    const auto target =
        is_prologix(setting.value)
            ? parse_prologix_target(setting.value.substr(std::string(kPrologix).size()), error)
            : std::nullopt;
    if (!target) {
        // error stays empty only when the setting was not a prologix one, so the unknown-kind text
        // from hpib_setting_error is used then; a bad prologix target keeps the parser's own
        // error.
        backend.failure = error.empty() ? hpib_setting_error(setting) : error;
    } else {
        PrologixHpib::Options options;
        options.target = *target;
        options.read_timeout_ms = read_timeout_ms;
        options.connect_timeout_ms = connect_timeout_ms;
        auto adapter = std::make_unique<PrologixHpib>(options);
        if (const LinkFailure failure = adapter->connect()) {
            backend.failure = target->text() + ": " + failure.reason;
        } else {
            backend.library = std::move(adapter);
            return backend;
        }
    }
    backend.message = "No se ha podido usar el adaptador GPIB de " + setting.as_written() + " (" +
                      backend.failure +
                      "). Lumo sigue con el bus HP-IB simulado: sus lecturas no son medidas "
                      "reales.";
    backend.status = "HP-IB simulado: falló " + setting.as_written();
    return backend;
}

}  // namespace lumo
