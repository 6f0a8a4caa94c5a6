// Fonts as the forms declare them. The classic names ("MS Sans Serif", "Arial")
// are kept in the declarations; the views map them to the platform's sans-serif.
#pragma once

#include <string>

namespace lumo {

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace lumo
