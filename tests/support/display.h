// Readers of a display list for tests: the dots, lines and texts drawn on a
// surface, in user coordinates or twips.
#pragma once

#include <string>
#include <vector>

#include "platform/surface.h"

namespace lumo::test {

std::vector<DotItem> dots(const Surface& s);
std::vector<LineItem> lines(const Surface& s);
std::vector<TextItem> texts(const Surface& s);
std::vector<std::string> text_strings(const Surface& s);

}  // namespace lumo::test
