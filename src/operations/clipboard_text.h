// The clipboard text of a spectrum ("Fichero" > "Copiar en portapapeles"): two columns, the
// wavelength and the intensity of each point, as texts of numbers.
//
// The text is one blank, then for each point its abscissa text, a tab, its ordinate text, CR
// and LF. Each text of a number brings its own sign place (a blank or "-"), so every line
// reads: blank, wavelength, tab, blank or minus, intensity, CR LF, and the first line has one
// more blank in front. The absorption window builds its copy in the same layout.
#pragma once

#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace lumo {

// Portapapeles_Texto from the columns Texto_Abscisa and Texto_Ordenada (the same length).
std::string clipboard_text(const std::vector<std::string>& Texto_Abscisa,
                           const std::vector<std::string>& Texto_Ordenada);

// The spectrum on screen: point i (1..N) at Lon1 + (i - 1) (Lon2 - Lon1) / N in double over
// the spectrum's own range (also while a zoom is in force), Espectro(i) as a 32-bit float.
// RunError 9 when N exceeds the arrays.
std::string spectrum_clipboard_text(const Workspace& ws);

}  // namespace lumo
