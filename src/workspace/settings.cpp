/*
 * Works out where the configuration and password files live, and reads the three numbers of the
 * configuration file into the workspace. resolve_settings takes the ini path from the arguments,
 * then LUMO_INI, then the XDG or HOME default. It always derives the password path from the folder
 * of that ini path. Leer_Configuracion hands the file's bytes to parse_configuration, which reads
 * each number on its own.
 */
#include "workspace/settings.h"

#include <filesystem>

#include "files/file_io.h"
#include "files/number_text.h"
#include "files/records.h"
#include "files/run_error.h"

namespace lumo {

Settings resolve_settings(const std::vector<std::string>& args, const Environment& env) {
    Settings s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The loop runs to the end, so the last --ini given wins; a final "--ini" with no value
        // after it matches neither branch and is ignored.
        if (args[i] == "--ini" && i + 1 < args.size()) {
            s.ini_path = args[i + 1];
            ++i;
        } else if (args[i].rfind("--ini=", 0) == 0) {
            s.ini_path = args[i].substr(6);
        }
    }
    if (s.ini_path.empty()) {
        const char* v = env ? env("LUMO_INI") : nullptr;
        // A missing environment function and an empty variable both count as unset.
        if (v && *v) s.ini_path = v;
    }
    if (s.ini_path.empty()) {
        const char* xdg = env ? env("XDG_CONFIG_HOME") : nullptr;
        std::filesystem::path base;
        if (xdg && *xdg) {
            base = xdg;
        } else {
            const char* home = env ? env("HOME") : nullptr;
            // With HOME unset or empty the default is ./.config/lumo/lumo.ini, relative to the
            // working folder.
            base = std::filesystem::path(home && *home ? home : ".") / ".config";
        }
        s.ini_path = (base / "lumo" / "lumo.ini").string();
    }
    // For "/etc/lumo/lumo.ini" this gives "/etc/lumo/lumo.password"; a bare "lumo.ini" has an
    // empty parent, so the password file is "lumo.password" in the working folder.
    s.password_path = (std::filesystem::path(s.ini_path).parent_path() / "lumo.password").string();
    return s;
}

ConfigurationValues parse_configuration(std::string bytes) {
    RecordReader in(std::move(bytes));
    // Each value is read on its own: a malformed line costs only its value.
    auto next = [&in]() -> double {
        // A file with fewer lines gives 0 for every value after the last one read.
        if (in.eof()) return 0;
        try {
            return in.number();
        } catch (const RunError&) {
            return 0;
        }
    };
    ConfigurationValues v;
    v.tiempo_fijo = next();
    v.factor_barrido = next();
    try {
        // to_float raises for a number beyond a float's range; the catch below leaves that value
        // alone at 0.
        v.intervalo_fijo = to_float(next());
    } catch (const RunError&) {
        v.intervalo_fijo = 0;
    }
    return v;
}

void Leer_Configuracion(Workspace& ws, const std::string& path) {
    ConfigurationValues v;
    try {
        v = parse_configuration(read_file(path, kConfigurationFile));
    } catch (const RunError&) {
        // no file, or none to read: the three values start at 0
    }
    ws.Tiempo_Fijo = v.tiempo_fijo;
    ws.Factor_Barrido = v.factor_barrido;
    ws.Intervalo_Fijo = v.intervalo_fijo;
}

}  // namespace lumo
