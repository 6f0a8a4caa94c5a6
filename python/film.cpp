// A film on a substrate ("Muestra" > "Película sobre sustrato"): the envelope method, the
// substrate's index from its transmittance, the thickness from fringe orders with a dispersion,
// and the absorption-edge fit of the α² and α^½ windows ("Ajuste del borde (Tauc + Urbach)").
// Results are objects with each value beside its σ, their arrays float64 and read-only; they
// pickle. A value the window would refuse raises ValueError with the window's text.
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "absorption/edge_fit.h"
#include "binding.h"
#include "files/number_text.h"
#include "film/film_analysis.h"
#include "film/swanepoel.h"
#include "sample/thickness.h"

namespace lumo::python {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A read-only float64 array holding a copy of `values`.
py::array_t<double> frozen(const std::vector<double>& values) {
    py::array_t<double> a(static_cast<py::ssize_t>(values.size()), values.data());
    a.attr("setflags")(py::arg("write") = false);
    return a;
}

std::vector<double> with_nan(const std::vector<std::optional<double>>& values) {
    std::vector<double> out;
    for (const auto& v : values) out.push_back(v.value_or(kNaN));
    return out;
}

std::string table_html(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string html = "<table>";
    for (const auto& [name, value] : rows)
        html += "<tr><th>" + name + "</th><td>" + value + "</td></tr>";
    return html + "</table>";
}

struct FilmAnalysis {
    double thickness_um = 0, thickness_sigma_um = 0, first_thickness_um = 0, noise = 0;
    int counted = 0;
    std::vector<double> cauchy, cauchy_sigma;  // A, B nm² [, C nm⁴]
    std::vector<std::vector<double>> cauchy_covariance;
    // The extremes, by decreasing wavelength.
    std::vector<double> extrema_nm, tmax, tmin, n1, order, d_nm, n2;
    std::vector<std::string> kind;
    std::vector<bool> counts;
    // Every point.
    std::vector<double> wavelength_nm, envelope_max, envelope_min, index, alpha_cm;
    std::string thickness_text, cauchy_text;
};

FilmAnalysis analysis_of(const std::vector<double>& lambda, const FilmResult& r) {
    FilmAnalysis a;
    a.thickness_um = r.thickness_nm / 1000;
    a.thickness_sigma_um = r.thickness_sigma_nm / 1000;
    a.first_thickness_um = r.first_thickness_nm / 1000;
    a.noise = r.noise;
    a.counted = r.counted;
    a.cauchy = r.cauchy;
    a.cauchy_sigma = r.cauchy_sigma;
    a.cauchy_covariance = r.cauchy_covariance;
    for (const FilmExtremumRow& row : r.rows) {
        a.extrema_nm.push_back(row.extremum.lambda_nm);
        a.kind.push_back(row.extremum.kind == ExtremumKind::Maximum ? "max" : "min");
        a.tmax.push_back(row.tmax > 0 ? row.tmax : kNaN);
        a.tmin.push_back(row.tmin > 0 ? row.tmin : kNaN);
        a.n1.push_back(row.n1.value_or(kNaN));
        a.order.push_back(row.order);
        a.d_nm.push_back(row.d_nm.value_or(kNaN));
        a.n2.push_back(row.n2);
        a.counts.push_back(row.counts);
    }
    a.wavelength_nm = lambda;
    a.envelope_max = with_nan(r.envelope_max);
    a.envelope_min = with_nan(r.envelope_min);
    a.index = r.index;
    a.alpha_cm = with_nan(r.alpha_cm);
    a.thickness_text = film_thickness_text(r);
    a.cauchy_text = film_cauchy_text(r);
    return a;
}

FilmAnalysis envelope(std::vector<double> lambda, std::vector<double> t, double substrate,
                      bool c_term,
                      const std::optional<std::vector<std::pair<double, std::string>>>& extrema) {
    if (lambda.size() != t.size())
        throw py::value_error("wavelength_nm and transmittance must have the same length");
    for (std::size_t i = 0; i < lambda.size(); ++i) {
        if (!std::isfinite(lambda[i]) || !std::isfinite(t[i]))
            throw py::value_error("valor no numérico (NaN o infinito) en el punto " +
                                  std::to_string(i));
        if (i > 0 && !(lambda[i] > lambda[i - 1]))
            throw py::value_error("wavelength_nm must increase from point to point");
    }
    FilmInput in;
    in.lambda_nm = std::move(lambda);
    in.t = std::move(t);
    in.substrate = substrate;
    in.c_term = c_term;
    if (extrema) {
        for (const auto& [l, kind] : *extrema) {
            if (kind != "max" && kind != "min")
                throw py::value_error("an extreme's kind is \"max\" or \"min\", not \"" + kind +
                                      "\"");
            in.extrema.push_back(
                {l, kind == "max" ? ExtremumKind::Maximum : ExtremumKind::Minimum, true});
        }
    }
    FilmResult r;
    {
        py::gil_scoped_release unlocked;
        r = analyse_film(in);
    }
    if (!r.refusal.empty()) refuse(r.refusal);
    return analysis_of(in.lambda_nm, r);
}

struct EdgeResult {
    double gap_ev = 0, gap_sigma_ev = 0, urbach_mev = 0, urbach_sigma_mev = 0;
    double strength = 0, strength_sigma = 0, chi2_red = 0, exponent = 0.5;
    int points = 0;
    std::vector<double> energy_ev, alpha_cm, best_fit;
    std::vector<std::string> lines;
};

EdgeResult edge(const std::vector<double>& energy, const std::vector<double>& alpha, double d_um,
                const std::string& transition, const std::optional<double>& from_ev,
                const std::optional<double>& to_ev) {
    if (energy.size() != alpha.size())
        throw py::value_error("energy_ev and alpha_cm must have the same length");
    if (energy.empty() || energy.size() > static_cast<std::size_t>(kMaxPuntos))
        throw py::value_error("energy_ev and alpha_cm: 1 to 5000 points");
    if (transition != "direct" && transition != "indirect")
        throw py::value_error("transition must be \"direct\" or \"indirect\", not \"" + transition +
                              "\"");
    if (!(d_um > 0) || !std::isfinite(d_um)) throw py::value_error("thickness_um must be above 0");
    if (from_ev.has_value() != to_ev.has_value())
        throw py::value_error("from_ev and to_ev go together");
    const double p = transition == "direct" ? kEdgeDirect : kEdgeIndirect;
    // The points: between the two energies, or those the window would propose (found on the
    // absorption spectrum as the window holds it); the values fitted are the script's own.
    std::vector<int> points;
    if (from_ev) {
        const double lo = std::min(*from_ev, *to_ev), hi = std::max(*from_ev, *to_ev);
        for (std::size_t i = 0; i < energy.size(); ++i)
            if (energy[i] >= lo && energy[i] <= hi) points.push_back(static_cast<int>(i) + 1);
    } else {
        Workspace& ws = scratch_workspace();
        ws.Alfa_Inicio = 1;
        ws.Alfa_Fin = static_cast<std::int16_t>(energy.size());
        for (std::size_t i = 0; i < energy.size(); ++i) {
            ws.Energia(static_cast<int>(i) + 1) = static_cast<float>(energy[i]);
            ws.Alfa(static_cast<int>(i) + 1) = alpha[i];
        }
        points = proposed_edge_points(ws, d_um);
    }
    EdgeFitRequest request;
    request.thickness_cm = d_um * 1e-4;
    request.exponent = p;
    for (int i : points) {
        request.energy_ev.push_back(energy[static_cast<std::size_t>(i - 1)]);
        request.alpha_cm.push_back(alpha[static_cast<std::size_t>(i - 1)]);
    }
    EdgeFitResult r;
    {
        py::gil_scoped_release unlocked;
        r = fit_absorption_edge(request);
    }
    if (!r.converged)
        refuse("El ajuste del borde no ha convergido sobre " + std::to_string(r.points) +
               " puntos.");
    EdgeResult e;
    e.gap_ev = r.gap_ev;
    e.gap_sigma_ev = r.gap_sigma;
    e.urbach_mev = r.urbach_ev * 1000;
    e.urbach_sigma_mev = r.urbach_sigma * 1000;
    e.strength = r.strength;
    e.strength_sigma = r.strength_sigma;
    e.chi2_red = r.chi2_red;
    e.exponent = p;
    e.points = r.points;
    e.energy_ev = request.energy_ev;
    e.alpha_cm = request.alpha_cm;
    for (double x : request.energy_ev)
        e.best_fit.push_back(edge_alpha(x, r.gap_ev, r.urbach_ev, r.strength, p));
    e.lines = edge_fit_lines(r, p);
    return e;
}

}  // namespace

