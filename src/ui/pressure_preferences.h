// What the pressure window keeps between sessions, in the configuration file's keys
// (workspace/settings_keys.h): the mode (presion_modo, 1 neon reference, 2 HR200/Ocean), the
// ruby scale (presion_escala), λ0 in nm (presion_lambda0) and the temperature in K
// (presion_temperatura); an empty λ0 or temperature is no key.
#pragma once

#include <string>

#include "pressure/ruby_reading.h"
#include "workspace/workspace.h"

namespace lumo {

// Whether a typed λ0 (nm) is one the pressure window takes: positive and at most 100000 nm
// (anything beyond is a typing slip).
bool usable_lambda0(double nm);

// Reads the keys into Modo_Presion and `s`. A key missing, or one whose value the window
// would refuse, leaves its setting as it is.
void load_pressure_preferences(const std::string& ini_path, Workspace& ws, RubySettings& s);

// Writes the four keys. False when the configuration file cannot be written: the settings
// then last for this session only.
bool store_pressure_preferences(const std::string& ini_path, const Workspace& ws,
                                const RubySettings& s);

}  // namespace lumo
