// The peak parameter file written by "Salvar parámetros": one record per accumulated peak,
// slot 1 first, Indice_Pico - 1 records, each "energy,height,half width" in the written-record
// form (numbers bare, CR LF): the energy (eV) and the height (the window's y unit) as
// doubles, the half width (eV) as a 32-bit float. Pseudo-Voigt peaks carry their mixing η as
// a fourth number ("energy,height,half width,η"); the Lorentzian and Gaussian files keep their
// three. No header and no count; an empty table gives an empty file.
#pragma once

#include <string>
#include <vector>

#include "energy/peak_fit.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

// The save dialog of "Salvar parámetros": all files or .ASC, the latter shown first.
FileRequest peak_file_request(const std::string& last_name);

std::string peak_file_bytes(const Workspace& ws);

// Escribir_Parametros_Picos: writes the file at `path`, replacing one that is there only once
// the new one is complete. RunError on failure, the old file untouched.
void Escribir_Parametros_Picos(const Workspace& ws, const std::string& path);

// The peaks of a peak parameter file, for scripts: three numbers a line as the files have
// always had (η then keeps its start, 0.5) or four for pseudo-Voigt peaks. `with_eta` tells
// whether the lines carried η (all of them, or none: a file that mixes is refused). Empty
// lines at the end are allowed. RunError 13 for a line that is not three or four numbers
// (`line` then names it), 9 for more than the table's 20 peaks.
struct PeakFileContents {
    std::vector<Peak> peaks;
    bool with_eta = false;
};
PeakFileContents read_peak_file(const std::string& bytes, int& line);

}  // namespace lumo
