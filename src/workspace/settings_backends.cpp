/*
 * Gathers the back-end choices from command-line options and environment variables, and checks the
 * one value read as a number here, the HP-IB read timeout. setting() scans the arguments for an
 * option, keeping its last occurrence, and falls back to the variable. It records the source
 * beside each value, which as_written uses to render the setting in the user's own form. A bad
 * timeout raises nothing: it leaves a message in error and keeps the default of 1000 ms.
 */
#include "workspace/settings_backends.h"

#include <cmath>
#include <optional>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

namespace {

// The value of --name from the arguments, else of the environment variable.
BackendSetting setting(const std::vector<std::string>& args, const Environment& env,
                       const std::string& option, const char* variable) {
    BackendSetting found;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option at the end of the arguments with no value after it is ignored.
        if (args[i] == option && i + 1 < args.size()) {
            found = {args[i + 1], option};
            ++i;
        } else if (args[i].rfind(option + "=", 0) == 0) {
            found = {args[i].substr(option.size() + 1), option};
        }
    }
    // An option given empty, as "--hpib=", still has a source, so it wins over the variable and
    // leaves the value empty.
    if (!found.source.empty()) return found;
    const char* value = env ? env(variable) : nullptr;
    if (value != nullptr && *value != '\0') return {value, variable};
    return {};
}

}  // namespace

std::string BackendSetting::as_written() const {
    // With source "--hpib" this gives "--hpib prologix:x"; with source "LUMO_HPIB" it gives
    // "LUMO_HPIB=prologix:x".
    if (source.rfind("--", 0) == 0) return source + " " + value;
    return source + "=" + value;
}

BackendSettings resolve_backend_settings(const std::vector<std::string>& args,
                                         const Environment& env) {
    BackendSettings s;
    s.hpib = setting(args, env, "--hpib", "LUMO_HPIB");
    s.tarjeta = setting(args, env, "--tarjeta", "LUMO_TARJETA");
    const BackendSetting timeout = setting(args, env, "--hpib-timeout", "LUMO_HPIB_TIMEOUT");
    if (!timeout.source.empty()) {
        std::optional<double> ms;
        try {
            ms = exact_text_value(timeout.value);
        } catch (const RunError&) {
            ms.reset();
        }
        // The negated range test also refuses NaN. "2.5" fails the whole-number check, while "0"
        // and "3001" fail the range. Each of them sets error and leaves hpib_timeout_ms at 1000.
        if (!ms || !(*ms >= kHpibTimeoutMinMs && *ms <= kHpibTimeoutMaxMs) ||
            *ms != std::floor(*ms)) {
            s.error = timeout.source +
                      ": el tiempo de espera del adaptador GPIB es un número "
                      "entero de milisegundos, de 1 a 3000 (se dio \"" +
                      timeout.value + "\")";
        } else {
            s.hpib_timeout_ms = static_cast<int>(*ms);
        }
    }
    return s;
}

}  // namespace lumo
