// The film window's plot, one of three views on its 500 × 500 canvas:
//   Transmitancia  T against λ: the spectrum in black, the envelopes T_M (light red) and T_m
//                  (light blue) between the extremes, and a tick on each extreme: red on a
//                  maximum, blue on a minimum, magenta on one placed by hand; the ticks of
//                  extremes that do not count for d are dotted. T from 0 to 1 (to the
//                  spectrum's top when it passes 1).
//   Indice         n against λ: n1 of the envelopes (blue crosses), n2 of the orders (red
//                  crosses; dotted where they do not count) and the Cauchy curve (black).
//   Absorcion      α against E = 1239.84 / λ: one dot per point, from 0 to the largest α
//                  where α d is at most 5 (beyond that the transmittance is in the noise).
// Curves are dots, one per point, as every plot of the program draws them.
#pragma once

#include <string>
#include <vector>

#include "film/film_analysis.h"
#include "platform/surface.h"

namespace lumo {

enum class FilmPlot { Transmitancia, Indice, Absorcion };

struct FilmPlotScale {
    double x_lo = 0, x_hi = 1, y_lo = 0, y_hi = 1;
    bool valid() const { return x_hi != x_lo && y_hi != y_lo; }
};

FilmPlotScale film_plot_scale(FilmPlot plot, const std::vector<double>& lambda_nm,
                              const std::vector<double>& t, const FilmResult& result);

// Draws the view over what the canvas holds (the caller clears it), in user coordinates
// 0..500 with y upwards.
void draw_film_plot(Surface& canvas, FilmPlot plot, const FilmPlotScale& scale,
                    const std::vector<double>& lambda_nm, const std::vector<double>& t,
                    const FilmResult& result);

// The six x and six y numbers (top to bottom) of the view, cut to 6 characters.
std::vector<std::string> film_x_numbers(const FilmPlotScale& scale);
std::vector<std::string> film_y_numbers(const FilmPlotScale& scale);

// The axis names of the view: "λ (nm)" or "E (eV)", and "T", "n" or "α (cm^-1)".
std::string film_x_name(FilmPlot plot);
std::string film_y_name(FilmPlot plot);

}  // namespace lumo
