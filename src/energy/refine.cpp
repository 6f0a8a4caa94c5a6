/*
 * Turns the window's state (accumulated peaks, peak shape, range and energy limits) into a
 * RefineRequest or a refusal text, formats a RefineResult as the report with errors, and, when the
 * user accepts, writes the refined peaks into the Picos tables with their sum. refine_peaks runs
 * the fit between refinement_setup and the report. The report and the background line share one
 * parameter order with the result: each peak's E0, A, w (and η) at per_peak·k onward, then the
 * background's parameters after all the peaks. refined_curve adds the fitted background for
 * display, while adopt_refined stores the peaks alone.
 */
#include "energy/refine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "energy/peak_model.h"
#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

namespace {

// A limit as a 32-bit float for comparing with Energia; beyond the floats, infinite.
float float_limit(double v) {
    // Casting a double beyond float range to float is undefined behaviour, so such limits become
    // infinities: a limit of 1e300 becomes +inf, and every finite Energia then lies below it.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// A result shown with the 7 digits of a 32-bit float, or whole when beyond one.
std::string shown(double v) {
    // Values within float range print with a float's digits; larger ones fall back to the double's
    // text.
    if (std::fabs(v) <= std::numeric_limits<float>::max())
        return number_text(static_cast<float>(v));
    return number_text(v);
}

// A value with its error: σ to two significant digits, the value to the same decimal place
// (value_sigma_text), or the value with " ± indeterminado" when the fit gave no σ.
std::string with_sigma(double v, double sigma, bool known) {
    // An empty sigma vector means the covariance was singular, so every parameter prints as
    // indeterminado; a non-finite value or σ does the same.
    if (!known || !std::isfinite(sigma) || !std::isfinite(v)) return shown(v) + " ± indeterminado";
    return " " + value_sigma_text(v, std::fabs(sigma));
}

std::string with_error(double v, const RefineResult& r, std::size_t j) {
    // j is the parameter's place in the shared order; sigma is read only when it is non-empty.
    return with_sigma(v, r.sigma.empty() ? 0 : r.sigma[j], !r.sigma.empty());
}

// A peak's centre in nm, lambda = ev_nm / E0, with its error ev_nm sigma / E0^2 carried over.
std::string centre_in_nm(const RefineResult& r, std::size_t k, double ev_nm) {
    const double e0 = r.peaks[k].energia;
    // An E0 of 0 has no wavelength, so the nm part is left out instead of dividing by zero.
    if (e0 == 0) return "";
    const double lambda = ev_nm / e0;
    // E0's σ sits at per_peak·k. Example: ev_nm 1240, E0 = 2 eV, σ = 0.01 gives λ = 620 nm and
    // 1240·0.01/4 = 3.1 nm.
    const double sigma = r.sigma.empty() ? 0 : ev_nm * r.sigma[r.per_peak * k] / (e0 * e0);
    return "   (λ =" + with_sigma(lambda, sigma, !r.sigma.empty()) + " nm)";
}

// The background's line of the result: its form and each parameter with its error.
std::string background_line(const RefineResult& r) {
    // The background's parameters follow every peak's: with two Lorentzian peaks, the first is
    // index 6.
    const std::size_t first = r.per_peak * r.peaks.size();
    const std::vector<double>& b = r.background_values;
    switch (r.background) {
        case Background::Constant:
            return "Fondo constante:  c =" + with_error(b[0], r, first) + "\n";
        case Background::Linear:
            return "Fondo lineal a + b·E:  a =" + with_error(b[0], r, first) +
                   "   b =" + with_error(b[1], r, first + 1) + " /eV\n";
        case Background::Exponential:
            return "Fondo exponencial b·exp(-c·E):  b =" + with_error(b[0], r, first) +
                   "   c =" + with_error(b[1], r, first + 1) + " /eV\n";
        case Background::None:
            break;
    }
    return "Sin fondo\n";
}

}  // namespace

std::size_t peak_parameters(const RefineRequest& request) { return request.pseudo_voigt ? 4 : 3; }

std::size_t refine_parameters(const RefineRequest& request) {
    return peak_parameters(request) * request.start.size() +
           background_parameters(request.background);
}

RefineSetup refinement_setup(const Workspace& ws, const PeakWindow& pw, Background background) {
    RefineSetup s;
    const std::vector<Peak> peaks = table_peaks(ws);
    // The checks run in this order and the first that fails is the only refusal returned.
    if (peaks.empty()) {
        s.refusal =
            "No hay picos acumulados que refinar: marcar los picos y pulsar \"Acumular "
            "pico\".";
        return s;
    }
    if (!known_shape(ws.Tipo_Pico)) {
        s.refusal = "No se ha elegido la forma de los picos: elegirla con \"Forma de pico\".";
        return s;
    }
    for (std::size_t k = 0; k < peaks.size(); ++k) {
        // Peaks are numbered from 1 in the message, as the table shows them.
        if (peaks[k].anchura == 0) {
            s.refusal = "El pico" + number_text(static_cast<int>(k + 1)) +
                        " tiene anchura 0: no se puede refinar.";
            return s;
        }
    }
    if (pw.x_lo == pw.x_hi) {
        s.refusal = "Los límites de la escala de energías son iguales: no hay puntos que ajustar.";
        return s;
    }
    RefineRequest r;
    r.lorentzian = ws.Tipo_Pico == kLorentziana;
    r.pseudo_voigt = ws.Tipo_Pico == kPseudoVoigt;
    r.gauss_divisor = pw.gauss_divisor;
    r.start = peaks;
    r.background = background;
    // min and max accept limits entered in either order, and both are floats so they compare like
    // Energia.
    const float lo = float_limit(std::min(pw.x_lo, pw.x_hi));
    const float hi = float_limit(std::max(pw.x_lo, pw.x_hi));
    // Points from first to last inclusive are kept only inside the limits; points keeps their
    // numbers so results can be mapped back.
    for (int i = pw.first; i <= pw.last; ++i) {
        const float e = ws.Energia(i);
        if (e >= lo && e <= hi) {
            r.energies.push_back(e);
            r.values.push_back(data_value(ws, pw, i));
            r.points.push_back(i);
        }
    }
    // One point more than the parameters keeps n − p at least 1, the divisor of chi2_red. Example:
    // two peaks with no background need 3·2 + 1 = 7 points.
    const std::size_t needed = refine_parameters(r) + 1;
    if (r.energies.size() < needed) {
        const std::string fondo = background == Background::None ? "" : " y su fondo";
        s.refusal = "Entre los límites de la escala de energías hay" +
                    number_text(static_cast<int>(r.energies.size())) + " puntos; para refinar" +
                    number_text(static_cast<int>(peaks.size())) + " picos" + fondo +
                    " hacen falta al menos" + number_text(static_cast<int>(needed)) + ".";
        return s;
    }
    // The background starts from what the data leave above the starting peaks.
    std::vector<double> rest = r.values;
    // Every starting peak's term is subtracted from the data at each point, so the background
    // starts from the residue.
    for (std::size_t i = 0; i < rest.size(); ++i)
        for (const Peak& p : peaks)
            if (p.anchura != 0)
                rest[i] -= r.pseudo_voigt ? pseudo_voigt_term(r.energies[i], p.energia, p.altura,
                                                              p.anchura, p.eta)
                                          : peak_term(r.lorentzian, r.gauss_divisor, r.energies[i],
                                                      p.energia, p.altura, p.anchura);
    r.background_start = background_start(background, r.energies, rest);
    s.request = std::move(r);
    return s;
}

std::string no_convergence_text() {
    return "El ajuste por mínimos cuadrados no ha convergido: los picos acumulados no se han "
           "cambiado.";
}

std::string refinement_report(const RefineResult& r, double ev_nm) {
    std::string t;
    for (std::size_t k = 0; k < r.peaks.size(); ++k) {
        const Peak& p = r.peaks[k];
        // Two lines a peak, so that a message box holds twenty without folding them.
        const std::size_t j = r.per_peak * k;
        t += "Pico" + number_text(static_cast<int>(k + 1)) +
             ":  E0 =" + with_error(p.energia, r, j) + " eV" + centre_in_nm(r, k, ev_nm) +
             "\n      A =" + with_error(p.altura, r, j + 1) +
             "   w =" + with_error(std::fabs(p.anchura), r, j + 2) + " eV";
        // per_peak is 4 only for the pseudo-Voigt, which adds η.
        if (r.per_peak == 4) t += "   η =" + with_error(p.eta, r, j + 3);
        t += "\n";
    }
    if (r.background != Background::None) t += background_line(r);
    t += "Chi² reducido =" + shown(r.chi2_red) + "   Puntos:" + number_text(r.points) +
         "   Iteraciones:" + number_text(r.iterations) + "\n\n";
    t += "¿Sustituir los picos acumulados por los refinados?";
    return t;
}

std::vector<Peak> refined_table(const RefineResult& r) {
    std::vector<Peak> peaks = r.peaks;
    // Only the sign of the width changes; E0, A and η pass through.
    for (Peak& p : peaks) p.anchura = std::fabs(p.anchura);
    return peaks;
}

std::vector<double> refined_curve(const Workspace& ws, const PeakWindow& pw,
                                  const RefineResult& r) {
    const std::vector<float> sum = peak_sum(ws, pw, refined_table(r));
    std::vector<double> curve(sum.begin(), sum.end());
    if (r.background == Background::None) return curve;
    // The curve's values are matched to points pw.first onward, one per point.
    int i = pw.first;
    for (double& v : curve) {
        v += background_value(r.background, r.background_values, ws.Energia(i));
        // A background that overflows at some point stops the drawing with RunError(6) instead of
        // plotting a non-finite value.
        if (!std::isfinite(v)) throw RunError(6);
        ++i;
    }
    return curve;
}

void adopt_refined(Workspace& ws, const PeakWindow& pw, const RefineResult& r) {
    // The peaks as the table holds them (widths as 32-bit floats) and their sum, all computed
    // before anything changes.
    std::vector<Peak> peaks = refined_table(r);
    // Widths are rounded to float first, so the stored sum is computed from exactly the widths the
    // table will hold.
    for (Peak& p : peaks) p.anchura = to_float(p.anchura);
    const std::vector<float> sum = peak_sum(ws, pw, peaks);
    // The Picos tables are indexed from 1, in the order of the refined peaks.
    int k = 1;
    for (const Peak& p : peaks) {
        ws.Picos_Energia(k) = p.energia;
        ws.Picos_Altura(k) = p.altura;
        ws.Picos_Anchura(k) = static_cast<float>(p.anchura);
        ws.Picos_Eta(k) = p.eta;
        ++k;
    }
    // The sum is stored only after the tables hold the new peaks.
    store_sum_curve(ws, pw, sum);
}

}  // namespace lumo
