// The energy window's analyses: the points' energies, the sum of peaks ("Dibujar picos
// acumulados") and the least-squares refinement ("Refinar picos (mínimos cuadrados)"),
// through the window's own state: the spectrum on screen, its energies, the scale's limits,
// the shape and the table of accumulated peaks.
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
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

// The names of a request's parameters, in its order: "e0_k", "height_k", "width_k" (and
// "eta_k" for the pseudo-Voigt) of peak k (from 1), then the background's: "bg_c" (constant),
// "bg_a", "bg_b" (linear a + b E), "bg_b", "bg_c" (exponential b exp(-c E)).
std::vector<std::string> parameter_names(std::size_t peaks, Background background,
                                         bool pseudo_voigt) {
    std::vector<std::string> names;
    for (std::size_t k = 1; k <= peaks; ++k) {
        for (const char* p : {"e0_", "height_", "width_"}) names.push_back(p + std::to_string(k));
        if (pseudo_voigt) names.push_back("eta_" + std::to_string(k));
    }
    switch (background) {
        case Background::Constant:
            names.push_back("bg_c");
            break;
        case Background::Linear:
            names.insert(names.end(), {"bg_a", "bg_b"});
            break;
        case Background::Exponential:
            names.insert(names.end(), {"bg_b", "bg_c"});
            break;
        case Background::None:
            break;
    }
    return names;
}

std::string background_text(const std::string& kind) {
    if (kind == "constant") return "constant c";
    if (kind == "linear") return "linear a + b·E";
    if (kind == "exponential") return "exponential b·exp(-c·E)";
    return "none";
}

// The refined peaks as a script reads them: lmfit's habits over the window's refinement.
struct Refinement {
    std::string shape, background;  // as given: "lorentz", "gauss"; "none", "linear" ...
    std::size_t peaks = 0;
    std::size_t per_peak = 3;  // E0, height, width, and η for the pseudo-Voigt
    std::vector<std::string> names;
    std::vector<double> init, values;  // widths as |w|
    std::vector<bool> fixed;
    std::optional<std::vector<double>> sigma;             // 0 for a fixed parameter
    std::optional<std::vector<double>> covariance;        // p x p, row-major
    std::vector<double> energy, data, best_fit, weights;  // the points fitted
    double rss = 0, chi2_red = 0;
    int points = 0, iterations = 0, nfree = 0;
    std::string message;  // the "RESULTADO" text of the window

    std::size_t size() const { return names.size(); }
    // One parameter of every peak (0: E0, 1: height, 2: width, 3: η), or the background's.
    std::vector<double> of_peaks(const std::vector<double>& v, std::size_t first) const {
        std::vector<double> out;
        for (std::size_t k = 0; k < peaks; ++k) out.push_back(v[per_peak * k + first]);
        return out;
    }
    std::vector<double> background_part(const std::vector<double>& v) const {
        return {v.begin() + static_cast<std::ptrdiff_t>(per_peak * peaks), v.end()};
    }
    std::vector<double> residual() const {
        std::vector<double> r(best_fit.size());
        for (std::size_t i = 0; i < r.size(); ++i) r[i] = (best_fit[i] - data[i]) * weights[i];
        return r;
    }
    // Akaike's and Bayes' information criteria, as lmfit computes them.
    double aic() const {
        const double n = points;
        return n * std::log(std::max(rss, 1e-250) / n) + 2.0 * nfree;
    }
    double bic() const {
        const double n = points;
        return n * std::log(std::max(rss, 1e-250) / n) + std::log(n) * nfree;
    }
};

