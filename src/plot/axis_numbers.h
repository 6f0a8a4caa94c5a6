// Axis numbers printed on a window around a plot canvas, for the plot windows whose numbers
// are cut to a fixed number of characters (the derivative, the print window): the cut, the
// evenly spaced numbers of a range, and their places in twips around the canvas.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/font.h"
#include "platform/form.h"
#include "platform/surface.h"

namespace lumo {

// The text `t` cut to its first `n` characters, dropping decimals only: a text whose cut
// would lose a digit before the point, or any part of an exponent, stays whole
// (" 400.2" -> " 400.", " 1000" stays " 1000" at 4, " 2E-05" stays whole).
std::string cut_number(const std::string& t, std::size_t n);

// The texts of from + i * (to - from) / parts for i = 0..parts, each cut to `n` characters.
std::vector<std::string> range_numbers(double from, double to, int parts, std::size_t n);

// Prints `numbers` below the canvas at `c` (twips): the top of each 100 twips below the
// canvas, the first centred on its left edge, the last on its right edge, evenly between.
void print_x_numbers(Surface& window, const Place& c, const std::vector<std::string>& numbers,
                     const Font& font, Color color);

// Prints `numbers` left of the canvas: the right end of each 50 twips left of it, the first
// centred on its top edge, the last on its bottom edge, evenly between.
void print_y_numbers(Surface& window, const Place& c, const std::vector<std::string>& numbers,
                     const Font& font, Color color);

}  // namespace lumo
