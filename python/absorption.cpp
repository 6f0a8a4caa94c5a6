// The absorption coefficient ("Cálculo" > "Coeficiente de absorción" > "Calcular") and the
// band-edge fits of its windows ("Alfa^2", "Alfa^1/2", "Log(Alfa)" > "Recta" > "Ajuste por
// mínimos cuadrados"), through the window's own calculation on the workspace.
#include "absorption/absorption.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "absorption/band_edge.h"
#include "binding.h"
#include "files/number_text.h"

namespace lumo::python {

namespace {

// What Calcular leaves in the workspace for the absorption window: the points Alfa_Inicio to
// Alfa_Fin with their energies and α, the energy limits and the largest α.
struct Absorption {
    int first = 0, last = 0;       // point indices, 1..N
    std::vector<double> energy;    // eV, as Energia holds them (32-bit)
    std::vector<double> alpha;     // cm⁻¹
    std::vector<float> intensity;  // the spectrum rescaled over the range, as Calcular leaves it
    double energy_min = 0, energy_max = 0, alpha_max = 0;
};

// Puts an absorption spectrum back where the band-edge windows read it.
void absorption_onto(Workspace& ws, const Absorption& a) {
    ws.Alfa_Inicio = a.first;
    ws.Alfa_Fin = static_cast<std::int16_t>(a.last);
    for (int i = a.first; i <= a.last; ++i) {
        const auto k = static_cast<std::size_t>(i - a.first);
        ws.Energia(i) = static_cast<float>(a.energy[k]);
        ws.Alfa(i) = a.alpha[k];
    }
    ws.Ener_Min = a.energy_min;
    ws.Ener_Max = a.energy_max;
    ws.Alfa_Max = a.alpha_max;
}

struct EdgeResult {
    std::string kind;                        // "square", "root" or "urbach"
    double value = 0, sigma = 0;             // the gap (eV) or the Urbach energy (meV)
    std::optional<double> tauc, tauc_sigma;  // the gap of the Tauc form (αE)² or (αE)^½, eV
    int points = 0;
    std::vector<std::string> lines;  // the read-out's lines, as the window shows them
};

EdgeResult edge_result(const Absorption& a, EdgeKind kind, double from_ev, double to_ev) {
    finite_arg(from_ev, "from_ev");
    finite_arg(to_ev, "to_ev");
    Workspace& ws = scratch_workspace();
    absorption_onto(ws, a);
    compute_edge_series(ws, kind);
    const EdgeFit f = edge_fit(ws, kind, points_between(ws, from_ev, to_ev));
    EdgeResult r;
    r.points = f.fit.n;
    r.lines = f.lines;
    if (kind == EdgeKind::Log) {
        r.kind = "urbach";
        r.value = std::numbers::log10e / f.fit.b * 1000;
        r.sigma = std::fabs(r.value) * f.fit.b_sigma() / std::fabs(f.fit.b);
    } else {
        r.kind = kind == EdgeKind::Cuadrado ? "square" : "root";
        r.value = f.fit.x0();
        r.sigma = f.fit.x0_sigma();
        if (f.tauc) {
            r.tauc = f.tauc->x0();
            r.tauc_sigma = f.tauc->x0_sigma();
        }
    }
    return r;
}

std::string unit_of(const EdgeResult& r) { return r.kind == "urbach" ? "meV" : "eV"; }

std::string edge_repr(const EdgeResult& r) {
    std::string t = "EdgeFit(" + r.kind + ": value=" + py_number(r.value) + " ± " +
                    py_number(r.sigma) + " " + unit_of(r);
    if (r.tauc) t += ", tauc=" + py_number(*r.tauc) + " ± " + py_number(*r.tauc_sigma) + " eV";
    return t + ", points=" + std::to_string(r.points) + ")";
}

std::string edge_html(const EdgeResult& r) {
    const std::string what = r.kind == "urbach" ? "Urbach energy" : "band gap";
    std::vector<std::pair<std::string, std::string>> rows = {
        {"plot", r.kind},
        {what, py_number(r.value) + " ± " + py_number(r.sigma) + " " + unit_of(r)}};
    if (r.tauc)
        rows.emplace_back("Tauc gap",
                          py_number(*r.tauc) + " ± " + py_number(*r.tauc_sigma) + " eV");
    rows.emplace_back("points", std::to_string(r.points));
    for (const std::string& line : r.lines) rows.emplace_back("", line);
    return html_table("lumo.EdgeFit", rows);
}

std::string absorption_repr(const Absorption& a) {
    return "Absorption(points " + std::to_string(a.first) + ".." + std::to_string(a.last) +
           ", energy " + py_number(a.energy_min) + ".." + py_number(a.energy_max) +
           " eV, alpha_max=" + py_number(a.alpha_max) + " cm⁻¹)";
}

std::string absorption_html(const Absorption& a) {
    return html_table(
        "lumo.Absorption",
        {{"points", std::to_string(a.first) + " … " + std::to_string(a.last)},
         {"energy", py_number(a.energy_min) + " … " + py_number(a.energy_max) + " eV"},
         {"alpha_max", py_number(a.alpha_max) + " cm⁻¹"}});
}

// The marks in the order the calculation takes them: the left one nearer the start of the
// spectrum's range, as the plot shows them, whichever order a script gives them in.
std::pair<double, double> ordered_marks(const Spectrum& s, double a, double b) {
    const bool ascending = s.end_nm >= s.start_nm;
    if ((a <= b) == ascending) return {a, b};
    return {b, a};
}

}  // namespace

void bind_absorption(py::module_& m) {
    py::class_<Absorption>(m, "Absorption",
                           "The absorption spectrum of \"Calcular\": points first..last (1-based) "
                           "of the spectrum, their energy (eV) and alpha (cm⁻¹), the rescaled "
                           "transmittance (intensity), energy_min, energy_max and alpha_max; "
                           "the arrays are read-only. Absorption(energy, alpha) makes one from "
                           "arrays, as an .ABS file holds them (points 1..n, limits and top from "
                           "the values).")
        .def(py::init([](const py::array_t<double, py::array::forcecast>& energy,
                         const py::array_t<double, py::array::forcecast>& alpha) {
                 Absorption a;
                 a.energy = doubles_of(energy, "energy");
                 a.alpha = doubles_of(alpha, "alpha");
                 if (a.energy.empty() || a.energy.size() != a.alpha.size() ||
                     a.energy.size() > static_cast<std::size_t>(kMaxPuntos))
                     throw py::value_error("energy and alpha: the same length, 1 to 5000");
                 for (std::size_t i = 0; i < a.energy.size(); ++i) {
                     check_point_value(a.energy[i], i + 1);
                     check_point_value(a.alpha[i], i + 1);
                 }
                 for (double& e : a.energy) e = to_float(e);  // Energia is 32-bit
                 a.first = 1;
                 a.last = static_cast<int>(a.energy.size());
                 a.energy_min = *std::min_element(a.energy.begin(), a.energy.end());
                 a.energy_max = *std::max_element(a.energy.begin(), a.energy.end());
                 a.alpha_max = *std::max_element(a.alpha.begin(), a.alpha.end());
                 return a;
             }),
             py::arg("energy"), py::arg("alpha"))
        .def_readonly("first", &Absorption::first)
        .def_readonly("last", &Absorption::last)
        .def_property_readonly(
            "energy",
            [](py::object self) { return readonly_view(self.cast<Absorption&>().energy, self); })
        .def_property_readonly(
            "alpha",
            [](py::object self) { return readonly_view(self.cast<Absorption&>().alpha, self); })
        .def_property_readonly(
            "intensity",
            [](py::object self) { return readonly_view(self.cast<Absorption&>().intensity, self); })
        .def_readonly("energy_min", &Absorption::energy_min)
        .def_readonly("energy_max", &Absorption::energy_max)
        .def_readonly("alpha_max", &Absorption::alpha_max)
        .def("__len__", [](const Absorption& a) { return a.energy.size(); })
        .def("__repr__", &absorption_repr)
        .def("_repr_html_", &absorption_html)
        .def(py::pickle(
            [](const Absorption& a) {
                return py::make_tuple(a.first, a.last, a.energy, a.alpha, a.intensity, a.energy_min,
                                      a.energy_max, a.alpha_max);
            },
            [](const py::tuple& t) {
                if (t.size() != 8) throw py::value_error("not the state of a lumo.Absorption");
                Absorption a;
                a.first = t[0].cast<int>();
                a.last = t[1].cast<int>();
                a.energy = t[2].cast<std::vector<double>>();
                a.alpha = t[3].cast<std::vector<double>>();
                a.intensity = t[4].cast<std::vector<float>>();
                a.energy_min = t[5].cast<double>();
                a.energy_max = t[6].cast<double>();
                a.alpha_max = t[7].cast<double>();
                return a;
            }));
    py::class_<EdgeResult>(
        m, "EdgeFit",
        "A band-edge least-squares fit: value ± sigma (the gap in eV where the "
        "line of α² or α^½ meets zero, or the Urbach energy in meV), for the gap "
        "also tauc ± tauc_sigma (eV) from the Tauc form (αE)² or (αE)^½ over the "
        "same points (None for the Urbach energy), the number of points and the "
        "read-out's lines, as the window shows them.")
        .def_readonly("kind", &EdgeResult::kind)
        .def_readonly("value", &EdgeResult::value)
        .def_readonly("sigma", &EdgeResult::sigma)
        .def_readonly("tauc", &EdgeResult::tauc)
        .def_readonly("tauc_sigma", &EdgeResult::tauc_sigma)
        .def_readonly("points", &EdgeResult::points)
        .def_readonly("lines", &EdgeResult::lines)
        .def("__repr__", &edge_repr)
        .def("_repr_html_", &edge_html)
        .def(py::pickle(
            [](const EdgeResult& r) {
                return py::make_tuple(r.kind, r.value, r.sigma, r.tauc, r.tauc_sigma, r.points,
                                      r.lines);
            },
            [](const py::tuple& t) {
                if (t.size() != 7) throw py::value_error("not the state of a lumo.EdgeFit");
                EdgeResult r;
                r.kind = t[0].cast<std::string>();
                r.value = t[1].cast<double>();
                r.sigma = t[2].cast<double>();
                r.tauc = t[3].cast<std::optional<double>>();
                r.tauc_sigma = t[4].cast<std::optional<double>>();
                r.points = t[5].cast<int>();
                r.lines = t[6].cast<std::vector<std::string>>();
                return r;
            }));

    m.def(
        "absorption",
        [](const Spectrum& s, double left_nm, double right_nm, double thickness_um, double index,
           const std::optional<double>& transmittance) {
            finite_arg(left_nm, "left_nm");
            finite_arg(right_nm, "right_nm");
            finite_arg(thickness_um, "thickness_um");
            finite_arg(index, "index");
            if (transmittance) finite_arg(*transmittance, "transmittance");
            const auto [left, right] = ordered_marks(s, left_nm, right_nm);
            Workspace& ws = scratch_workspace();
            spectrum_onto(ws, s);
            ws.Lon_Izq = left;
            ws.Lon_Der = right;
            ws.Izquierda_Marcada = 1;
            ws.Derecha_Marcada = 1;
            ws.Izquierda_Absorcion = ws.Derecha_Absorcion = true;
            ws.Grosor = to_float(thickness_um);
            ws.Indice_Refraccion = index;
            ws.Muestra_Transparente = transmittance ? kRespuestaNo : kRespuestaSi;
            ws.Transmitancia_Limite = to_float(transmittance.value_or(0));
            {
                py::gil_scoped_release unlocked;
                Calculo_Absorcion(ws);
            }
            Absorption a;
            a.first = static_cast<int>(ws.Alfa_Inicio);
            a.last = ws.Alfa_Fin;
            for (int i = a.first; i <= a.last; ++i) {
                a.energy.push_back(ws.Energia(i));
                a.alpha.push_back(ws.Alfa(i));
            }
            for (int i = 1; i <= static_cast<int>(s.intensity.size()); ++i)
                a.intensity.push_back(ws.Espectro(i));
            a.energy_min = ws.Ener_Min;
            a.energy_max = ws.Ener_Max;
            a.alpha_max = ws.Alfa_Max;
            return a;
        },
        py::arg("spectrum"), py::kw_only(), py::arg("left_nm"), py::arg("right_nm"),
        py::arg("thickness_um"), py::arg("index"), py::arg("transmittance") = py::none(),
        "The absorption coefficient of a transmittance spectrum over the points between the "
        "marks left_nm and right_nm (in either order), as \"Cálculo\" > \"Coeficiente de "
        "absorción\" > \"Calcular\": thickness (µm) and refractive index as its dialog asks "
        "them; transmittance: the sample's transmittance at the low-energy mark when it is not "
        "transparent there (None: transparent, the answer Sí). ArgumentError (a ValueError) "
        "as the window reports, such as 11 for a zero transmittance.");
    m.def(
        "band_gap",
        [](const Absorption& a, double from_ev, double to_ev, const std::string& plot) {
            if (plot != "square" && plot != "root")
                throw py::value_error("plot must be \"square\" or \"root\", not \"" + plot + "\"");
            return edge_result(a, plot == "square" ? EdgeKind::Cuadrado : EdgeKind::Raiz, from_ev,
                               to_ev);
        },
        py::arg("absorption"), py::kw_only(), py::arg("from_ev"), py::arg("to_ev"),
        py::arg("plot") = "square",
        "The band gap Eg ± σ (eV) where the least-squares line of α² (plot=\"square\", window "
        "\"Alfa^2\") or α^½ (\"root\", \"Alfa^1/2\") over the points with energy between "
        "from_ev and to_ev meets zero, as \"Recta\" > \"Ajuste por mínimos cuadrados\"; "
        ".tauc ± .tauc_sigma the same from the Tauc form (αE)² or (αE)^½. ArgumentError 11 "
        "under 3 points.");
    m.def(
        "urbach_energy",
        [](const Absorption& a, double from_ev, double to_ev) {
            return edge_result(a, EdgeKind::Log, from_ev, to_ev);
        },
        py::arg("absorption"), py::kw_only(), py::arg("from_ev"), py::arg("to_ev"),
        "The Urbach energy E_U ± σ (meV) from the least-squares line of log α over the points "
        "with energy between from_ev and to_ev (those whose α has a logarithm), as \"Log(Alfa)\" "
        "> \"Recta\" > \"Ajuste por mínimos cuadrados\".");
}

}  // namespace lumo::python