Refinement refinement_of(const RefineRequest& q, const RefineResult& r, double ev_nm,
                         const std::string& shape, const std::string& background) {
    Refinement out;
    out.shape = shape;
    out.background = background;
    out.peaks = r.peaks.size();
    out.per_peak = r.per_peak;
    const std::size_t m = r.per_peak;
    out.names = parameter_names(r.peaks.size(), r.background, m == 4);
    const std::size_t p = out.names.size();
    for (const Peak& peak : q.start) {
        out.init.insert(out.init.end(), {peak.energia, peak.altura, peak.anchura});
        if (m == 4)
            out.init.push_back(std::isfinite(peak.eta) ? std::clamp(peak.eta, 0.0, 1.0) : 0.5);
    }
    out.init.insert(out.init.end(), q.background_start.begin(), q.background_start.end());
    std::vector<double> sign(p, 1.0);  // a width comes out of either sign (w enters as w²)
    for (const Peak& peak : r.peaks) {
        out.values.insert(out.values.end(), {peak.energia, peak.altura, std::fabs(peak.anchura)});
        if (m == 4) out.values.push_back(peak.eta);
    }
    for (std::size_t k = 0; k < r.peaks.size(); ++k)
        if (r.peaks[k].anchura < 0) sign[m * k + 2] = -1;
    out.values.insert(out.values.end(), r.background_values.begin(), r.background_values.end());
    out.fixed = q.fixed.empty() ? std::vector<bool>(p, false) : q.fixed;
    if (!r.sigma.empty()) out.sigma = r.sigma;
    if (!r.covariance.empty()) {
        out.covariance = r.covariance;
        for (std::size_t j = 0; j < p; ++j)
            for (std::size_t k = 0; k < p; ++k) (*out.covariance)[j * p + k] *= sign[j] * sign[k];
    }
    out.energy = q.energies;
    out.data = q.values;
    out.best_fit = r.best_fit;
    out.weights = q.weights.empty() ? std::vector<double>(q.energies.size(), 1.0) : q.weights;
    out.rss = r.rss;
    out.chi2_red = r.chi2_red;
    out.points = r.points;
    out.iterations = r.iterations;
    out.nfree = r.free_parameters;
    out.message = refinement_report(r, ev_nm);
    return out;
}

std::string g(double v, int digits = 8) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*g", digits, v);
    return b;
}

// A report in the form of lmfit's fit_report.
std::string report_of(const Refinement& f, double min_correl) {
    const std::size_t p = f.size();
    std::string t =
        "[[Model]]\n    " + std::to_string(f.peaks) + " " + f.shape +
        (f.peaks == 1 ? " peak" : " peaks") +
        (f.per_peak == 4 ? " (E0, height, half width, mixing)" : " (E0, height, half width)") +
        ", background " + background_text(f.background) + "\n[[Fit Statistics]]\n";
    t += "    # fitting method   = Levenberg-Marquardt (Lumo's \"Refinar picos\")\n";
    t += "    # iterations       = " + std::to_string(f.iterations) + "\n";
    t += "    # data points      = " + std::to_string(f.points) + "\n";
    t += "    # variables        = " + std::to_string(f.nfree) + "\n";
    t += "    chi-square         = " + g(f.rss, 7) + "\n";
    t += "    reduced chi-square = " + g(f.chi2_red, 7) + "\n";
    t += "    Akaike info crit   = " + g(f.aic(), 7) + "\n";
    t += "    Bayesian info crit = " + g(f.bic(), 7) + "\n";
    t += "[[Variables]]\n";
    std::size_t width = 0;
    for (const std::string& n : f.names) width = std::max(width, n.size());
    for (std::size_t j = 0; j < p; ++j) {
        std::string line =
            "    " + f.names[j] + ":" + std::string(width - f.names[j].size() + 1, ' ');
        line += g(f.values[j]);
        if (f.fixed[j]) {
            line += " (fixed)";
        } else if (f.sigma && (*f.sigma)[j] == 0) {
            line += " (at bound) (init = " + g(f.init[j], 7) + ")";
        } else if (f.sigma) {
            const double s = (*f.sigma)[j];
            line += " +/- " + g(s, 4);
            if (f.values[j] != 0) {
                char b[32];
                std::snprintf(b, sizeof b, " (%.2f%%)", 100 * std::fabs(s / f.values[j]));
                line += b;
            }
            line += " (init = " + g(f.init[j], 7) + ")";
        } else {
            line += " +/- indeterminado (init = " + g(f.init[j], 7) + ")";
        }
        t += line + "\n";
    }
    if (f.covariance) {
        std::vector<std::tuple<double, std::size_t, std::size_t>> c;
        const std::vector<double>& m = *f.covariance;
        for (std::size_t j = 0; j < p; ++j)
            for (std::size_t k = j + 1; k < p; ++k) {
                if (!(m[j * p + j] > 0) || !(m[k * p + k] > 0)) continue;  // fixed or at a bound
                const double r = m[j * p + k] / std::sqrt(m[j * p + j] * m[k * p + k]);
                if (std::fabs(r) >= min_correl) c.emplace_back(r, j, k);
            }
        std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) {
            return std::fabs(std::get<0>(a)) > std::fabs(std::get<0>(b));
        });
        if (!c.empty()) {
            char b[96];
            std::snprintf(b, sizeof b, "[[Correlations]] (unreported correlations are < %.3f)\n",
                          min_correl);
            t += b;
            for (const auto& [r, j, k] : c) {
                std::snprintf(b, sizeof b, " = %+.4f\n", r);
                t += "    C(" + f.names[j] + ", " + f.names[k] + ")" + b;
            }
        }
    }
    return t;
}

