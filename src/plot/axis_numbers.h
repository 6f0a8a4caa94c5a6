// Axis numbers printed on a window around a plot canvas: the cut of the windows whose numbers
// have a fixed length, the rule that makes an axis read evenly, the evenly spaced numbers of a
// range, and their places in twips around the canvas.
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

// The numbers of an axis as they are shown, so that they read as evenly as the ticks stand:
// every label gets the same, fewest number of decimals (rounded, never cut) with which each
// lies within a tenth of the spacing of its value and the steps between neighbours read
// equal (or unequal by one unit of the last decimal, at most 5 % of a step). Round steps (1,
// 2, 2.5, 5 x 10^n from a round start) come out as they are ("690 692 694"); others get the
// decimals they need ("690.0 691.6 693.2", "1.7762 1.7803 1.7845"), never a wrong or
// uneven-looking number ("1.931 1.935 1.938"); an axis's 0 reads " 0". `cut` holds the window's own
// texts of `values` (cut to its length): they stay on axes written in the exponent form (magnitudes
// from 10^7 or below 10^-4), whole where the cut took part of a number; and an axis of no
// extent shows its values whole.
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
