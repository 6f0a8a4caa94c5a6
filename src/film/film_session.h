// What the film window keeps between two openings while the same spectrum is on screen: the
// extremes as the user left them (added, moved, removed), the substrate's index and the choice
// of the C term. A different spectrum (another scan, a file, any change of its points or
// range) starts afresh, with the extremes Lumo finds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "film/extrema.h"

namespace lumo {

struct FilmSession {
    std::uint64_t spectrum = 0;           // fingerprint of the spectrum the extremes belong to
    bool edited = false;                  // the user changed the extremes
    std::vector<FringeExtremum> extrema;  // the user's, when edited; else Lumo finds them
    std::string substrate_text = "1.52";  // the box "Índice del sustrato"
    bool c_term = false;
    std::string substrate_note;  // where s came from, when it came from a substrate scan
};

// A fingerprint of a spectrum's wavelengths and values (FNV-1a over their bytes).
std::uint64_t spectrum_fingerprint(const std::vector<double>& lambda_nm,
                                   const std::vector<double>& t);

}  // namespace lumo