std::string refinement_repr(const Refinement& f) {
    std::string centres;
    for (std::size_t k = 0; k < f.peaks; ++k) centres += (k ? ", " : "") + g(f.values[3 * k], 7);
    return "Refinement(" + std::to_string(f.peaks) + " " + f.shape +
           " peaks, background=" + py::repr(py::str(f.background)).cast<std::string>() +
           ", points=" + std::to_string(f.points) + ", chi2_red=" + g(f.chi2_red, 6) +
           ", centres=[" + centres + "] eV)";
}

std::string refinement_html(const Refinement& f) {
    std::string h = html_table(
        "lumo.Refinement", {{"model", std::to_string(f.peaks) + " " + f.shape +
                                          " peaks, background " + background_text(f.background)},
                            {"points", std::to_string(f.points)},
                            {"variables", std::to_string(f.nfree)},
                            {"reduced chi-square", g(f.chi2_red, 7)},
                            {"iterations", std::to_string(f.iterations)}});
    h += "<table><tr><th>name</th><th>value</th><th>sigma</th><th>init</th></tr>";
    for (std::size_t j = 0; j < f.size(); ++j) {
        std::string sigma = f.fixed[j] ? "fixed" : f.sigma ? g((*f.sigma)[j], 4) : "indeterminado";
        h += "<tr><td>" + html_escape(f.names[j]) + "</td><td>" + g(f.values[j]) + "</td><td>" +
             sigma + "</td><td>" + g(f.init[j], 7) + "</td></tr>";
    }
    return h + "</table>";
}

py::object optional_view(const std::optional<std::vector<double>>& v, py::handle owner) {
    if (!v) return py::none();
    return readonly_view(*v, owner);
}

py::tuple refinement_state(const Refinement& f) {
    return py::make_tuple(f.shape, f.background, f.peaks, f.names, f.init, f.values, f.fixed,
                          f.sigma, f.covariance, f.energy, f.data, f.best_fit, f.weights,
                          py::make_tuple(f.rss, f.chi2_red, f.points, f.iterations, f.nfree),
                          f.message);
}

Refinement refinement_from_state(const py::tuple& t) {
    if (t.size() != 15) throw py::value_error("not the state of a lumo.Refinement");
    Refinement f;
    f.shape = t[0].cast<std::string>();
    f.background = t[1].cast<std::string>();
    f.peaks = t[2].cast<std::size_t>();
    f.names = t[3].cast<std::vector<std::string>>();
    // The pseudo-Voigt's peaks have a fourth parameter, their mixing.
    f.per_peak = std::find(f.names.begin(), f.names.end(), "eta_1") != f.names.end() ? 4 : 3;
    f.init = t[4].cast<std::vector<double>>();
    f.values = t[5].cast<std::vector<double>>();
    f.fixed = t[6].cast<std::vector<bool>>();
    f.sigma = t[7].cast<std::optional<std::vector<double>>>();
    f.covariance = t[8].cast<std::optional<std::vector<double>>>();
    f.energy = t[9].cast<std::vector<double>>();
    f.data = t[10].cast<std::vector<double>>();
    f.best_fit = t[11].cast<std::vector<double>>();
    f.weights = t[12].cast<std::vector<double>>();
    const auto stats = t[13].cast<py::tuple>();
    f.rss = stats[0].cast<double>();
    f.chi2_red = stats[1].cast<double>();
    f.points = stats[2].cast<int>();
    f.iterations = stats[3].cast<int>();
    f.nfree = stats[4].cast<int>();
    f.message = t[14].cast<std::string>();
    return f;
}

