// Spectrum and register files: lumo.Spectrum, read_spectrum, read_spectra, write_spectrum,
// read_register and write_register, through the functions Cargar, Salvar and the register
// commands of the main window call.
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "binding.h"
#include "energy/energy_scale.h"
#include "files/file_io.h"
#include "files/number_text.h"
#include "operations/registers.h"

namespace lumo::python {

namespace {

// The names of the information texts, slots 0..13, as the dialog "Información" labels them.
constexpr std::array<const char*, kInfoTexts> kTextNames = {
    "sample",        "monochromator", "slits",     "speed",    "detector",    "amplifier", "scale",
    "time_constant", "scan_range",    "scan_time", "pressure", "temperature", "date",      "notes"};

int slot_of(const std::string& name) {
    for (int k = 0; k < kInfoTexts; ++k)
        if (name == kTextNames[static_cast<std::size_t>(k)]) return k;
    throw py::key_error("no information text named '" + name + "'");
}

// Cargar's reading: the whole file, checked before anything is kept.
Spectrum read_one(const std::string& path) {
    SpectrumFileRead read;
    try {
        read = parse_spectrum_file(read_file(path));
    } catch (const RunError& e) {
        throw FileFailure{e, path, 0};
    }
    if (read.error) throw FileFailure{*read.error, path, read.error_line};
    return spectrum_of(std::move(read));
}

void write_bytes(const std::string& path, const std::string& bytes) {
    try {
        write_file_replacing(path, bytes);
    } catch (const RunError& e) {
        throw FileFailure{e, path, 0};
    }
}

// The spectrum a script builds: N from 1 to 5000, each value rounded to a 32-bit float as
// Espectro holds it (RunError 6 beyond one).
Spectrum make_spectrum(const py::array_t<double, py::array::forcecast>& intensity, double start_nm,
                       double end_nm, const py::object& texts) {
    const std::vector<double> values = doubles_of(intensity, "intensity");
    if (values.empty() || values.size() > static_cast<std::size_t>(kMaxPuntos))
        refuse("El número de puntos debe ser un número entero entre 1 y 5000");
    Spectrum s;
    s.start_nm = start_nm;
    s.end_nm = end_nm;
    s.intensity.reserve(values.size());
    for (double v : values) s.intensity.push_back(to_float(v));
    if (!texts.is_none()) {
        s.texts.assign(kInfoTexts, std::string());
        for (const auto& item : py::cast<py::dict>(texts)) {
            const int k = slot_of(py::cast<std::string>(item.first));
            s.texts[static_cast<std::size_t>(k)] = py::cast<std::string>(item.second);
        }
    }
    return s;
}

py::dict texts_of(const Spectrum& s) {
    py::dict d;
    for (std::size_t k = 0; k < s.texts.size(); ++k) d[kTextNames[k]] = s.texts[k];
    return d;
}

const std::vector<double>& wavelengths(Spectrum& s) {
    if (s.wavelength_cache.empty()) {
        const double n = static_cast<double>(s.intensity.size());
        const double step = (s.end_nm - s.start_nm) / n;
        s.wavelength_cache.reserve(s.intensity.size());
        for (std::size_t i = 1; i <= s.intensity.size(); ++i)
            s.wavelength_cache.push_back(s.start_nm + static_cast<double>(i - 1) * step);
    }
    return s.wavelength_cache;
}

const std::vector<double>& energies(Spectrum& s) {
    if (s.energy_cache.empty()) {
        const std::vector<float> e =
            point_energies(s.start_nm, s.end_nm, static_cast<double>(s.intensity.size()));
        s.energy_cache.assign(e.begin(), e.end());
    }
    return s.energy_cache;
}

// Reads every path on `threads` threads; results in the order of the paths. The first path
// (in that order) that fails raises its FileError once all are done.
std::vector<Spectrum> read_many(const std::vector<std::string>& paths, int threads) {
    const std::size_t n = paths.size();
    std::vector<Spectrum> out(n);
    std::vector<std::exception_ptr> errors(n);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < n; k = next++) {
            try {
                out[k] = read_one(paths[k]);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        }
    };
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(threads), n);
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < count; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    return out;
}

int default_threads() {
    const unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw, 1u, 16u));
}

}  // namespace

Spectrum spectrum_of(SpectrumFileRead read) {
    Spectrum s;
    s.timing = loaded_timing(read);
    s.start_nm = read.lon1.value_or(0);
    s.end_nm = read.lon2.value_or(0);
    s.intensity = std::move(read.points);
    s.texts = std::move(read.texts);
    return s;
}

void spectrum_onto(Workspace& ws, const Spectrum& s) {
    if (s.intensity.size() > static_cast<std::size_t>(kMaxPuntos)) throw RunError(9);
    ws.zoom_in_force = false;
    ws.Num_Puntos = static_cast<double>(s.intensity.size());
    ws.Lon1 = s.start_nm;
    ws.Lon2 = s.end_nm;
    if (!s.intensity.empty()) std::copy(s.intensity.begin(), s.intensity.end(), &ws.Espectro(1));
    // Only the texts that differ are copied: a small analysis called many times pays for none.
    static const std::string kEmpty;
    for (int k = 0; k < kInfoTexts; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        const std::string& text = slot < s.texts.size() ? s.texts[slot] : kEmpty;
        if (ws.Datos_Info(k) != text) ws.Datos_Info(k) = text;
    }
}

