// The sample's thickness from its interference maxima ("Muestra" > "Grosor").
#include <pybind11/stl.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding.h"
#include "files/number_text.h"
#include "sample/thickness.h"

namespace lumo::python {

namespace {

struct Thickness {
    double thickness_um = 0;  // the laboratory's result, as the 32-bit Grosor holds it
    std::string text;         // as the result box shows it
    // The fit of the fringe orders (3 maxima or more): thickness and σ in µm, the count.
    std::optional<double> order_um, order_sigma_um;
    int order_maxima = 0;
    std::string message;  // the whole result box, the orders' line included
};

}  // namespace

void bind_sample(py::module_& m) {
    py::class_<Thickness>(m, "Thickness",
                          "The thickness from interference maxima. thickness_um: the "
                          "laboratory's result (mean λ² / (2 n |mean Δλ|), as a 32-bit float); "
                          "text: the result box's number; order_um ± order_sigma_um: the fit of "
                          "1/λ against the fringe order over order_maxima maxima (None under 3); "
                          "message: the whole result box.")
        .def_readonly("thickness_um", &Thickness::thickness_um)
        .def_readonly("text", &Thickness::text)
        .def_readonly("order_um", &Thickness::order_um)
        .def_readonly("order_sigma_um", &Thickness::order_sigma_um)
        .def_readonly("order_maxima", &Thickness::order_maxima)
        .def_readonly("message", &Thickness::message)
        .def("__float__", [](const Thickness& t) { return t.thickness_um; })
        .def("__repr__",
             [](const Thickness& t) {
                 std::string r = "Thickness(thickness_um=" + py_number(t.thickness_um);
                 if (t.order_um)
                     r += ", order_um=" + py_number(*t.order_um) + " ± " +
                          py_number(*t.order_sigma_um) + " (" + std::to_string(t.order_maxima) +
                          " maxima)";
                 return r + ")";
             })
        .def("_repr_html_",
             [](const Thickness& t) {
                 std::vector<std::pair<std::string, std::string>> rows = {
                     {"thickness_um", py_number(t.thickness_um)}};
                 if (t.order_um)
                     rows.emplace_back("fringe orders", py_number(*t.order_um) + " ± " +
                                                            py_number(*t.order_sigma_um) + " µm (" +
                                                            std::to_string(t.order_maxima) +
                                                            " maxima)");
                 rows.emplace_back("", t.message);
                 return html_table("lumo.Thickness", rows);
             })
        .def(py::pickle(
            [](const Thickness& t) {
                return py::make_tuple(t.thickness_um, t.text, t.order_um, t.order_sigma_um,
                                      t.order_maxima, t.message);
            },
            [](const py::tuple& s) {
                if (s.size() != 6) throw py::value_error("not the state of a lumo.Thickness");
                Thickness t;
                t.thickness_um = s[0].cast<double>();
                t.text = s[1].cast<std::string>();
                t.order_um = s[2].cast<std::optional<double>>();
                t.order_sigma_um = s[3].cast<std::optional<double>>();
                t.order_maxima = s[4].cast<int>();
                t.message = s[5].cast<std::string>();
                return t;
            }));
    m.def(
        "thickness",
        [](const py::array_t<double, py::array::forcecast>& maxima_nm, double index) {
            const std::vector<double> maxima = doubles_of(maxima_nm, "maxima_nm");
            for (std::size_t i = 0; i < maxima.size(); ++i) check_point_value(maxima[i], i + 1);
            finite_arg(index, "index");
            EntryArray lon_maximos;
            int count = 0;
            // Lon_Maximos holds 100 entries: more raises RunError 9, as the table would.
            for (double v : maxima) lon_maximos(++count) = to_float(v);
            Thickness t;
            const float grosor = thickness_from_maxima(lon_maximos, count, index);
            t.thickness_um = grosor;
            t.text = thickness_text(grosor);
            const auto orders = thickness_from_orders(lon_maximos, count, index);
            if (orders) {
                t.order_um = orders->grosor_um;
                t.order_sigma_um = orders->sigma_um;
                t.order_maxima = orders->maxima;
            }
            t.message = thickness_message(grosor, orders);
            return t;
        },
        py::arg("maxima_nm"), py::arg("index"),
        "The sample's thickness in µm from the wavelengths of its interference maxima (nm, "
        "in the order marked) and the refractive index, as \"Muestra\" > \"Grosor\". "
        "RunError for fewer than two maxima, a mean spacing of 0 or an index of 0 or less.");
}

}  // namespace lumo::python
