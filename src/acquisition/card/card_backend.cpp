/*
 * Turns the card setting into a back end: empty or "simulada" is the simulated card, and "comedi:"
 * with a device list is the Comedi driver; anything else is refused. On any failure,
 * open_card_backend returns no driver, together with the failure, a one-time message and the
 * status text.
 */
#include "acquisition/card/card_backend.h"

#include "acquisition/card/comedi_card.h"

namespace lumo {

namespace {

constexpr const char* kComedi = "comedi:";

bool is_simulated(const std::string& value) { return value.empty() || value == "simulada"; }

// rfind at position 0 only tests whether the value starts with the prefix.
bool is_comedi(const std::string& value) { return value.rfind(kComedi, 0) == 0; }

std::string devices_of(const std::string& value) {
    return value.substr(std::string(kComedi).size());
}

}  // namespace

std::string card_setting_error(const BackendSetting& setting) {
    if (is_simulated(setting.value)) return "";
    if (!is_comedi(setting.value)) {
        return setting.source + ": tarjeta desconocida \"" + setting.value +
               "\" (se admiten simulada y comedi:/dev/comedi0[,/dev/comedi1...])";
    }
    std::string error;
    if (!parse_comedi_devices(devices_of(setting.value), error)) {
        return setting.source + ": " + error;
    }
    return "";
}

CardBackend open_card_backend(const BackendSetting& setting, std::optional<ComediApi> api,
                              const std::string& why_missing) {
    CardBackend backend;
    if (is_simulated(setting.value)) return backend;
    std::string error;
    // A setting that is not Comedi leaves error empty, so the unknown-card text then comes from
    // card_setting_error.
    const auto devices = is_comedi(setting.value)
                             ? parse_comedi_devices(devices_of(setting.value), error)
                             : std::nullopt;
    if (!devices) {
        backend.failure = error.empty() ? card_setting_error(setting) : error;
    } else if (!api) {
        backend.failure = why_missing.empty() ? "falta libcomedi" : why_missing;
    } else {
        auto driver = std::make_unique<ComediCardDriver>(std::move(*api), *devices);
        backend.failure = driver->start();
        // Only a driver whose start reported no failure is kept; a failed one is destroyed when it
        // goes out of scope.
        if (backend.failure.empty()) {
            backend.notice = driver->notice();
            backend.driver = std::move(driver);
            return backend;
        }
    }
    backend.message = "No se ha podido usar la tarjeta de " + setting.as_written() + " (" +
                      backend.failure +
                      "). Lumo sigue con la tarjeta simulada: sus lecturas no son medidas reales.";
    backend.status = "Tarjeta simulada: falló " + setting.as_written();
    return backend;
}

CardBackend open_card_backend(const BackendSetting& setting) {
    // Returning here means that comedi_library is never called for the simulated card.
    if (is_simulated(setting.value)) return {};
    std::string why;
    std::optional<ComediApi> api = comedi_library(why);
    return open_card_backend(setting, std::move(api), why);
}

}  // namespace lumo
