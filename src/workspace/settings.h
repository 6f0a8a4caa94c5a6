// Settings of the installation: where the configuration file lives, and the
// file beside it that holds the password hash of the parameters dialog.
//
// The configuration file is taken from --ini PATH, else from the environment
// variable LUMO_INI, else $XDG_CONFIG_HOME/lumo/lumo.ini (with
// $HOME/.config when XDG_CONFIG_HOME is not set).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace lumo {

struct Settings {
    std::string ini_path;
    std::string password_path;  // beside the configuration file
    // Folder of the scan journal (acquisition/journal_file.h); empty: no journal.
    std::string journal_dir;
};

using Environment = std::function<const char*(const char*)>;

// `args` are the command-line arguments without the program name; the
// option --ini PATH (or --ini=PATH) is read from them.
Settings resolve_settings(const std::vector<std::string>& args, const Environment& env);

// The three values of the configuration file.
struct ConfigurationValues {
    double tiempo_fijo = 0;
    double factor_barrido = 0;
    float intervalo_fijo = 0;
};

// The values that the bytes of a configuration file hold, one per line. A
// missing line, a line that holds no number, or a value beyond its type gives
// 0 for that value alone. Never raises: nothing in a configuration file stops
// the program from starting.
ConfigurationValues parse_configuration(std::string bytes);

// Leer_Configuracion: reads the three values of the configuration file into
// Tiempo_Fijo, Factor_Barrido and Intervalo_Fijo. A missing or unreadable
// file, or one that is not a regular file (a named pipe is never waited for)
// or is larger than a configuration file can be, gives three zeros, and a
// line that holds no number leaves that value at 0: the values are only
// shown and rewritten by the parameters dialog, so nothing is lost and
// nothing is reported.
void Leer_Configuracion(Workspace& ws, const std::string& path);

}  // namespace lumo
