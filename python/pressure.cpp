// The cell pressure from the ruby R1 line ("Cálculo" > "Calcular presión", the window
// "Cálculo de la presión"), through the window's own reading: its scale, zero and temperature.
#include <pybind11/stl.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding.h"
#include "platform/vector_code.h"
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

namespace {

// The pressure (GPa) of each ruby wavelength: the window's scale, zero and temperature, in
// double precision (the window rounds its kbar to the 32-bit box; the module does not).
double pressure_gpa(const RubySettings& settings, double ruby_nm,
                    const std::optional<double>& neon_nm, std::size_t index, bool array) {
    // Which element of an array, said only when one fails.
    const auto where = [&] {
        return array ? " (elemento " + std::to_string(index) + ": " + py_number(ruby_nm) + " nm)"
                     : std::string();
    };
    if (!std::isfinite(ruby_nm)) throw py::value_error("ruby_nm must be a finite number" + where());
    if (neon_nm && !std::isfinite(*neon_nm))
        throw py::value_error("neon_nm must be a finite number" + where());
    const bool neon = neon_nm.has_value();
    const double lambda_neon = neon_nm.value_or(0);
    const auto kbar =
        ruby_pressure_kbar(settings.scale, neon, ruby_zero(settings, neon, lambda_neon), ruby_nm);
    if (!kbar || !std::isfinite(*kbar))
        refuse("La escala no da ninguna presión para esta longitud de onda del rubí." + where());
    return *kbar / 10;
}

// kbar -> GPa in place, as one pressure is divided; false when some pressure is not finite.
LUMO_VECTOR_CLONES
bool to_gpa(double* p, std::size_t count) {
    using vec::Doubles, vec::kLanes;
    Doubles checks = {};
    std::size_t j = 0;
    for (; j + kLanes <= count; j += kLanes) {
        Doubles v;
        std::memcpy(&v, p + j, sizeof v);
        v = v / 10;
        checks += v * 0.0;
        std::memcpy(p + j, &v, sizeof v);
    }
    bool finite = vec::all_zero(checks);
    for (; j < count; ++j) {
        p[j] /= 10;
        finite = finite && std::isfinite(p[j]);
    }
    return finite;
}

}  // namespace

void bind_pressure(py::module_& m) {
    m.def(
        "ruby_pressure",
        [](const py::object& ruby_nm, const py::object& neon_nm, const std::string& scale,
           const std::optional<double>& lambda0_nm,
           const std::optional<double>& temperature_k) -> py::object {
            RubySettings settings;
            settings.scale = ruby_scale_of(scale);
            if (lambda0_nm) {
                if (!(*lambda0_nm > 0) || !std::isfinite(*lambda0_nm))
                    refuse("λ0 debe ser una longitud de onda positiva (nm).");
                settings.lambda0 = lambda0_nm;
            }
            if (temperature_k) {
                if (!temperature_shift_nm(*temperature_k))
                    refuse("La temperatura debe estar entre 0 y 900 K.");
                settings.kelvin = temperature_k;
            }
            for (const py::handle v : {py::handle(ruby_nm), py::handle(neon_nm)})
                if (py::isinstance<py::str>(v) || py::isinstance<py::bytes>(v))
                    throw py::type_error("a wavelength is a number (nm), not a text");
            using Doubles = py::array_t<double, py::array::forcecast | py::array::c_style>;
            const auto rubies = Doubles::ensure(ruby_nm);
            if (!rubies) throw py::type_error("ruby_nm must be a number or an array of numbers");
            Doubles neons;
            if (!neon_nm.is_none()) {
                neons = Doubles::ensure(neon_nm);
                if (!neons) throw py::type_error("neon_nm must be a number or an array of numbers");
            }
            if (rubies.ndim() == 0 && (neon_nm.is_none() || neons.ndim() == 0)) {
                const std::optional<double> neon =
                    neon_nm.is_none() ? std::nullopt : std::optional<double>(*neons.data());
                return py::float_(pressure_gpa(settings, *rubies.data(), neon, 0, false));
            }
            // An array against one zero (no neon line, or one for all): the scale's array form,
            // as fast as numpy's own arithmetic. Where it gives no finite pressure somewhere,
            // the element-by-element loop below says which element and why.
            if (neon_nm.is_none() || neons.ndim() == 0) {
                const bool neon = !neon_nm.is_none();
                const RubyZero zero = ruby_zero(settings, neon, neon ? *neons.data() : 0);
                Doubles out(
                    std::vector<py::ssize_t>(rubies.shape(), rubies.shape() + rubies.ndim()));
                double* op = out.mutable_data();
                const auto count = static_cast<std::size_t>(rubies.size());
                ruby_pressures_kbar(settings.scale, neon, zero, rubies.data(), count, op);
                if (to_gpa(op, count) && (!neon || std::isfinite(*neons.data())))
                    return py::object(std::move(out));
            }
            // An array: numpy's broadcasting of the ruby and the neon lines.
            py::object lines = rubies;
            py::object refs = neon_nm.is_none() ? py::object(rubies) : py::object(neons);
            const py::tuple both =
                py::module_::import("numpy").attr("broadcast_arrays")(lines, refs);
            const auto r = Doubles::ensure(both[0]);
            const auto n = Doubles::ensure(both[1]);
            Doubles out(std::vector<py::ssize_t>(r.shape(), r.shape() + r.ndim()));
            const double* rp = r.data();
            const double* np = n.data();
            double* op = out.mutable_data();
            for (py::ssize_t i = 0; i < r.size(); ++i) {
                const std::optional<double> neon =
                    neon_nm.is_none() ? std::nullopt : std::optional<double>(np[i]);
                op[i] = pressure_gpa(settings, rp[i], neon, static_cast<std::size_t>(i), true);
            }
            return py::object(std::move(out));
        },
        py::arg("ruby_nm"), py::kw_only(), py::arg("neon_nm") = py::none(),
        py::arg("scale") = "laboratory", py::arg("lambda0_nm") = py::none(),
        py::arg("temperature_k") = py::none(),
        "The pressure (GPa, float64) of the ruby R1 line at ruby_nm (a number, or an array "
        "of them: an array of pressures of the same shape), as the window \"Cálculo de la "
        "presión\" computes it (the window shows kbar, 10 kbar = 1 GPa, rounded to its 32-bit "
        "box; here nothing is rounded): with neon_nm (a number or an array that broadcasts "
        "with ruby_nm), against the neon line (\"Con referencia de neon\"), else from a "
        "separate spectrometer's reading (\"Con HR200/Ocean\"). scale: \"laboratory\" (the "
        "laboratory's formulas), \"mao1986\", \"dewaele2008\" or \"ruby2020\" (menu "
        "\"Escala\"); lambda0_nm: the R1 line of the same ruby at ambient pressure (box \"λ0 "
        "(nm)\"); temperature_k: in (0, 900] K, moves the zero by R1's temperature shift (box "
        "\"Temperatura (K)\"). ArgumentError (a ValueError) where the window refuses or shows "
        "no pressure; for an array, naming the element.");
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
