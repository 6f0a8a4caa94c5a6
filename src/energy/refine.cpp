#include "energy/refine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "energy/peak_model.h"
#include "files/number_text.h"

namespace lumo {

namespace {

// A limit as a 32-bit float for comparing with Energia; beyond the floats, infinite.
float float_limit(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// A result shown with the 7 digits of a 32-bit float, or whole when beyond one.
std::string shown(double v) {
    if (std::fabs(v) <= std::numeric_limits<float>::max())
        return number_text(static_cast<float>(v));
    return number_text(v);
}

std::string with_error(double v, const RefineResult& r, std::size_t j) {
    const std::string e = r.sigma.empty() ? " indeterminado" : shown(r.sigma[j]);
    return shown(v) + " ±" + e;
}

}  // namespace

RefineSetup refinement_setup(const Workspace& ws, const PeakWindow& pw) {
    RefineSetup s;
    const std::vector<Peak> peaks = table_peaks(ws);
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
    r.gauss_divisor = pw.gauss_divisor;
    r.start = peaks;
    const float lo = float_limit(std::min(pw.x_lo, pw.x_hi));
    const float hi = float_limit(std::max(pw.x_lo, pw.x_hi));
    for (int i = pw.first; i <= pw.last; ++i) {
        const float e = ws.Energia(i);
        if (e >= lo && e <= hi) {
            r.energies.push_back(e);
            r.values.push_back(data_value(ws, pw, i));
        }
    }
    const std::size_t needed = 3 * peaks.size() + 1;
    if (r.energies.size() < needed) {
        s.refusal = "Entre los límites de la escala de energías hay" +
                    number_text(static_cast<int>(r.energies.size())) + " puntos; para refinar" +
                    number_text(static_cast<int>(peaks.size())) + " picos hacen falta al menos" +
                    number_text(static_cast<int>(needed)) + ".";
        return s;
    }
    s.request = std::move(r);
    return s;
}

std::string no_convergence_text() {
    return "El ajuste por mínimos cuadrados no ha convergido: los picos acumulados no se han "
           "cambiado.";
}

std::string refinement_report(const RefineResult& r) {
    std::string t;
    for (std::size_t k = 0; k < r.peaks.size(); ++k) {
        const Peak& p = r.peaks[k];
        // Two lines a peak, so that a message box holds twenty without folding them.
        t += "Pico" + number_text(static_cast<int>(k + 1)) +
             ":  E0 =" + with_error(p.energia, r, 3 * k) +
             " eV\n      A =" + with_error(p.altura, r, 3 * k + 1) +
             "   w =" + with_error(std::fabs(p.anchura), r, 3 * k + 2) + " eV\n";
    }
    t += "Chi² reducido =" + shown(r.chi2_red) + "   Puntos:" + number_text(r.points) +
         "   Iteraciones:" + number_text(r.iterations) + "\n\n";
    t += "¿Sustituir los picos acumulados por los refinados?";
    return t;
}

std::vector<Peak> refined_table(const RefineResult& r) {
    std::vector<Peak> peaks = r.peaks;
    for (Peak& p : peaks) p.anchura = std::fabs(p.anchura);
    return peaks;
}

void adopt_refined(Workspace& ws, const PeakWindow& pw, const RefineResult& r) {
    // The peaks as the table holds them (widths as 32-bit floats) and their sum, all computed
    // before anything changes.
    std::vector<Peak> peaks = refined_table(r);
    for (Peak& p : peaks) p.anchura = to_float(p.anchura);
    const std::vector<float> sum = peak_sum(ws, pw, peaks);
    int k = 1;
    for (const Peak& p : peaks) {
        ws.Picos_Energia(k) = p.energia;
        ws.Picos_Altura(k) = p.altura;
        ws.Picos_Anchura(k) = static_cast<float>(p.anchura);
        ++k;
    }
    store_sum_curve(ws, pw, sum);
}

}  // namespace lumo
