// The energy window's analyses: the points' energies, the sum of peaks ("Dibujar picos
// acumulados") and the least-squares refinement ("Refinar picos (mínimos cuadrados)"),
// through the window's own state: the spectrum on screen, its energies, the scale's limits,
// the shape and the table of accumulated peaks.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "binding.h"
#include "energy/background.h"
#include "energy/energy_scale.h"
#include "energy/peak_fit.h"
#include "energy/peak_model.h"
#include "energy/peak_window.h"
#include "energy/refine.h"
#include "files/number_text.h"

namespace lumo::python {

namespace {

using PeakTuple = std::tuple<double, double, double>;  // E0 (eV), height, half width (eV)
using EnergyRange = std::optional<std::pair<double, double>>;

Background background_of(const std::string& name) {
    if (name == "none") return Background::None;
    if (name == "constant") return Background::Constant;
    if (name == "linear") return Background::Linear;
    if (name == "exponential") return Background::Exponential;
    throw py::value_error(
        "background must be \"none\", \"constant\", \"linear\" or \"exponential\", not \"" + name +
        "\"");
}

double shape_of(const std::string& shape) {
    if (shape == "lorentz" || shape == "lorentzian") return kLorentziana;
    if (shape == "gauss" || shape == "gaussian") return kGaussiana;
    if (shape == "pseudo-voigt" || shape == "pseudovoigt") return kPseudoVoigt;
    throw py::value_error("shape must be \"lorentz\", \"gauss\" or \"pseudo-voigt\", not \"" +
                          shape + "\"");
}

// The energy window opened on the spectrum, its scale set to `range` ("Cambiar escala de
// energías") or to the spectrum's own limits, the shape chosen and the peaks accumulated
// in order ("Energía", "Anchura", "Acumular pico" for each).
PeakWindow open_energy_window(Workspace& ws, const Spectrum& s, const std::string& shape,
                              const std::vector<PeakTuple>& peaks, const EnergyRange& range,
                              const std::optional<std::vector<double>>& etas = std::nullopt) {
    if (etas && etas->size() != peaks.size())
        throw py::value_error("etas must give one mixing for each peak");
    spectrum_onto(ws, s);
    const auto limits = energy_limits(ws.Lon1, ws.Lon2);
    if (!limits && !range)
        refuse(
            "El espectro empieza o termina en 0 nm, que no corresponde a ninguna energía: la "
            "gráfica no tiene escala. Elegir los límites de energía con \"Gráfica\" > "
            "\"Cambiar escala de energías\".");
    fill_energies(ws);
    ws.Ene_Inf = range ? range->first : limits->first;
    ws.Ene_Sup = range ? range->second : limits->second;
    ws.Tipo_Pico = shape_of(shape);
    ws.Indice_Pico = 1;
    for (std::size_t k = 0; k < peaks.size(); ++k) {
        const auto& [e0, a, w] = peaks[k];
        ws.Pico_Energia = e0;
        ws.Pico_Altura = a;
        ws.Pico_Anchura = to_float(w);
        ws.Pico_Eta = etas ? (*etas)[k] : kEtaInicial;
        if (!Acumular_Pico(ws))
            refuse(
                "La tabla de picos acumulados está llena (20 picos): este pico no se ha "
                "acumulado.");
    }
    return energy_peak_window(ws);
}

struct Refinement {
    std::vector<double> centres, heights, widths;  // eV, y unit, eV (widths as |w|)
    std::optional<std::vector<double>> sigma_centres, sigma_heights, sigma_widths;
    std::optional<std::vector<double>> etas, sigma_etas;  // the pseudo-Voigt's mixings
    std::vector<double> background;  // its parameters, in the order of "Fondo ..."
    std::optional<std::vector<double>> sigma_background;
    double rss = 0;
    double chi2_red = 0;
    int points = 0;
    int iterations = 0;
    std::string report;  // the "RESULTADO" text of the window
};

Refinement refinement_of(const RefineResult& r, double ev_nm) {
    Refinement out;
    const std::size_t m = r.per_peak;
    if (m == 4) out.etas.emplace();
    for (const Peak& p : refined_table(r)) {
        out.centres.push_back(p.energia);
        out.heights.push_back(p.altura);
        out.widths.push_back(p.anchura);
        if (out.etas) out.etas->push_back(p.eta);
    }
    if (!r.sigma.empty()) {
        out.sigma_centres.emplace();
        out.sigma_heights.emplace();
        out.sigma_widths.emplace();
        if (m == 4) out.sigma_etas.emplace();
        for (std::size_t k = 0; k < r.peaks.size(); ++k) {
            out.sigma_centres->push_back(r.sigma[m * k]);
            out.sigma_heights->push_back(r.sigma[m * k + 1]);
            out.sigma_widths->push_back(r.sigma[m * k + 2]);
            if (m == 4) out.sigma_etas->push_back(r.sigma[m * k + 3]);
        }
        out.sigma_background.emplace(r.sigma.begin() + static_cast<long>(m * r.peaks.size()),
                                     r.sigma.end());
    }
    out.background = r.background_values;
    out.rss = r.rss;
    out.chi2_red = r.chi2_red;
    out.points = r.points;
    out.iterations = r.iterations;
    out.report = refinement_report(r, ev_nm);
    return out;
}

}  // namespace

void bind_energy(py::module_& m) {
    m.def(
        "energies",
        [](const Spectrum& s) {
            std::vector<float> e;
            {
                py::gil_scoped_release unlocked;
                e = point_energies(s.start_nm, s.end_nm, static_cast<double>(s.intensity.size()));
            }
            return float_array(e);
        },
        py::arg("spectrum"),
        "The energies of the points (eV, float32) as the energy window computes them: "
        "1239.8 / (start + (i - 1) (end - start) / N) for point i = 1..N, where the scan "
        "measured it.");
    m.def(
        "peak_sum",
        [](const Spectrum& s, const std::vector<PeakTuple>& peaks, const std::string& shape,
           const std::optional<std::vector<double>>& etas) {
            Workspace& ws = scratch_workspace();
            const PeakWindow pw = open_energy_window(ws, s, shape, peaks, std::nullopt, etas);
            std::vector<float> sum;
            {
                py::gil_scoped_release unlocked;
                sum = peak_sum(ws, pw, table_peaks(ws));
            }
            return float_array(sum);
        },
        py::arg("spectrum"), py::arg("peaks"), py::arg("shape") = "lorentz",
        py::arg("etas") = py::none(),
        "The sum of the peaks (E0 eV, height, half width eV) at each point's energy, float32, "
        "as \"Dibujar picos acumulados\" computes it. Lorentzian A / (1 + ((E - E0) / w)²), "
        "Gaussian A exp(-((E - E0) / w)²) or \"pseudo-voigt\" A (η L + (1 - η) G) with L and "
        "G of the one half width w (G = exp(-ln 2 ((E - E0) / w)²)), η from etas (0.5 each "
        "when not given).");

    py::class_<Refinement>(m, "Refinement",
                           "The refined peaks: centres (eV), heights, widths (half widths, eV), "
                           "their standard errors (None when undetermined), chi2_red, the "
                           "number of points and of iterations, and the window's report.")
        .def_readonly("centres", &Refinement::centres)
        .def_readonly("heights", &Refinement::heights)
        .def_readonly("widths", &Refinement::widths)
        .def_readonly("sigma_centres", &Refinement::sigma_centres)
        .def_readonly("sigma_heights", &Refinement::sigma_heights)
        .def_readonly("sigma_widths", &Refinement::sigma_widths)
        .def_readonly("etas", &Refinement::etas)
        .def_readonly("sigma_etas", &Refinement::sigma_etas)
        .def_readonly("background", &Refinement::background)
        .def_readonly("sigma_background", &Refinement::sigma_background)
        .def_readonly("rss", &Refinement::rss)
        .def_readonly("chi2_red", &Refinement::chi2_red)
        .def_readonly("points", &Refinement::points)
        .def_readonly("iterations", &Refinement::iterations)
        .def_readonly("report", &Refinement::report);
    m.def(
        "refine_peaks",
        [](const Spectrum& s, const std::vector<PeakTuple>& peaks, const std::string& shape,
           const EnergyRange& energy_range, const std::string& background,
           const std::optional<std::vector<double>>& etas) {
            const Background fondo = background_of(background);
            Workspace& ws = scratch_workspace();
            const PeakWindow pw = open_energy_window(ws, s, shape, peaks, energy_range, etas);
            const RefineSetup setup = refinement_setup(ws, pw, fondo);
            if (!setup.request) refuse(setup.refusal);
            RefineResult result;
            {
                py::gil_scoped_release unlocked;
                result = refine_peaks(*setup.request);
            }
            if (!result.converged) refuse(no_convergence_text());
            return refinement_of(result, pw.ev_nm);
        },
        py::arg("spectrum"), py::arg("peaks"), py::arg("shape") = "lorentz",
        py::arg("energy_range") = py::none(), py::arg("background") = "none",
        py::arg("etas") = py::none(),
        "Least-squares refinement of the peaks (E0 eV, height, half width eV: the starting "
        "values, as accumulated by hand) over the points whose energy lies within "
        "energy_range (eV; default the spectrum's whole range), with the background fitted "
        "together with them (\"none\", \"constant\", \"linear\" a + b E, \"exponential\" "
        "b exp(-c E)), as \"Refinar picos (mínimos cuadrados)\" of the energy window. With "
        "shape \"pseudo-voigt\" each peak's mixing η (starting from etas, 0.5 each when not "
        "given) is refined within [0, 1] too (etas, sigma_etas). RunError when the window would "
        "refuse or the fit does not converge.");
}

}  // namespace lumo::python
