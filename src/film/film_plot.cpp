/*
 * Scales and draws the three plots of a film analysis, and gives their axis numbers and names: the
 * transmittance with its envelopes and a tick at each extreme, the index with n1 and n2 at the
 * extremes over the Cauchy curve, and α against photon energy. film_plot_scale is computed from
 * the same spectrum and result that draw_film_plot is then given. draw_film_plot maps each value
 * through CanvasScale over that scale and leaves out anything whose mapping throws RunError.
 * Values per point are read by their index into lambda; values per extreme come from the result's
 * rows.
 */
#include "film/film_plot.h"

#include <algorithm>
#include <cmath>

#include "files/run_error.h"
#include "film/cauchy.h"
#include "plot/axes.h"
#include "plot/axis_numbers.h"

namespace lumo {

namespace {

constexpr int kBlack = 0, kBlue = 9, kRed = 12, kMagenta = 13;
// Extreme ticks run from a fifth of this to its full length away from the envelope, on opposite
// sides for maxima and minima.
constexpr double kTick = 25;  // canvas units

// An 8 by 8 canvas-unit cross centred on the point.
void cross(Surface& c, double x, double y) {
    c.line(x - 4, y, x + 4, y);
    c.line(x, y - 4, x, y + 4);
}

}  // namespace

FilmPlotScale film_plot_scale(FilmPlot plot, const std::vector<double>& lambda,
                              const std::vector<double>& t, const FilmResult& r) {
    FilmPlotScale s;
    // An empty spectrum leaves the default scale, which draw_film_plot checks with valid() before
    // drawing.
    if (lambda.empty()) return s;
    const auto [lmin, lmax] = std::minmax_element(lambda.begin(), lambda.end());
    s.x_lo = *lmin;
    s.x_hi = *lmax;
    switch (plot) {
        case FilmPlot::Transmitancia: {
            s.y_lo = 0;
            // The top is at least 1, so the range up to full transmittance always shows, and
            // higher when t passes 1.
            s.y_hi = std::max(1.0, *std::max_element(t.begin(), t.end()));
            break;
        }
        case FilmPlot::Indice: {
            double lo = HUGE_VAL, hi = -HUGE_VAL;
            const auto take = [&](double v) {
                if (!std::isfinite(v)) return;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            };
            for (const FilmExtremumRow& row : r.rows) {
                if (row.n1) take(*row.n1);
                if (row.n2 > 0) take(row.n2);
            }
            for (double n : r.index) take(n);
            // With no finite index, as after a refused analysis, the range falls back to 1..4, the
            // substrate range analyse_film accepts.
            if (!(hi >= lo)) lo = 1, hi = 4;
            // The pad is 2 % of the span but at least 1e-3, so a flat index still gets a span: lo
            // 2.5 and hi 3.0 give 2.49..3.01.
            const double pad = std::max(0.02 * (hi - lo), 1e-3);
            s.y_lo = lo - pad;
            s.y_hi = hi + pad;
            break;
        }
        case FilmPlot::Absorcion: {
            // The longest wavelength is the lowest energy, so lmax sets x_lo: 1000 nm gives 1.24
            // eV.
            s.x_lo = kFilmEvNm / *lmax;
            s.x_hi = kFilmEvNm / *lmin;
            const double d_cm = r.thickness_nm * 1e-7;
            double top = 0;
            for (const auto& a : r.alpha_cm)
                if (a && (!(d_cm > 0) || *a * d_cm <= 5)) top = std::max(top, *a);
            s.y_lo = 0;
            // 5 % headroom above the largest α; 1 when there is none.
            s.y_hi = top > 0 ? top * 1.05 : 1;
            break;
        }
    }
    return s;
}

void draw_film_plot(Surface& c, FilmPlot plot, const FilmPlotScale& scale,
                    const std::vector<double>& lambda, const std::vector<double>& t,
                    const FilmResult& r) {
    if (!scale.valid()) return;
    const CanvasScale sx(scale.x_lo, scale.x_hi), sy(scale.y_lo, scale.y_hi);
    // One dot per input point, skipping any point for which y_of gives no value.
    const auto dots = [&](int colour, int width, auto&& x_of, auto&& y_of) {
        ScopedPen pen(c, width, palette(colour));
        for (std::size_t i = 0; i < lambda.size(); ++i) {
            const auto y = y_of(i);
            if (!y) continue;
            try {
                c.dot(sx(x_of(i)), sy(*y));
            } catch (const RunError&) {
                // A value beyond any canvas is left out.
            }
        }
    };
    const auto at_lambda = [&](std::size_t i) { return lambda[i]; };
    switch (plot) {
        case FilmPlot::Transmitancia: {
            dots(kBlack, 1, at_lambda, [&](std::size_t i) { return std::optional<double>(t[i]); });
            dots(kRed, 1, at_lambda, [&](std::size_t i) { return r.envelope_max[i]; });
            dots(kBlue, 1, at_lambda, [&](std::size_t i) { return r.envelope_min[i]; });
            for (const FilmExtremumRow& row : r.rows) {
                const FringeExtremum& e = row.extremum;
                // Hand-placed extremes are magenta whatever their kind.
                const int colour = e.by_hand                         ? kMagenta
                                   : e.kind == ExtremumKind::Maximum ? kRed
                                                                     : kBlue;
                const double level = e.kind == ExtremumKind::Maximum ? row.tmax : row.tmin;
                ScopedPen pen(c, 2, palette(colour));
                // Dotted when the extreme does not count for d and the Cauchy fit.
                c.set_draw_style(row.counts ? LineStyle::Solid : LineStyle::Dot);
                try {
                    const double x = sx(e.lambda_nm);
                    // A level of 0 means the envelopes could not be fitted, so the tick is drawn
                    // at a fixed canvas height of 250.
                    const double y = level > 0 ? sy(level) : 250;
                    const double dy = e.kind == ExtremumKind::Maximum ? kTick : -kTick;
                    c.line(x, y + dy / 5, x, y + dy);
                } catch (const RunError&) {
                }
                // Solid is restored so the next row and later drawing are not left dotted.
                c.set_draw_style(LineStyle::Solid);
            }
            break;
        }
        case FilmPlot::Indice: {
            dots(kBlack, 1, at_lambda, [&](std::size_t i) {
                // The index is empty when the analysis was refused, hence the bounds check.
                return i < r.index.size() ? std::optional<double>(r.index[i]) : std::nullopt;
            });
            for (const FilmExtremumRow& row : r.rows) {
                try {
                    const double x = sx(row.extremum.lambda_nm);
                    if (row.n1) {
                        ScopedPen pen(c, 1, palette(kBlue));
                        cross(c, x, sy(*row.n1));
                    }
                    if (row.n2 > 0) {
                        ScopedPen pen(c, 2, palette(kRed));
                        c.set_draw_style(row.counts ? LineStyle::Solid : LineStyle::Dot);
                        cross(c, x, sy(row.n2));
                        c.set_draw_style(LineStyle::Solid);
                    }
                } catch (const RunError&) {
                }
            }
            break;
        }
        case FilmPlot::Absorcion:
            dots(
                kBlack, 2, [&](std::size_t i) { return kFilmEvNm / lambda[i]; },
                [&](std::size_t i) { return r.alpha_cm[i]; });
            break;
    }
}

std::vector<std::string> film_x_numbers(const FilmPlotScale& s) {
    return range_numbers(s.x_lo, s.x_hi, 5, 6);
}

std::vector<std::string> film_y_numbers(const FilmPlotScale& s) {
    // The numbers are asked for from top to bottom, the reverse of the x axis.
    return range_numbers(s.y_hi, s.y_lo, 5, 6);
}

std::string film_x_name(FilmPlot plot) { return plot == FilmPlot::Absorcion ? "E (eV)" : "λ (nm)"; }

std::string film_y_name(FilmPlot plot) {
    switch (plot) {
        case FilmPlot::Transmitancia:
            return "T";
        case FilmPlot::Indice:
            return "n";
        case FilmPlot::Absorcion:
            return "α (cm^-1)";
    }
    return "";
}

}  // namespace lumo
