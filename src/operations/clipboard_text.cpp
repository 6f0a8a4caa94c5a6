/*
 * Builds the clipboard text of a spectrum in two ways. clipboard_text joins column texts that are
 * already made, and spectrum_clipboard_text works out each point's wavelength and intensity texts
 * itself. Both give the same layout: one leading blank, then one tab-separated line per point
 * ending in CR LF.
 */
#include "operations/clipboard_text.h"

#include <algorithm>
#include <cmath>

#include "files/number_text.h"
#include "operations/own_range.h"

namespace lumo {

std::string clipboard_text(const std::vector<std::string>& Texto_Abscisa,
                           const std::vector<std::string>& Texto_Ordenada) {
    // Entries past the end of the shorter column are dropped, and two empty columns give the
    // single blank alone.
    const std::size_t n = std::min(Texto_Abscisa.size(), Texto_Ordenada.size());
    // The leading blank, plus both texts, the tab and CR LF for each line, so the reserve is the
    // exact length.
    std::size_t size = 1;
    for (std::size_t i = 0; i < n; ++i)
        size += Texto_Abscisa[i].size() + Texto_Ordenada[i].size() + 3;
    std::string text;
    text.reserve(size);
    text.push_back(' ');
    for (std::size_t i = 0; i < n; ++i) {
        text += Texto_Abscisa[i];
        text += '\t';
        text += Texto_Ordenada[i];
        text += "\r\n";
    }
    return text;
}

std::string spectrum_clipboard_text(const Workspace& ws) {
    // A count below 1 or not a number gives no lines. A fractional count such as 500.7 gives 500
    // lines, while the step below still divides by 500.7.
    const int n = ws.Num_Puntos >= 1 ? static_cast<int>(std::floor(ws.Num_Puntos)) : 0;
    const SpectrumRange r = spectrum_range(ws);
    // The columns go straight into the text, in the layout of clipboard_text.
    std::string text;
    text.reserve(1 + static_cast<std::size_t>(n) * 32);
    text.push_back(' ');
    for (int i = 1; i <= n; ++i) {
        text += number_text(r.lon1 + (i - 1) * (r.lon2 - r.lon1) / ws.Num_Puntos);
        text += '\t';
        text += number_text(ws.Espectro(i));
        text += "\r\n";
    }
    return text;
}

}  // namespace lumo