Workspace& scratch_workspace() {
    thread_local std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    return *ws;
}

py::array_t<float> float_array(const std::vector<float>& values, py::handle owner) {
    if (!owner) return py::array_t<float>(static_cast<py::ssize_t>(values.size()), values.data());
    return py::array_t<float>(static_cast<py::ssize_t>(values.size()), values.data(), owner);
}

py::array_t<double> double_array(const std::vector<double>& values, py::handle owner) {
    if (!owner) return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data(), owner);
}

std::vector<double> doubles_of(const py::array_t<double, py::array::forcecast>& a,
                               const char* what) {
    if (a.ndim() != 1) throw py::value_error(std::string(what) + " must be one-dimensional");
    const auto v = a.unchecked<1>();
    std::vector<double> out(static_cast<std::size_t>(v.shape(0)));
    for (py::ssize_t i = 0; i < v.shape(0); ++i) out[static_cast<std::size_t>(i)] = v(i);
    return out;
}

void bind_files(py::module_& m) {
    py::class_<Spectrum, std::shared_ptr<Spectrum>>(
        m, "Spectrum",
        "A spectrum as its .ASC file holds it. intensity: float32 as stored (a view, not a "
        "copy); wavelength: nm where each point was measured, start_nm + (i - 1) (end_nm - "
        "start_nm) / N for point i = 1..N; energy: eV as the energy window computes them; "
        "texts: the information texts read, by name; duration (s) and interval (ms): the "
        "scan timing of the text scan_time, or None.")
        .def(py::init(&make_spectrum), py::arg("intensity"), py::arg("start_nm"), py::arg("end_nm"),
             py::arg("texts") = py::none(),
             "A spectrum of N = len(intensity) points (1..5000) over start_nm..end_nm (the end "
             "one step beyond the last point), with the information texts given by name.")
        .def_readonly("start_nm", &Spectrum::start_nm)
        .def_readonly("end_nm", &Spectrum::end_nm)
        .def("__len__", [](const Spectrum& s) { return s.intensity.size(); })
        .def_property_readonly(
            "intensity",
            [](py::object self) { return float_array(self.cast<Spectrum&>().intensity, self); })
        .def_property_readonly(
            "wavelength",
            [](py::object self) { return double_array(wavelengths(self.cast<Spectrum&>()), self); })
        .def_property_readonly(
            "energy",
            [](py::object self) { return double_array(energies(self.cast<Spectrum&>()), self); })
        .def_property_readonly("texts", &texts_of)
        .def_property_readonly("duration",
                               [](const Spectrum& s) -> py::object {
                                   if (!s.timing) return py::none();
                                   return py::float_(s.timing->duracion);
                               })
        .def_property_readonly("interval", [](const Spectrum& s) -> py::object {
            if (!s.timing) return py::none();
            return py::int_(s.timing->intervalo);
        });

    m.def(
        "read_spectrum",
        [](const std::string& path) {
            py::gil_scoped_release unlocked;
            return std::make_shared<Spectrum>(read_one(path));
        },
        py::arg("path"),
        "Reads a spectrum file, as \"Fichero\" > \"Cargar\". FileError with the window's "
        "message and the line where reading stopped.");
    m.def(
        "read_spectra",
        [](const std::vector<std::string>& paths, std::optional<int> threads) {
            const int t = std::max(1, threads.value_or(default_threads()));
            std::vector<Spectrum> read;
            {
                py::gil_scoped_release unlocked;
                read = read_many(paths, t);
            }
            py::list out;
            for (Spectrum& s : read) out.append(std::make_shared<Spectrum>(std::move(s)));
            return out;
        },
        py::arg("paths"), py::arg("threads") = py::none(),
        "Reads many spectrum files on several threads, as read_spectrum each; the list "
        "follows the order of the paths. The first path that fails raises its FileError.");
    m.def(
        "write_spectrum",
        [](const std::string& path, const Spectrum& s) {
            Workspace& ws = scratch_workspace();
            spectrum_onto(ws, s);
            const std::string bytes = spectrum_file_bytes(ws);
            py::gil_scoped_release unlocked;
            write_bytes(path, bytes);
        },
        py::arg("path"), py::arg("spectrum"),
        "Writes the spectrum file, as \"Fichero\" > \"Salvar\": N, the range, the intensities "
        "and the fourteen information texts (those not given empty). The file it replaces "
        "stays whole until the new one is complete.");
    m.def(
        "read_register",
        [](const std::string& path) {
            py::gil_scoped_release unlocked;
            return std::make_shared<Spectrum>(read_one(path));
        },
        py::arg("path"),
        "Reads a register file (N, the range, the values; no texts), as \"Cargar\" reads it.");
    m.def(
        "write_register",
        [](const std::string& path, const Spectrum& s) {
            Workspace& ws = scratch_workspace();
            spectrum_onto(ws, s);
            copy_into_register(ws, 'X');
            const std::string bytes = register_file_bytes(ws, 'X');
            py::gil_scoped_release unlocked;
            write_bytes(path, bytes);
        },
        py::arg("path"), py::arg("spectrum"),
        "Writes a register file, as \"Registros\" > \"Copiar en...\" then \"Salvar...\": the "
        "register keeps the end of the range as a 32-bit float; no information texts.");
}

}  // namespace lumo::python
