// Writing the configuration file: its three values, one per line ending with
// CR LF, each written bare (period as decimal separator):
//   1  Tiempo_Fijo      2  Factor_Barrido      3  Intervalo_Fijo (32-bit float)
// The file is replaced whole (written beside it, then renamed over it). The
// reader, Leer_Configuracion, is in settings.h.
#pragma once

#include <string>

namespace lumo {

// Escribir_Configuracion: writes the three values to `path`, creating its
// folder when it is missing. Raises RunError when the folder cannot be made or
// the file cannot be written; the old file then stays as it was.
void Escribir_Configuracion(const std::string& path, double tiempo_fijo, double factor_barrido,
                            float intervalo_fijo);

// The bytes of the configuration file for these values.
std::string configuration_bytes(double tiempo_fijo, double factor_barrido, float intervalo_fijo);

// Creates the folder that holds `path`, and its parents, when missing. Raises
// RunError 75 when that is not allowed, 76 when a part of the path is not a
// folder or it cannot be made for another reason.
void create_parent_folder(const std::string& path);

}  // namespace lumo