std::size_t index_of(const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        std::string known;
        for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
        throw py::value_error("no parameter named \"" + name + "\"; the parameters are " + known);
    }
    return static_cast<std::size_t>(it - names.begin());
}

// A script's fixed parameters, bounds and weights, onto the window's request.
void apply_options(RefineRequest& q, const Spectrum& s, const py::object& fixed,
                   const py::object& bounds, const py::object& weights) {
    const std::vector<std::string> names =
        parameter_names(q.start.size(), q.background, q.pseudo_voigt);
    const std::size_t p = names.size();
    std::vector<double> x;
    for (const Peak& peak : q.start) {
        x.insert(x.end(), {peak.energia, peak.altura, peak.anchura});
        if (q.pseudo_voigt)
            x.push_back(std::isfinite(peak.eta) ? std::clamp(peak.eta, 0.0, 1.0) : 0.5);
    }
    if (!fixed.is_none()) {
        if (py::isinstance<py::str>(fixed))
            throw py::type_error("fixed takes a list of parameter names, such as [\"width_1\"]");
        q.fixed.assign(p, false);
        for (const py::handle name : py::iter(fixed))
            q.fixed[index_of(names, py::cast<std::string>(name))] = true;
        if (std::find(q.fixed.begin(), q.fixed.end(), false) == q.fixed.end())
            throw py::value_error("every parameter is fixed: there is nothing to refine");
    }
    if (!bounds.is_none()) {
        if (!py::isinstance<py::dict>(bounds))
            throw py::type_error(
                "bounds takes a dict of (low, high) by parameter name, None for an open side");
        q.lower.assign(p, -std::numeric_limits<double>::infinity());
        q.upper.assign(p, std::numeric_limits<double>::infinity());
        for (const auto& [key, value] : py::reinterpret_borrow<py::dict>(bounds)) {
            const std::string name = py::cast<std::string>(key);
            const std::size_t j = index_of(names, name);
            const auto pair =
                py::cast<std::pair<std::optional<double>, std::optional<double>>>(value);
            if (pair.first) q.lower[j] = finite_arg(*pair.first, "a bound");
            if (pair.second) q.upper[j] = finite_arg(*pair.second, "a bound");
            if (!(q.lower[j] <= q.upper[j]))
                throw py::value_error("the bounds of " + name + " are empty (low above high)");
            if (j < x.size()) {
                if (!(x[j] >= q.lower[j] && x[j] <= q.upper[j]))
                    throw py::value_error("the start of " + name + " (" + py_number(x[j]) +
                                          ") lies outside its bounds");
            } else {
                // The background's start is the refinement's own: brought within the bounds.
                double& b = q.background_start[j - x.size()];
                b = std::clamp(b, q.lower[j], q.upper[j]);
            }
        }
    }
    if (!weights.is_none()) {
        const auto array = py::array_t<double, py::array::forcecast>::ensure(weights);
        if (!array) throw py::type_error("weights must be an array of numbers");
        const std::vector<double> w = doubles_of(array, "weights");
        if (w.size() != s.intensity.size())
            throw py::value_error("weights: one a point of the spectrum (" +
                                  std::to_string(s.intensity.size()) + "), not " +
                                  std::to_string(w.size()));
        for (double v : w)
            if (!(v >= 0) || !std::isfinite(v))
                throw py::value_error("weights must be finite and 0 or more");
        for (int i : q.points) q.weights.push_back(w[static_cast<std::size_t>(i - 1)]);
    }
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

    py::class_<Refinement>(
        m, "Refinement",
        "The refined peaks, with lmfit's habits. Parameters in the order names gives (e0_k, "
        "height_k, width_k (and eta_k for the pseudo-Voigt) of peak k from 1, then the "
        "background's bg_...): values, init, "
        "sigma (standard errors, 0 for a fixed parameter; None when undetermined), covariance "
        "(the matrix sigma comes from, chi2_red (JᵀJ)⁻¹, 0 in the rows of parameters fixed or "
        "held at a bound), "
        "params (name -> value). By kind: centres (eV), heights, widths (half widths, eV), "
        "etas (the pseudo-Voigt's mixings, None for other shapes), background and their "
        "sigma_... . On the points fitted: energy (eV), data, best_fit, "
        "residual ((best_fit - data) weights, as lmfit) and weights. rss, chi2_red, points, "
        "nfree, iterations, aic, bic; message: the window's RESULTADO text; report(): a "
        "report like lmfit's fit_report. Arrays are read-only.")
        .def_readonly("shape", &Refinement::shape)
        .def_property_readonly("background_kind", [](const Refinement& f) { return f.background; })
        .def_readonly("names", &Refinement::names)
        .def_property_readonly(
            "values",
            [](py::object self) { return readonly_view(self.cast<Refinement&>().values, self); })
        .def_property_readonly(
            "init",
            [](py::object self) { return readonly_view(self.cast<Refinement&>().init, self); })
        .def_property_readonly(
            "sigma",
            [](py::object self) { return optional_view(self.cast<Refinement&>().sigma, self); })
        .def_property_readonly("covariance",
                               [](py::object self) -> py::object {
                                   const Refinement& f = self.cast<Refinement&>();
                                   if (!f.covariance) return py::none();
                                   return readonly_view(*f.covariance, f.size(), f.size(), self);
                               })
        .def_property_readonly("fixed",
                               [](const Refinement& f) {
                                   std::vector<std::string> out;
                                   for (std::size_t j = 0; j < f.size(); ++j)
                                       if (f.fixed[j]) out.push_back(f.names[j]);
                                   return out;
                               })
        .def_property_readonly("params",
                               [](const Refinement& f) {
                                   py::dict d;
                                   for (std::size_t j = 0; j < f.size(); ++j)
                                       d[py::str(f.names[j])] = f.values[j];
                                   return d;
                               })
        .def_property_readonly(
            "centres", [](const Refinement& f) { return double_array(f.of_peaks(f.values, 0)); })
        .def_property_readonly(
            "heights", [](const Refinement& f) { return double_array(f.of_peaks(f.values, 1)); })
        .def_property_readonly(
            "widths", [](const Refinement& f) { return double_array(f.of_peaks(f.values, 2)); })
        .def_property_readonly("etas",
                               [](const Refinement& f) -> py::object {
                                   if (f.per_peak != 4) return py::none();
                                   return double_array(f.of_peaks(f.values, 3));
                               })
        .def_property_readonly("sigma_etas",
                               [](const Refinement& f) -> py::object {
                                   if (f.per_peak != 4 || !f.sigma) return py::none();
                                   return double_array(f.of_peaks(*f.sigma, 3));
                               })
        .def_property_readonly(
            "background",
            [](const Refinement& f) { return double_array(f.background_part(f.values)); })
        .def_property_readonly(
            "sigma_centres",
            [](const Refinement& f) -> py::object {
                return f.sigma ? py::object(double_array(f.of_peaks(*f.sigma, 0))) : py::none();
            })
        .def_property_readonly(
            "sigma_heights",
            [](const Refinement& f) -> py::object {
                return f.sigma ? py::object(double_array(f.of_peaks(*f.sigma, 1))) : py::none();
            })
        .def_property_readonly(
            "sigma_widths",
            [](const Refinement& f) -> py::object {
                return f.sigma ? py::object(double_array(f.of_peaks(*f.sigma, 2))) : py::none();
            })
        .def_property_readonly(
            "sigma_background",
            [](const Refinement& f) -> py::object {
                return f.sigma ? py::object(double_array(f.background_part(*f.sigma))) : py::none();
            })
        .def_property_readonly(
            "energy",
            [](py::object self) { return readonly_view(self.cast<Refinement&>().energy, self); })
        .def_property_readonly(
            "data",
            [](py::object self) { return readonly_view(self.cast<Refinement&>().data, self); })
        .def_property_readonly(
            "best_fit",
            [](py::object self) { return readonly_view(self.cast<Refinement&>().best_fit, self); })
        .def_property_readonly(
            "weights",
            [](py::object self) { return readonly_view(self.cast<Refinement&>().weights, self); })
        .def_property_readonly("residual",
                               [](const Refinement& f) { return double_array(f.residual()); })
        .def_readonly("rss", &Refinement::rss)
        .def_readonly("chi2_red", &Refinement::chi2_red)
        .def_readonly("points", &Refinement::points)
        .def_readonly("nfree", &Refinement::nfree)
        .def_readonly("iterations", &Refinement::iterations)
        .def_property_readonly("aic", &Refinement::aic)
        .def_property_readonly("bic", &Refinement::bic)
        .def_readonly("message", &Refinement::message)
        .def("report", &report_of, py::arg("min_correl") = 0.1,
             "A report in the form of lmfit's fit_report: the model, the fit statistics, each "
             "parameter with its error, relative error and start, and the correlations of at "
             "least min_correl.")
        .def("__repr__", &refinement_repr)
        .def("_repr_html_", &refinement_html)
        .def(py::pickle(&refinement_state, &refinement_from_state));
    m.def(
        "refine_peaks",
        [](const Spectrum& s, const std::vector<PeakTuple>& peaks, const std::string& shape,
           const EnergyRange& energy_range, const std::string& background,
           const std::optional<std::vector<double>>& etas, const py::object& fixed,
           const py::object& bounds, const py::object& weights) {
            const Background fondo = background_of(background);
            if (energy_range) {
                finite_arg(energy_range->first, "energy_range");
                finite_arg(energy_range->second, "energy_range");
            }
            for (const auto& [e0, a, w] : peaks) {
                finite_arg(e0, "a peak's E0");
                finite_arg(a, "a peak's height");
                finite_arg(w, "a peak's width");
            }
            Workspace& ws = scratch_workspace();
            const PeakWindow pw = open_energy_window(ws, s, shape, peaks, energy_range, etas);
            RefineSetup setup = refinement_setup(ws, pw, fondo);
            if (!setup.request) refuse(setup.refusal);
            RefineRequest& request = *setup.request;
            apply_options(request, s, fixed, bounds, weights);
            RefineResult result;
            {
                py::gil_scoped_release unlocked;
                result = refine_peaks(request);
            }
            if (!result.converged) not_converged(no_convergence_text());
            return refinement_of(request, result, pw.ev_nm, shape, background);
        },
        py::arg("spectrum"), py::arg("peaks"), py::arg("shape") = "lorentz",
        py::arg("energy_range") = py::none(), py::arg("background") = "none",
        py::arg("etas") = py::none(), py::kw_only(), py::arg("fixed") = py::none(),
        py::arg("bounds") = py::none(), py::arg("weights") = py::none(),
        "Least-squares refinement of the peaks (E0 eV, height, half width eV: the starting "
        "values, as accumulated by hand) over the points whose energy lies within "
        "energy_range (eV; default the spectrum's whole range), with the background fitted "
        "together with them (\"none\", \"constant\", \"linear\" a + b E, \"exponential\" "
        "b exp(-c E)), as \"Refinar picos (mínimos cuadrados)\" of the energy window. With "
        "shape \"pseudo-voigt\" each peak's mixing η (starting from etas, 0.5 each when not "
        "given) is refined within [0, 1] too (etas, sigma_etas). "
        "fixed: names of parameters kept at their start (Refinement.names: e0_1, height_1, "
        "width_1, ..., bg_a ...); bounds: {name: (low, high)}, None for an open side (a "
        "parameter the solution presses against its bound is held there, sigma 0); "
        "weights: one a point of the spectrum, multiplying its residual (1/σ of the point). "
        "ArgumentError (a ValueError) where the window refuses; ConvergenceError (a "
        "RuntimeError) when the fit does not converge.");
}

}  // namespace lumo::python
