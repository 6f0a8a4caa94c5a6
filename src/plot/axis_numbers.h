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

// The numbers of an axis as they are shown: `cut` holds the texts of `values` after the
// window's cut rule. They stay as the rule gave them when they are right: no label lost a
// digit before its point, none ends in a bare point, and no two neighbours read alike. Otherwise
// the rule would put a wrong number on the axis ("850 900 950 100" for 1000, "1.78 1.78" for
// 1.777 and 1.780, "691." for 691.6), and every label of the axis gets instead the same, fewest
// number of decimals (rounded) with which neighbours differ and each label lies within a fifth
// of the spacing from its value, so the spacing still reads even ("1.777 1.780 1.783",
// "690.0 691.6 693.2"). Texts in exponent form are never cut and stay as they are.
std::vector<std::string> readable_axis_numbers(const std::vector<double>& values,
                                               std::vector<std::string> cut);

// The texts of from + i * (to - from) / parts for i = 0..parts, each cut to `n` characters,
// made readable as readable_axis_numbers says.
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
