#include "energy/peak_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "energy/peak_model.h"
#include "files/number_text.h"
#include "files/run_error.h"
#include "plot/axes.h"

namespace lumo {

namespace {

// v[k] += a / (1 + ((e[k] - e0) / w)^2) for every k: peak_term's Lorentzian, two points at a
// time in the processor's vector unit. Each lane does exactly the operations of the scalar
// term, in the same order, so every sum is the same to the last bit; only the divisions,
// the costly part, run two by two.
void add_lorentzian(const std::vector<double>& e, std::vector<double>& v, double e0, double a,
                    double w) {
    using Pair = double __attribute__((vector_size(2 * sizeof(double))));
    const Pair centre = {e0, e0}, height = {a, a}, width = {w, w}, one = {1.0, 1.0};
    const std::size_t n = e.size();
    std::size_t k = 0;
    for (; k + 2 <= n; k += 2) {
        Pair x, y;
        std::memcpy(&x, &e[k], sizeof x);
        std::memcpy(&y, &v[k], sizeof y);
        const Pair r = (x - centre) / width;
        y += height / (one + r * r);
        std::memcpy(&v[k], &y, sizeof y);
    }
    for (; k < n; ++k) v[k] += peak_term(true, 1, e[k], e0, a, w);
}

std::size_t range_size(const PeakWindow& pw) {
    return pw.last >= pw.first ? static_cast<std::size_t>(pw.last - pw.first + 1) : 0;
}

void plot_range(const Workspace& ws, const PeakWindow& pw, Surface& canvas,
                const std::vector<double>& values) {
    plot_dots(
        canvas, pw.x_scale(), pw.y_scale(), pw.first, pw.last,
        [&](int i) { return static_cast<double>(ws.Energia(i)); },
        [&](int i) { return values[static_cast<std::size_t>(i - pw.first)]; });
}

}  // namespace

void start_peak_fit(Workspace& ws, const PeakWindow& pw) {
    NumberPointArray& rest = working_copy(ws, pw);
    for (int i = pw.first; i <= pw.last; ++i) rest(i) = data_value(ws, pw, i);
    ws.Indice_Pico = 1;
}

std::string marking_caption(const std::string& word, double indice_pico) {
    return word + "(" + number_text(indice_pico) + ")";
}

void mark_energy(Workspace& ws, std::string_view x_text, std::string_view y_text) {
    ws.Pico_Energia = text_value(x_text);
    ws.Pico_Altura = text_value(y_text);
    ws.Pico_Eta = kEtaInicial;
    ws.Energia_Marcada = -1;
}

bool mark_width(Workspace& ws, std::string_view x_text) {
    ws.Pico_Anchura = to_float(std::fabs(text_value(x_text) - ws.Pico_Energia));
    return ws.Energia_Marcada == -1;
}

void Calcular_Pico(Workspace& ws, const PeakWindow& pw) {
    if (!known_shape(ws.Tipo_Pico)) return;
    std::vector<float> curve;
    curve.reserve(range_size(pw));
    for (int i = pw.first; i <= pw.last; ++i)
        curve.push_back(
            to_float(peak_value(ws.Tipo_Pico, pw.gauss_divisor, ws.Energia(i), ws.Pico_Energia,
                                ws.Pico_Altura, ws.Pico_Anchura, ws.Pico_Eta)));
    int i = pw.first;
    for (float v : curve) ws.Pico_Calculado(i++) = v;
}

void draw_range_curve(const Workspace& ws, const PeakWindow& pw, Surface& canvas,
                      const std::vector<double>& values, int colour) {
    ScopedPen pen(canvas, 2, palette(colour));
    plot_range(ws, pw, canvas, values);
}

void Dibujar_Pico(const Workspace& ws, const PeakWindow& pw, Surface& canvas) {
    std::vector<double> values;
    values.reserve(range_size(pw));
    for (int i = pw.first; i <= pw.last; ++i) values.push_back(ws.Pico_Calculado(i));
    draw_range_curve(ws, pw, canvas, values, kColourPeak);
}

bool Acumular_Pico(Workspace& ws) {
    const double k = ws.Indice_Pico;
    if (!(k >= 1 && k <= kMaxPicos)) return false;
    const int slot = static_cast<int>(k);
    ws.Picos_Energia(slot) = ws.Pico_Energia;
    ws.Picos_Altura(slot) = ws.Pico_Altura;
    ws.Picos_Anchura(slot) = ws.Pico_Anchura;
    ws.Picos_Eta(slot) = ws.Pico_Eta;
    ws.Indice_Pico = k + 1;
    return true;
}

void Sustraer_Pico(Workspace& ws, const PeakWindow& pw, Surface& canvas) {
    NumberPointArray& rest = working_copy(ws, pw);
    std::vector<double> next;
    next.reserve(range_size(pw));
    for (int i = pw.first; i <= pw.last; ++i) {
        const double v = rest(i) - static_cast<double>(ws.Pico_Calculado(i));
        if (!std::isfinite(v)) throw RunError(6);
        next.push_back(v);
    }
    // The rest is drawn in the present colour; it is kept only once it could be drawn, so a
    // failed drawing does not leave a subtraction behind to be repeated.
    {
        ScopedPen pen(canvas, 2);
        plot_range(ws, pw, canvas, next);
    }
    int i = pw.first;
    for (double v : next) rest(i++) = v;
}

std::vector<Peak> table_peaks(const Workspace& ws) {
    const double stored = std::clamp(ws.Indice_Pico - 1, 0.0, static_cast<double>(kMaxPicos));
    std::vector<Peak> peaks;
    for (int k = 1; k <= stored; ++k)
        peaks.push_back(
            {ws.Picos_Energia(k), ws.Picos_Altura(k), ws.Picos_Anchura(k), ws.Picos_Eta(k)});
    return peaks;
}

std::vector<float> peak_sum(const Workspace& ws, const PeakWindow& pw,
                            const std::vector<Peak>& peaks) {
    std::vector<double> e;
    e.reserve(range_size(pw));
    for (int i = pw.first; i <= pw.last; ++i) e.push_back(ws.Energia(i));
    std::vector<double> v(e.size(), 0.0);
    if (known_shape(ws.Tipo_Pico)) {
        const bool lorentzian = ws.Tipo_Pico == kLorentziana;
        // Peak by peak over all points, each term as peak_value gives it; a term that is not
        // finite leaves its sum not finite, which is refused below.
        for (const Peak& p : peaks) {
            if (p.anchura == 0) {
                for (std::size_t k = 0; k < e.size(); ++k)
                    if (e[k] == p.energia) v[k] += p.altura;
                continue;
            }
            if (lorentzian) {
                add_lorentzian(e, v, p.energia, p.altura, p.anchura);
                continue;
            }
            if (ws.Tipo_Pico == kPseudoVoigt) {
                for (std::size_t k = 0; k < e.size(); ++k)
                    v[k] += pseudo_voigt_term(e[k], p.energia, p.altura, p.anchura, p.eta);
                continue;
            }
            for (std::size_t k = 0; k < e.size(); ++k)
                v[k] +=
                    peak_term(lorentzian, pw.gauss_divisor, e[k], p.energia, p.altura, p.anchura);
        }
    }
    std::vector<float> sum;
    sum.reserve(v.size());
    for (double x : v) {
        if (!std::isfinite(x)) throw RunError(6);
        sum.push_back(to_float(x));
    }
    return sum;
}

void store_sum_curve(Workspace& ws, const PeakWindow& pw, const std::vector<float>& sum) {
    // Zeroed over 1..N and over the window's range, which may pass N: no point keeps a value
    // from an earlier curve.
    for (int i = 1; i <= ws.Num_Puntos; ++i) ws.Pico_Calculado(i) = 0;
    int i = pw.first;
    for (float v : sum) ws.Pico_Calculado(i++) = v;
}

void Dibujar_Picos_Acumulados(Workspace& ws, const PeakWindow& pw, Surface& canvas) {
    const std::vector<float> sum = peak_sum(ws, pw, table_peaks(ws));
    store_sum_curve(ws, pw, sum);
    draw_range_curve(ws, pw, canvas, std::vector<double>(sum.begin(), sum.end()), kColourSum);
}

}  // namespace lumo
