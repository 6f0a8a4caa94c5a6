// Operations on the spectrum: the derivative ("Cálculo" > "Derivada"), smoothing
// ("Gráfica" > "Suavizar") and normalising by a reference ("Normalizar con...").
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "binding.h"
#include "files/number_text.h"
#include "operations/arithmetic.h"
#include "operations/derivative.h"
#include "operations/reference_file.h"
#include "operations/registers.h"

namespace lumo::python {

namespace {

// Runs `op` on the spectrum on the scratch workspace's screen and gives back the new values.
template <class Op>
std::shared_ptr<Spectrum> changed(const Spectrum& s, Op op) {
    Workspace& ws = scratch_workspace();
    spectrum_onto(ws, s);
    op(ws);
    auto out = std::make_shared<Spectrum>();
    out->start_nm = s.start_nm;
    out->end_nm = s.end_nm;
    out->texts = s.texts;
    out->timing = s.timing;
    out->intensity.assign(&ws.Espectro(1), &ws.Espectro(1) + s.intensity.size());
    return out;
}

}  // namespace

void bind_operations(py::module_& m) {
    m.def(
        "derivative",
        [](const Spectrum& s, int points) {
            if (points != 5)
                throw py::value_error("the derivative takes windows of 5 points, as the window");
            Workspace& ws = scratch_workspace();
            spectrum_onto(ws, s);
            if (const auto refusal = derivative_refusal(ws)) refuse(*refusal);
            thread_local auto d = std::make_unique<DerivativeState>();
            Calcular_Derivada(ws, *d);
            const auto n = static_cast<py::ssize_t>(s.intensity.size());
            return py::array_t<float>(n, &d->Deri_Espectro(1));
        },
        py::arg("spectrum"), py::arg("points") = 5,
        "dI/dλ at each point (float32, intensity per nm), as \"Cálculo\" > \"Derivada\": the "
        "slope of the least-squares line through a window of 5 points. RunError for a "
        "spectrum of one point or an empty range.");
    m.def(
        "smooth", [](const Spectrum& s) { return changed(s, [](Workspace& ws) { smooth(ws); }); },
        py::arg("spectrum"),
        "A new spectrum smoothed as \"Gráfica\" > \"Suavizar\": one pass of five-point means "
        "in increasing order, each point's left neighbours already smoothed.");
    m.def(
        "normalise",
        [](const Spectrum& s, const Spectrum& reference) {
            if (reference.intensity.size() != s.intensity.size())
                refuse(reference_count_mismatch(static_cast<double>(reference.intensity.size()),
                                                static_cast<double>(s.intensity.size())));
            // The reference's range as a register or a reference file keeps it: the end as a
            // 32-bit float.
            if (!range_matches(s.start_nm, s.end_nm, reference.start_nm,
                               to_float(reference.end_nm)))
                refuse("El rango espectral no coincide");
            for (std::size_t i = 0; i < reference.intensity.size(); ++i)
                check_point_value(reference.intensity[i], i + 1);
            return changed(s, [&](Workspace& ws) {
                std::copy(reference.intensity.begin(), reference.intensity.end(),
                          &ws.Espectro_Aux(1));
                normalise(ws, ws.Espectro_Aux);
            });
        },
        py::arg("spectrum"), py::arg("reference"),
        "A new spectrum divided by the reference point by point and scaled so that its "
        "largest value is 10, as \"Normalizar con...\". The reference must have the same "
        "points and range. RunError 11 for a reference value of 0.");
}

}  // namespace lumo::python