void bind_film(py::module_& m) {
    py::class_<FilmAnalysis>(
        m, "FilmAnalysis",
        "The envelope method's result (\"Película sobre sustrato\"): thickness_um ± "
        "thickness_sigma_um over `counted` extremes; cauchy = (A, B nm²[, C nm⁴]) of "
        "n(λ) = A + B/λ² (+ C/λ⁴) with cauchy_sigma and cauchy_covariance; the extremes "
        "(extrema_nm by decreasing wavelength, kind 'max'/'min', tmax, tmin, n1, order, d_nm, n2, "
        "counts); at every point wavelength_nm, envelope_max, envelope_min (NaN outside the "
        "extremes), index and alpha_cm (cm⁻¹, NaN where T gives none). Arrays are read-only.")
        .def_readonly("thickness_um", &FilmAnalysis::thickness_um)
        .def_readonly("thickness_sigma_um", &FilmAnalysis::thickness_sigma_um)
        .def_readonly("first_thickness_um", &FilmAnalysis::first_thickness_um)
        .def_readonly("counted", &FilmAnalysis::counted)
        .def_readonly("noise", &FilmAnalysis::noise)
        .def_readonly("kind", &FilmAnalysis::kind)
        .def_readonly("thickness_text", &FilmAnalysis::thickness_text)
        .def_readonly("cauchy_text", &FilmAnalysis::cauchy_text)
        .def_property_readonly("cauchy", [](const FilmAnalysis& a) { return frozen(a.cauchy); })
        .def_property_readonly("cauchy_sigma",
                               [](const FilmAnalysis& a) { return frozen(a.cauchy_sigma); })
        .def_property_readonly("cauchy_covariance",
                               [](const FilmAnalysis& a) {
                                   const auto p = static_cast<py::ssize_t>(a.cauchy.size());
                                   py::array_t<double> c({p, p});
                                   auto v = c.mutable_unchecked<2>();
                                   for (py::ssize_t i = 0; i < p; ++i)
                                       for (py::ssize_t j = 0; j < p; ++j)
                                           v(i, j) =
                                               a.cauchy_covariance[static_cast<std::size_t>(i)]
                                                                  [static_cast<std::size_t>(j)];
                                   c.attr("setflags")(py::arg("write") = false);
                                   return c;
                               })
        .def_property_readonly("extrema_nm",
                               [](const FilmAnalysis& a) { return frozen(a.extrema_nm); })
        .def_property_readonly("tmax", [](const FilmAnalysis& a) { return frozen(a.tmax); })
        .def_property_readonly("tmin", [](const FilmAnalysis& a) { return frozen(a.tmin); })
        .def_property_readonly("n1", [](const FilmAnalysis& a) { return frozen(a.n1); })
        .def_property_readonly("order", [](const FilmAnalysis& a) { return frozen(a.order); })
        .def_property_readonly("d_nm", [](const FilmAnalysis& a) { return frozen(a.d_nm); })
        .def_property_readonly("n2", [](const FilmAnalysis& a) { return frozen(a.n2); })
        .def_property_readonly("counts",
                               [](const FilmAnalysis& a) {
                                   py::array_t<bool> c(static_cast<py::ssize_t>(a.counts.size()));
                                   for (std::size_t i = 0; i < a.counts.size(); ++i)
                                       c.mutable_at(static_cast<py::ssize_t>(i)) = a.counts[i];
                                   c.attr("setflags")(py::arg("write") = false);
                                   return c;
                               })
        .def_property_readonly("wavelength_nm",
                               [](const FilmAnalysis& a) { return frozen(a.wavelength_nm); })
        .def_property_readonly("energy_ev",
                               [](const FilmAnalysis& a) {
                                   std::vector<double> e;
                                   for (double l : a.wavelength_nm) e.push_back(kFilmEvNm / l);
                                   return frozen(e);
                               })
        .def_property_readonly("envelope_max",
                               [](const FilmAnalysis& a) { return frozen(a.envelope_max); })
        .def_property_readonly("envelope_min",
                               [](const FilmAnalysis& a) { return frozen(a.envelope_min); })
        .def_property_readonly("index", [](const FilmAnalysis& a) { return frozen(a.index); })
        .def_property_readonly("alpha_cm", [](const FilmAnalysis& a) { return frozen(a.alpha_cm); })
        .def("__repr__",
             [](const FilmAnalysis& a) {
                 return "FilmAnalysis(thickness_um=" + bare_text(a.thickness_um) +
                        ", thickness_sigma_um=" + bare_text(a.thickness_sigma_um) +
                        ", counted=" + std::to_string(a.counted) + ")";
             })
        .def("_repr_html_",
             [](const FilmAnalysis& a) {
                 return table_html({{"d", a.thickness_text}, {"n(λ)", a.cauchy_text}});
             })
        .def(py::pickle(
            [](const FilmAnalysis& a) {
                return py::make_tuple(
                    py::make_tuple(a.thickness_um, a.thickness_sigma_um, a.first_thickness_um,
                                   a.noise, a.counted, a.thickness_text, a.cauchy_text),
                    py::make_tuple(a.cauchy, a.cauchy_sigma, a.cauchy_covariance),
                    py::make_tuple(a.extrema_nm, a.kind, a.tmax, a.tmin, a.n1, a.order, a.d_nm,
                                   a.n2, a.counts),
                    py::make_tuple(a.wavelength_nm, a.envelope_max, a.envelope_min, a.index,
                                   a.alpha_cm));
            },
            [](const py::tuple& s) {
                if (s.size() != 4) throw py::value_error("not a pickled FilmAnalysis");
                FilmAnalysis a;
                const auto h = s[0].cast<py::tuple>();
                a.thickness_um = h[0].cast<double>();
                a.thickness_sigma_um = h[1].cast<double>();
                a.first_thickness_um = h[2].cast<double>();
                a.noise = h[3].cast<double>();
                a.counted = h[4].cast<int>();
                a.thickness_text = h[5].cast<std::string>();
                a.cauchy_text = h[6].cast<std::string>();
                const auto c = s[1].cast<py::tuple>();
                a.cauchy = c[0].cast<std::vector<double>>();
                a.cauchy_sigma = c[1].cast<std::vector<double>>();
                a.cauchy_covariance = c[2].cast<std::vector<std::vector<double>>>();
                const auto e = s[2].cast<py::tuple>();
                a.extrema_nm = e[0].cast<std::vector<double>>();
                a.kind = e[1].cast<std::vector<std::string>>();
                a.tmax = e[2].cast<std::vector<double>>();
                a.tmin = e[3].cast<std::vector<double>>();
                a.n1 = e[4].cast<std::vector<double>>();
                a.order = e[5].cast<std::vector<double>>();
                a.d_nm = e[6].cast<std::vector<double>>();
                a.n2 = e[7].cast<std::vector<double>>();
                a.counts = e[8].cast<std::vector<bool>>();
                const auto p = s[3].cast<py::tuple>();
                a.wavelength_nm = p[0].cast<std::vector<double>>();
                a.envelope_max = p[1].cast<std::vector<double>>();
                a.envelope_min = p[2].cast<std::vector<double>>();
                a.index = p[3].cast<std::vector<double>>();
                a.alpha_cm = p[4].cast<std::vector<double>>();
                return a;
            }));

    py::class_<EdgeResult>(
        m, "AbsorptionEdge",
        "The absorption edge fitted whole (\"Ajuste del borde (Tauc + Urbach)\"): gap_ev ± "
        "gap_sigma_ev, urbach_mev ± urbach_sigma_mev, strength ± strength_sigma (A of "
        "α = A (E - Eg)^p / E, cm⁻¹ eV^(1-p)), chi2_red, the points fitted (energy_ev, "
        "alpha_cm), the model at them (best_fit) and the window's lines.")
        .def_readonly("gap_ev", &EdgeResult::gap_ev)
        .def_readonly("gap_sigma_ev", &EdgeResult::gap_sigma_ev)
        .def_readonly("urbach_mev", &EdgeResult::urbach_mev)
        .def_readonly("urbach_sigma_mev", &EdgeResult::urbach_sigma_mev)
        .def_readonly("strength", &EdgeResult::strength)
        .def_readonly("strength_sigma", &EdgeResult::strength_sigma)
        .def_readonly("chi2_red", &EdgeResult::chi2_red)
        .def_readonly("exponent", &EdgeResult::exponent)
        .def_readonly("points", &EdgeResult::points)
        .def_readonly("lines", &EdgeResult::lines)
        .def_property_readonly("energy_ev", [](const EdgeResult& e) { return frozen(e.energy_ev); })
        .def_property_readonly("alpha_cm", [](const EdgeResult& e) { return frozen(e.alpha_cm); })
        .def_property_readonly("best_fit", [](const EdgeResult& e) { return frozen(e.best_fit); })
        .def_property_readonly("residual",
                               [](const EdgeResult& e) {
                                   std::vector<double> r;
                                   for (std::size_t i = 0; i < e.alpha_cm.size(); ++i)
                                       r.push_back(e.alpha_cm[i] - e.best_fit[i]);
                                   return frozen(r);
                               })
        .def("__repr__",
             [](const EdgeResult& e) {
                 return "AbsorptionEdge(gap_ev=" + bare_text(e.gap_ev) +
                        ", gap_sigma_ev=" + bare_text(e.gap_sigma_ev) +
                        ", urbach_mev=" + bare_text(e.urbach_mev) +
                        ", points=" + std::to_string(e.points) + ")";
             })
        .def("_repr_html_",
             [](const EdgeResult& e) {
                 std::vector<std::pair<std::string, std::string>> rows;
                 for (const std::string& l : e.lines) rows.emplace_back("", l);
                 return table_html(rows);
             })
        .def(py::pickle(
            [](const EdgeResult& e) {
                return py::make_tuple(e.gap_ev, e.gap_sigma_ev, e.urbach_mev, e.urbach_sigma_mev,
                                      e.strength, e.strength_sigma, e.chi2_red, e.exponent,
                                      e.points, e.energy_ev, e.alpha_cm, e.best_fit, e.lines);
            },
            [](const py::tuple& s) {
                if (s.size() != 13) throw py::value_error("not a pickled AbsorptionEdge");
                EdgeResult e;
                e.gap_ev = s[0].cast<double>();
                e.gap_sigma_ev = s[1].cast<double>();
                e.urbach_mev = s[2].cast<double>();
                e.urbach_sigma_mev = s[3].cast<double>();
                e.strength = s[4].cast<double>();
                e.strength_sigma = s[5].cast<double>();
                e.chi2_red = s[6].cast<double>();
                e.exponent = s[7].cast<double>();
                e.points = s[8].cast<int>();
                e.energy_ev = s[9].cast<std::vector<double>>();
                e.alpha_cm = s[10].cast<std::vector<double>>();
                e.best_fit = s[11].cast<std::vector<double>>();
                e.lines = s[12].cast<std::vector<std::string>>();
                return e;
            }));

    m.def(
        "film_envelope",
        [](const py::object& data, const py::object& transmittance, double substrate_index,
           bool c_term, const std::optional<std::vector<std::pair<double, std::string>>>& extrema) {
            finite_arg(substrate_index, "substrate_index");
            if (py::isinstance<Spectrum>(data)) {
                if (!transmittance.is_none())
                    throw py::type_error(
                        "with a lumo.Spectrum the transmittance is the spectrum's own: give no "
                        "transmittance");
                // The spectrum's points where the scan measured them, by increasing wavelength.
                const Spectrum& s = data.cast<const Spectrum&>();
                std::vector<double> lambda, t;
                const std::size_t n = s.intensity.size();
                for (std::size_t i = 0; i < n; ++i) {
                    lambda.push_back(s.start_nm + static_cast<double>(i) * (s.end_nm - s.start_nm) /
                                                      static_cast<double>(n));
                    t.push_back(s.intensity[i]);
                }
                if (n > 1 && lambda[1] < lambda[0]) {
                    std::reverse(lambda.begin(), lambda.end());
                    std::reverse(t.begin(), t.end());
                }
                return envelope(lambda, t, substrate_index, c_term, extrema);
            }
            if (transmittance.is_none())
                throw py::type_error(
                    "film_envelope takes a lumo.Spectrum, or the wavelengths (nm) and the "
                    "transmittance as two arrays");
            using Doubles = py::array_t<double, py::array::forcecast>;
            const auto lambda = Doubles::ensure(data);
            const auto t = Doubles::ensure(transmittance);
            if (!lambda || !t)
                throw py::type_error("wavelength_nm and transmittance must be arrays of numbers");
            return envelope(doubles_of(lambda, "wavelength_nm"), doubles_of(t, "transmittance"),
                            substrate_index, c_term, extrema);
        },
        py::arg("wavelength_nm"), py::arg("transmittance") = py::none(), py::kw_only(),
        py::arg("substrate_index") = 1.52, py::arg("c_term") = false,
        py::arg("extrema") = py::none(),
        "The envelope method (Swanepoel 1983) on a transmittance spectrum of a film on a thick "
        "transparent substrate, as the window \"Película sobre sustrato\": either "
        "film_envelope(wavelength_nm, transmittance) with the wavelengths in nm, increasing and "
        "evenly spaced, or film_envelope(spectrum) with a lumo.Spectrum (a double-mode scan, or "
        "one normalised to the bare substrate's). substrate_index s (1 to 4); c_term adds C/λ⁴ "
        "to the Cauchy fit; extrema: [(wavelength_nm, 'max' | 'min'), ...] to use instead of "
        "the ones found. ArgumentError (a ValueError) with the window's text when the method "
        "cannot be applied.");
    m.def(
        "substrate_index",
        [](double transmittance) {
            const auto s = substrate_index(transmittance);
            if (!s)
                throw py::value_error("the substrate's transmittance must lie above 0 and up to 1");
            return *s;
        },
        py::arg("transmittance"),
        "The refractive index s of a thick transparent substrate from its transmittance T_s: "
        "s = 1/T_s + (1/T_s² - 1)^½ (Swanepoel 1983), as \"Tomar del sustrato\".");
    m.def(
        "order_thickness",
        [](const py::array_t<double, py::array::forcecast>& maxima_nm, double index,
           double dispersion_nm2) {
            const std::vector<double> maxima = doubles_of(maxima_nm, "maxima_nm");
            if (maxima.size() > static_cast<std::size_t>(kMaxEntradas))
                throw py::value_error("at most 100 maxima, as the table of maxima holds");
            EntryArray lon;
            int count = 0;
            for (double v : maxima) lon(++count) = to_float(v);
            const auto t = thickness_from_orders(lon, count, index, dispersion_nm2);
            if (!t)
                throw py::value_error(
                    "the fringe orders need 3 distinct maxima above 0 nm, an index above 0 and a "
                    "dispersion that leaves n and the group index positive");
            return py::make_tuple(t->grosor_um, t->sigma_um);
        },
        py::arg("maxima_nm"), py::kw_only(), py::arg("index"), py::arg("dispersion_nm2") = 0.0,
        "The thickness (µm) and its σ from the fringe orders of the maxima, as the second line of "
        "\"Calcular grosor\": n(λ) = index + dispersion_nm2/λ², each maximum weighing by its "
        "error in 1/λ. Returns (thickness_um, sigma_um).");
    m.def(
        "absorption_edge",
        [](const py::array_t<double, py::array::forcecast>& energy_ev,
           const py::array_t<double, py::array::forcecast>& alpha_cm, double thickness_um,
           const std::string& transition, const std::optional<double>& from_ev,
           const std::optional<double>& to_ev) {
            return edge(doubles_of(energy_ev, "energy_ev"), doubles_of(alpha_cm, "alpha_cm"),
                        thickness_um, transition, from_ev, to_ev);
        },
        py::arg("energy_ev"), py::arg("alpha_cm"), py::kw_only(), py::arg("thickness_um"),
        py::arg("transition") = "direct", py::arg("from_ev") = py::none(),
        py::arg("to_ev") = py::none(),
        "The absorption edge fitted whole, α = A (E - Eg)^p / E above the gap (p = 1/2 "
        "\"direct\", 2 \"indirect\") joined to an Urbach tail, as \"Ajuste del borde (Tauc + "
        "Urbach)\": over the points between from_ev and to_ev, or without them over those whose "
        "α d (averaged over 7 points) lies between 0.05 and 4. RunError when it does not "
        "converge.");
}

}  // namespace lumo::python
