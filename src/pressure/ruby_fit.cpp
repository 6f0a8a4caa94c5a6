#include "pressure/ruby_fit.h"

#include <cmath>

#include "files/number_text.h"
#include "pressure/ruby_scales.h"

namespace lumo {

namespace {
// R2 stands 1.39 nm below R1 at ambient pressure and up to about 1.6 nm below it under
// pressure; the search reaches a little further either way, so that a line blended with R2
// (the neon line at 692.95 nm beside the ambient R2) still counts as the partner.
constexpr double kPartnerMinNm = 1.2, kPartnerMaxNm = 1.7;
constexpr double kRubyWidths = 3;
// The single neon fit's window reaches this many widths on each side, narrower than the doublet's.
constexpr double kNeonWidths = 2.5;
}  // namespace

RubyFit fit_ruby(const SpectrumPoints& s, bool neon_reference) {
    RubyFit out;
    const std::vector<FoundLine> found = find_lines(s);
    if (found.empty()) {
        out.refusal =
            "No se encuentra ninguna línea en el espectro en pantalla: ¿es un espectro "
            "del rubí?";
        return out;
    }
    // The comparison is strict, so among lines of equal height the first found stays R1.
    std::size_t r1 = 0;
    for (std::size_t k = 1; k < found.size(); ++k)
        if (found[k].height > found[r1].height) r1 = k;
    std::optional<std::size_t> r2;
    for (std::size_t k = 0; k < found.size(); ++k) {
        // d is positive for lines shorter than R1. For example, R1 at 694.30 nm and a line at
        // 692.90 nm give d = 1.40, inside the range. R1 itself, at d = 0, is never taken.
        const double d = found[r1].nm - found[k].nm;
        if (d >= kPartnerMinNm && d <= kPartnerMaxNm &&
            (!r2 || found[k].height > found[*r2].height))
            r2 = k;
    }
    if (!r2) {
        out.refusal = "Se encuentra la línea más fuerte en " + plain_text(found[r1].nm, 2) +
                      " nm, pero no su compañera R2 entre 1.2 y 1.7 nm más corta: el barrido "
                      "debe abarcar las dos líneas del rubí.";
        return out;
    }
    const auto [first, last] = line_window(s, found[*r2], found[r1], kRubyWidths);
    // R2, R1, then any other line within the window.
    std::vector<FoundLine> lines = {found[*r2], found[r1]};
    std::optional<std::size_t> neon_in_fit;
    for (std::size_t k = 0; k < found.size(); ++k) {
        // Found lines are matched to the window by point index, the same measure that first and
        // last use.
        if (k == r1 || k == *r2 || found[k].index < first || found[k].index > last) continue;
        lines.push_back(found[k]);
    }
    out.fit = fit_lines(s, lines, LineShape::PseudoVoigt, Background::Linear, first, last);
    if (!out.fit.converged || !out.fit.determined) {
        out.refusal =
            "El ajuste de R1 y R2 no ha convergido (o no determina sus errores): "
            "revisar el espectro y ajustar a mano en la ventana de energía.";
        return out;
    }
    out.r2 = out.fit.lines[0];
    out.r1 = out.fit.lines[1];
    // The fit can return a line with no height or swap the two lines. The negated test also
    // refuses NaN values.
    if (!(out.r1.height > 0 && out.r2.height > 0 && out.r1.nm > out.r2.nm)) {
        out.refusal =
            "El ajuste de R1 y R2 no da dos líneas: revisar el espectro y ajustar a mano "
            "en la ventana de energía.";
        return out;
    }
    // Without the neon reference, the result is returned with neon left empty.
    if (!neon_reference) return out;

    // The neon line: within the ruby's fit, or fitted on its own.
    for (std::size_t j = 2; j < out.fit.lines.size(); ++j)
        if (std::fabs(out.fit.lines[j].nm - kNeonReferenceNm) <= kNeonSearchNm &&
            (!neon_in_fit || out.fit.lines[j].height > out.fit.lines[*neon_in_fit].height))
            neon_in_fit = j;
    if (neon_in_fit) {
        out.neon = out.fit.lines[*neon_in_fit];
        return out;
    }
    std::optional<std::size_t> ne;
    for (std::size_t k = 0; k < found.size(); ++k) {
        // R1 and R2 are never taken as the neon line, even when they lie within the search
        // distance.
        if (k == r1 || k == *r2) continue;
        if (std::fabs(found[k].nm - kNeonReferenceNm) <= kNeonSearchNm &&
            (!ne || found[k].height > found[*ne].height))
            ne = k;
    }
    if (!ne) {
        out.refusal =
            "No se encuentra la línea del neón de 703.2413 nm en el espectro: el barrido "
            "debe abarcarla para medir con referencia de neón.";
        return out;
    }
    // The same line is passed as both ends, so the window is centred on it alone.
    const auto [nfirst, nlast] = line_window(s, found[*ne], found[*ne], kNeonWidths);
    const LinesFit nf =
        fit_lines(s, {found[*ne]}, LineShape::Gaussian, Background::Constant, nfirst, nlast);
    if (!nf.converged || !nf.determined || !(nf.lines[0].height > 0)) {
        out.refusal = "El ajuste de la línea del neón no ha convergido: revisar el espectro.";
        return out;
    }
    // The neon line comes from its own fit, while out.fit stays the doublet's.
    out.neon = nf.lines[0];
    return out;
}

}  // namespace lumo
