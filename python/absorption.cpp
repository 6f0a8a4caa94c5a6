// The absorption coefficient ("Cálculo" > "Coeficiente de absorción" > "Calcular") and the
// band-edge fits of its windows ("Alfa^2", "Alfa^1/2", "Log(Alfa)" > "Recta" > "Ajuste por
// mínimos cuadrados"), through the window's own calculation on the workspace.
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "absorption/absorption.h"
#include "absorption/band_edge.h"
#include "binding.h"
#include "files/number_text.h"

namespace lumo::python {

namespace {

// What Calcular leaves in the workspace for the absorption window: the points Alfa_Inicio to
// Alfa_Fin with their energies and α, the energy limits and the largest α.
struct Absorption {
    int first = 0, last = 0;        // point indices, 1..N
    std::vector<double> energy;     // eV, as Energia holds them (32-bit)
    std::vector<double> alpha;      // cm⁻¹
    std::vector<float> intensity;   // the spectrum rescaled over the range, as Calcular leaves it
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
    double value = 0, sigma = 0;  // the gap (eV) or the Urbach energy (meV)
    int points = 0;
    std::vector<std::string> lines;  // the read-out's lines, as the window shows them
};

EdgeResult edge_result(const Absorption& a, EdgeKind kind, double from_ev, double to_ev) {
    Workspace& ws = scratch_workspace();
    absorption_onto(ws, a);
    compute_edge_series(ws, kind);
    const EdgeFit f = edge_fit(ws, kind, points_between(ws, from_ev, to_ev));
    EdgeResult r;
    r.points = f.fit.n;
    r.lines = f.lines;
    if (kind == EdgeKind::Log) {
        r.value = std::numbers::log10e / f.fit.b * 1000;
        r.sigma = std::fabs(r.value) * f.fit.b_sigma() / std::fabs(f.fit.b);
    } else {
        r.value = f.fit.x0();
        r.sigma = f.fit.x0_sigma();
    }
    return r;
}

}  // namespace

void bind_absorption(py::module_& m) {
    py::class_<Absorption>(m, "Absorption",
                           "The absorption spectrum of \"Calcular\": points first..last (1-based) "
                           "of the spectrum, their energy (eV) and alpha (cm⁻¹), the rescaled "
                           "transmittance (intensity), energy_min, energy_max and alpha_max. "
                           "Absorption(energy, alpha) makes one from arrays, as an .ABS file "
                           "holds them (points 1..n, limits and top from the values).")
        .def(py::init([](const py::array_t<double, py::array::forcecast>& energy,
                         const py::array_t<double, py::array::forcecast>& alpha) {
                 Absorption a;
                 a.energy = doubles_of(energy, "energy");
                 a.alpha = doubles_of(alpha, "alpha");
                 if (a.energy.empty() || a.energy.size() != a.alpha.size() ||
                     a.energy.size() > static_cast<std::size_t>(kMaxPuntos))
                     throw py::value_error("energy and alpha: the same length, 1 to 5000");
                 for (double& e : a.energy) e = static_cast<float>(e);  // Energia is 32-bit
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
        .def_property_readonly("energy", [](const Absorption& a) { return double_array(a.energy); })
        .def_property_readonly("alpha", [](const Absorption& a) { return double_array(a.alpha); })
        .def_property_readonly("intensity",
                               [](const Absorption& a) { return float_array(a.intensity); })
        .def_readonly("energy_min", &Absorption::energy_min)
        .def_readonly("energy_max", &Absorption::energy_max)
        .def_readonly("alpha_max", &Absorption::alpha_max);
    py::class_<EdgeResult>(m, "EdgeFit",
                           "A band-edge least-squares fit: value ± sigma (the gap in eV, or the "
                           "Urbach energy in meV), the number of points and the read-out's lines.")
        .def_readonly("value", &EdgeResult::value)
        .def_readonly("sigma", &EdgeResult::sigma)
        .def_readonly("points", &EdgeResult::points)
        .def_readonly("lines", &EdgeResult::lines);

    m.def(
        "absorption",
        [](const Spectrum& s, double left_nm, double right_nm, double thickness_um, double index,
           const std::optional<double>& transmittance) {
            Workspace& ws = scratch_workspace();
            spectrum_onto(ws, s);
            ws.Lon_Izq = left_nm;
            ws.Lon_Der = right_nm;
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
        "marks left_nm and right_nm, as \"Cálculo\" > \"Coeficiente de absorción\" > "
        "\"Calcular\": thickness (µm) and refractive index as its dialog asks them; "
        "transmittance: the sample's transmittance at the low-energy mark when it is not "
        "transparent there (None: transparent, the answer Sí). RunError as the window reports.");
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
        ".lines also give the Tauc form (αE)² or (αE)^½. RunError 11 under 3 points.");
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
