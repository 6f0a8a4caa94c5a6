// Keyed settings kept in the configuration file after its three numbers, one "key=value" a
// line (the pressure window's λ0, temperature, mode and scale). The old program read only the
// three numbers, so a file with keys stays readable by it, and rewriting the three numbers
// (the parameters dialog) keeps the keys.
//
// Keys are lower-case ASCII words joined by underscores; a value is the rest of its line. A
// line of another shape is left as it is and ignored.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace lumo {

using SettingKeys = std::map<std::string, std::string>;

// The keys that `bytes` (a whole configuration file) hold after its first three lines.
SettingKeys parse_setting_keys(const std::string& bytes);

// The bytes of a configuration file whose first three lines are those of `bytes` (lines of 0
// where it has fewer) and whose keys are those of `bytes` with `changes` applied: a key
// with a value sets it, a key with nothing removes it. Other lines after the third stay.
std::string with_setting_keys(const std::string& bytes,
                              const std::map<std::string, std::optional<std::string>>& changes);

// The keys of the configuration file at `path`; none when it is missing or unreadable (nothing
// in a configuration file stops the program).
SettingKeys read_setting_keys(const std::string& path);

// Applies `changes` to the file at `path`, creating it (and its folder) when missing; the
// file is replaced whole, the old one staying until the new one is complete. RunError as
// Escribir_Configuracion.
void store_setting_keys(const std::string& path,
                        const std::map<std::string, std::optional<std::string>>& changes);

// The lines after the third of a configuration file (the keys and anything else there), as
// written, each ended by CR LF; empty when there are none.
std::string lines_after_values(const std::string& bytes);

}  // namespace lumo
