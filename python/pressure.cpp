// The cell pressure from the ruby R1 line ("Cálculo" > "Calcular presión", the window
// "Cálculo de la presión"), through the window's own reading: its scale, zero and temperature.
#include <pybind11/stl.h>

#include <optional>
#include <string>

#include "binding.h"
#include "pressure/ruby_reading.h"
#include "pressure/ruby_scales.h"

namespace lumo::python {

RubyScale ruby_scale_of(const std::string& name) {
    if (name == "laboratory") return RubyScale::Laboratorio;
    if (name == "mao1986") return RubyScale::Mao1986;
    if (name == "dewaele2008") return RubyScale::Dewaele2008;
    if (name == "ruby2020") return RubyScale::Ruby2020;
    throw py::value_error(
        "scale must be \"laboratory\", \"mao1986\", \"dewaele2008\" or \"ruby2020\", not \"" +
        name + "\"");
}

void bind_pressure(py::module_& m) {
    m.def(
        "ruby_pressure",
        [](double ruby_nm, const std::optional<double>& neon_nm, const std::string& scale,
           const std::optional<double>& lambda0_nm, const std::optional<double>& temperature_k) {
            RubySettings settings;
            settings.scale = ruby_scale_of(scale);
            if (lambda0_nm) {
                if (!(*lambda0_nm > 0)) refuse("λ0 debe ser una longitud de onda positiva (nm).");
                settings.lambda0 = lambda0_nm;
            }
            if (temperature_k) {
                if (!temperature_shift_nm(*temperature_k))
                    refuse("La temperatura debe estar entre 0 y 900 K.");
                settings.kelvin = temperature_k;
            }
            const auto p =
                ruby_pressure(settings, neon_nm.has_value(), ruby_nm, neon_nm.value_or(0));
            if (!p) refuse("La escala no da ninguna presión para esta longitud de onda del rubí.");
            return static_cast<double>(*p);
        },
        py::arg("ruby_nm"), py::kw_only(), py::arg("neon_nm") = py::none(),
        py::arg("scale") = "laboratory", py::arg("lambda0_nm") = py::none(),
        py::arg("temperature_k") = py::none(),
        "The pressure (kbar, as the window's 32-bit box holds it) of the ruby R1 line at ruby_nm, "
        "as the window \"Cálculo de la presión\": with neon_nm, against the neon line "
        "(\"Con referencia de neon\"), else from a separate spectrometer's reading (\"Con "
        "HR200/Ocean\"). scale: \"laboratory\" (the laboratory's formulas), \"mao1986\", "
        "\"dewaele2008\" or \"ruby2020\" (menu \"Escala\"); lambda0_nm: the R1 line of the same "
        "ruby at ambient pressure (box \"λ0 (nm)\"); temperature_k: in (0, 900] K, moves the "
        "zero by R1's temperature shift (box \"Temperatura (K)\"). RunError where the window "
        "refuses or shows no pressure.");
    m.def(
        "temperature_shift",
        [](double kelvin) {
            const auto d = temperature_shift_nm(kelvin);
            if (!d) refuse("La temperatura debe estar entre 0 y 900 K.");
            return *d;
        },
        py::arg("kelvin"),
        "The shift of the ruby R1 line with temperature (nm; Datchi et al. 2007), as the box "
        "\"Temperatura (K)\" of the pressure window applies it to the zero.");
}

}  // namespace lumo::python
