/*
 * Moves the pressure window's settings between the configuration file's keys and the workspace.
 * Loading reads all the keys once through read_setting_keys and applies each one only when it
 * parses and passes the check the window itself makes. Storing puts all four keys in one map and
 * hands it to store_setting_keys in a single call.
 */
#include "ui/pressure_preferences.h"

#include <map>
#include <optional>

#include "files/number_text.h"
#include "files/run_error.h"
#include "workspace/settings_keys.h"

namespace lumo {

namespace {

// The upper limit usable_lambda0 checks against.
constexpr double kMaxLambda0 = 100000;  // nm

// The text stored in presion_escala for each RubyScale. Loading and storing both walk this table,
// so a scale missing from it is neither read nor written.
const std::pair<const char*, RubyScale> kScaleKeys[] = {
    {"laboratorio", RubyScale::Laboratorio},
    {"mao1986", RubyScale::Mao1986},
    {"dewaele2008", RubyScale::Dewaele2008},
    {"ruby2020", RubyScale::Ruby2020},
};

// A key's value as a number. A missing key, or a text that exact_text_value refuses with RunError,
// gives nothing, so a bad value counts as no key.
std::optional<double> number_in(const SettingKeys& keys, const char* key) {
    const auto found = keys.find(key);
    if (found == keys.end()) return std::nullopt;
    try {
        return exact_text_value(found->second);
    } catch (const RunError&) {
        return std::nullopt;
    }
}

}  // namespace

bool usable_lambda0(double nm) { return nm > 0 && nm <= kMaxLambda0; }

void load_pressure_preferences(const std::string& ini_path, Workspace& ws, RubySettings& s) {
    const SettingKeys keys = read_setting_keys(ini_path);
    // Only 1 and 2 are taken: a stored 3 or 1.5 leaves Modo_Presion as it was.
    if (const auto mode = number_in(keys, "presion_modo"); mode && (*mode == 1 || *mode == 2))
        ws.Modo_Presion = static_cast<std::int16_t>(*mode);
    if (const auto found = keys.find("presion_escala"); found != keys.end())
        for (const auto& [name, scale] : kScaleKeys)
            if (found->second == name) s.scale = scale;
    if (const auto l0 = number_in(keys, "presion_lambda0"); l0 && usable_lambda0(*l0))
        s.lambda0 = *l0;
    // The temperature is taken only where temperature_shift_nm gives a result that tests true for
    // it.
    if (const auto t = number_in(keys, "presion_temperatura"); t && temperature_shift_nm(*t))
        s.kelvin = *t;
}

bool store_pressure_preferences(const std::string& ini_path, const Workspace& ws,
                                const RubySettings& s) {
    // An empty optional stands for an empty λ0 or temperature.
    std::map<std::string, std::optional<std::string>> changes;
    changes["presion_modo"] = bare_text(ws.Modo_Presion);
    // When s.scale matches no entry, presion_escala is left out of the map.
    for (const auto& [name, scale] : kScaleKeys)
        if (s.scale == scale) changes["presion_escala"] = name;
    changes["presion_lambda0"] =
        s.lambda0 ? std::optional<std::string>(bare_text(*s.lambda0)) : std::nullopt;
    changes["presion_temperatura"] =
        s.kelvin ? std::optional<std::string>(bare_text(*s.kelvin)) : std::nullopt;
    // A RunError from writing becomes false; any other exception passes through.
    try {
        store_setting_keys(ini_path, changes);
        return true;
    } catch (const RunError&) {
        return false;
    }
}

}  // namespace lumo
