// The peak parameter file written by "Salvar parámetros": one record per accumulated peak,
// slot 1 first, Indice_Pico - 1 records, each "energy,height,half width" in the written-record
// form (numbers bare, CR LF): the energy (eV) and the height (the window's y unit) as
// doubles, the half width (eV) as a 32-bit float. No header and no count; an empty table
// gives an empty file. Nothing in the program reads it back.
#pragma once

#include <string>

#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

// The save dialog of "Salvar parámetros": all files or .ASC, the latter shown first.
FileRequest peak_file_request(const std::string& last_name);

std::string peak_file_bytes(const Workspace& ws);

// Escribir_Parametros_Picos: writes the file at `path`, replacing one that is there only once
// the new one is complete. RunError on failure, the old file untouched.
void Escribir_Parametros_Picos(const Workspace& ws, const std::string& path);

}  // namespace lumo
