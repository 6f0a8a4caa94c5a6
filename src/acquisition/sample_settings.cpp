/*
 * Reads the sample's name from the command line or LUMO_MUESTRA, and its numeric settings from
 * environment variables, then builds the matching Sample. resolve_sample_settings stops at the
 * first bad value and returns its message with the settings only partly filled, so a caller must
 * check error before using them. make_sample trusts the name it is given and never fails.
 */
#include "acquisition/sample_settings.h"

#include <algorithm>
#include <optional>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

namespace {

// One row per numeric variable: its range, whether the low end itself is allowed, and a pointer to
// the SampleSettings member it fills.
struct NumberSetting {
    const char* variable;
    const char* unit;  // for the message; empty when the value has none
    double low, high;
    bool low_included;
    double SampleSettings::*field;
};

// Rows are checked in this order, so when several variables are wrong only the first one here is
// reported.
const NumberSetting kNumbers[] = {
    {"LUMO_PRESION", " GPa", 0, 150, true, &SampleSettings::presion_gpa},
    {"LUMO_ESPESOR", " µm", 0, 1000, false, &SampleSettings::espesor_um},
    {"LUMO_INDICE", "", 1, 10, true, &SampleSettings::indice},
    {"LUMO_GAP", " eV", 0.1, 10, true, &SampleSettings::gap_ev},
    {"LUMO_INDICE_B", " nm²", 0, 1e6, true, &SampleSettings::indice_b_nm2},
    {"LUMO_SUSTRATO", "", 1, 4, true, &SampleSettings::sustrato},
};

// A text that exact_text_value refuses becomes no value, so it gets the same range message as a
// number out of range.
std::optional<double> number_of(const std::string& text) {
    try {
        return exact_text_value(text);
    } catch (const RunError&) {
        return std::nullopt;
    }
}

// An open low end changes the wording: LUMO_ESPESOR reads "mayor que … y hasta …", the others
// "entre … y …".
std::string range_text(const NumberSetting& s) {
    return std::string(s.low_included ? "entre " : "mayor que ") + bare_text(s.low) +
           (s.low_included ? " y " : " y hasta ") + bare_text(s.high) + s.unit;
}

}  // namespace

const std::vector<std::string>& sample_names() {
    static const std::vector<std::string> names = {"rubi",   "neon",        "capa",    "sustrato",
                                                   "lineas", "rubilorentz", "rubineon"};
    return names;
}

SampleSettingsResult resolve_sample_settings(const std::vector<std::string>& args,
                                             const Environment& env) {
    SampleSettingsResult result;
    std::optional<std::string> name;
    // Every argument is scanned, so a later --muestra overrides an earlier one.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--muestra") {
            // A bare --muestra as the last argument is an error rather than being ignored.
            if (i + 1 >= args.size()) {
                result.error = "--muestra necesita el nombre de una muestra";
                return result;
            }
            name = args[++i];
        } else if (args[i].rfind("--muestra=", 0) == 0) {
            // Ten characters is the length of "--muestra="; an empty name after it then fails the
            // lookup below.
            name = args[i].substr(10);
        }
    }
    // Without an environment function no variable is seen and every default stands.
    const auto variable = [&env](const char* n) -> const char* { return env ? env(n) : nullptr; };
    if (!name) {
        // LUMO_MUESTRA is used only when no flag named a sample, and an empty value counts as
        // unset.
        if (const char* v = variable("LUMO_MUESTRA"); v && *v) name = v;
    }
    if (name) {
        const auto& names = sample_names();
        if (std::find(names.begin(), names.end(), *name) == names.end()) {
            // The names are spelled out here, so they must follow sample_names() by hand.
            result.error = "muestra desconocida \"" + *name + "\"; las muestras son: rubi, neon, " +
                           "capa, sustrato, lineas, rubilorentz y rubineon";
            return result;
        }
        result.settings.name = *name;
    }
    for (const NumberSetting& s : kNumbers) {
        const char* v = variable(s.variable);
        if (v == nullptr || *v == '\0') continue;
        const std::optional<double> value = number_of(v);
        const bool fits =
            value && (s.low_included ? *value >= s.low : *value > s.low) && *value <= s.high;
        if (!fits) {
            result.error = std::string(s.variable) + " debe ser un número " + range_text(s) +
                           " (vale \"" + v + "\")";
            return result;
        }
        result.settings.*s.field = *value;
    }
    return result;
}

// The name is matched literally; "lineas" and any name not tested here fall through to the seeded
// LinesSample. An instrument width of 0 makes rubilorentz's lines Lorentzian only.
std::shared_ptr<const Sample> make_sample(const SampleSettings& settings, std::uint32_t seed) {
    if (settings.name == "rubi") return std::make_shared<RubySample>(settings.presion_gpa);
    if (settings.name == "neon") return std::make_shared<NeonSample>();
    if (settings.name == "rubilorentz")
        return std::make_shared<RubySample>(settings.presion_gpa, RubyScale::Mao1986, 0.0);
    if (settings.name == "rubineon") return std::make_shared<RubyNeonSample>(settings.presion_gpa);
    if (settings.name == "capa")
        return std::make_shared<FilmSample>(settings.espesor_um, settings.indice,
                                            settings.indice_b_nm2, settings.sustrato,
                                            settings.gap_ev);
    if (settings.name == "sustrato") return std::make_shared<SubstrateSample>(settings.sustrato);
    return std::make_shared<LinesSample>(seed);
}

}  // namespace lumo
