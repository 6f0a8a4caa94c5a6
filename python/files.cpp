// Spectrum and register files: lumo.Spectrum, read_spectrum, read_spectra, write_spectrum,
// read_register and write_register, through the functions Cargar, Salvar and the register
// commands of the main window call.
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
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

// The information texts a script gives by name.
void set_texts(Spectrum& s, const py::object& texts) {
    if (texts.is_none()) return;
    if (!py::isinstance<py::dict>(texts))
        throw py::type_error("texts must be a dict of information texts by name");
    s.texts.assign(kInfoTexts, std::string());
    for (const auto& item : py::reinterpret_borrow<py::dict>(texts)) {
        if (!py::isinstance<py::str>(item.first) || !py::isinstance<py::str>(item.second))
            throw py::type_error("each information text is a str named by a str");
        const int k = slot_of(py::cast<std::string>(item.first));
        s.texts[static_cast<std::size_t>(k)] = py::cast<std::string>(item.second);
    }
}

// The intensities a script gives: N from 1 to 5000, each a number, rounded to a 32-bit float
// as Espectro holds it (RunError 6 beyond one).
std::vector<float> intensities_of(const py::array_t<double, py::array::forcecast>& intensity) {
    const std::vector<double> values = doubles_of(intensity, "intensity");
    if (values.empty() || values.size() > static_cast<std::size_t>(kMaxPuntos))
        refuse("El número de puntos debe ser un número entero entre 1 y 5000");
    std::vector<float> out;
    out.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) check_point_value(values[i], i + 1);
        out.push_back(to_float(values[i]));
    }
    return out;
}

// The spectrum a script builds over start_nm..end_nm, the end one step beyond the last point.
Spectrum make_spectrum(const py::array_t<double, py::array::forcecast>& intensity, double start_nm,
                       double end_nm, const py::object& texts) {
    Spectrum s;
    s.start_nm = finite_arg(start_nm, "start_nm");
    s.end_nm = finite_arg(end_nm, "end_nm");
    s.intensity = intensities_of(intensity);
    set_texts(s, texts);
    return s;
}

// The spectrum of the wavelengths where its points were measured: a uniform grid (each point
// within 1e-6 of a step of start + (i - 1) step), so that the range the files keep gives them
// back: start_nm = the first, end_nm = one step beyond the last.
Spectrum spectrum_from_arrays(const py::array_t<double, py::array::forcecast>& wavelength,
                              const py::array_t<double, py::array::forcecast>& intensity,
                              const py::object& texts) {
    const std::vector<double> wl = doubles_of(wavelength, "wavelength");
    Spectrum s;
    s.intensity = intensities_of(intensity);
    if (wl.size() != s.intensity.size())
        throw py::value_error("wavelength and intensity must have the same length (" +
                              std::to_string(wl.size()) + " and " +
                              std::to_string(s.intensity.size()) + ")");
    if (wl.size() < 2)
        throw py::value_error("a spectrum from arrays needs two points or more to know its step");
    for (double w : wl) finite_arg(w, "every wavelength");
    const double n = static_cast<double>(wl.size());
    const double step = (wl.back() - wl.front()) / (n - 1);
    if (step == 0) throw py::value_error("the wavelengths must not all be the same");
    for (std::size_t i = 0; i < wl.size(); ++i) {
        const double grid = wl.front() + static_cast<double>(i) * step;
        if (std::fabs(wl[i] - grid) > 1e-6 * std::fabs(step))
            throw py::value_error(
                "the wavelengths are not a uniform grid: point " + std::to_string(i + 1) +
                " lies at " + py_number(wl[i]) + " nm, " + py_number(wl[i] - grid) +
                " nm from start + (i - 1) step (step " + py_number(step) +
                " nm); a Lumo spectrum has one step between all its points (interpolate first, "
                "e.g. with numpy.interp)");
    }
    s.start_nm = wl.front();
    s.end_nm = wl.front() + n * step;
    set_texts(s, texts);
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

// Reads every path on up to `threads` threads (the calling one among them); results in the
// order of the paths. Where the system grants fewer threads, those it grants read them all.
// The first path (in that order) that fails raises its FileError once all are done.
std::vector<Spectrum> read_many(const std::vector<std::string>& paths, std::size_t threads) {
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
    const std::size_t count = std::min(threads, n);
    std::vector<std::thread> pool;
    pool.reserve(count);  // so that adding a started thread never allocates
    for (std::size_t t = 1; t < count; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had (a process limit): those started do the rest
        }
    }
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
    // A script may have written into the intensities since they were checked.
    for (std::size_t i = 0; i < s.intensity.size(); ++i)
        if (!std::isfinite(s.intensity[i])) check_point_value(s.intensity[i], i + 1);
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

namespace {

std::string fmt(const char* format, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// The intensity against the wavelength as a small inline SVG picture, for a notebook.
std::string spectrum_svg(Spectrum& s) {
    const std::vector<double>& wl = wavelengths(s);
    const double w = 400, h = 180, left = 50, top = 10;
    double lo = *std::min_element(s.intensity.begin(), s.intensity.end());
    double hi = *std::max_element(s.intensity.begin(), s.intensity.end());
    if (!(hi > lo)) {
        lo -= 1;
        hi += 1;
    }
    const double x0 = wl.front(), x1 = wl.size() > 1 ? wl.back() : wl.front() + 1;
    std::string points;
    for (std::size_t i = 0; i < wl.size(); ++i) {
        const double x = left + (wl.size() > 1 ? (wl[i] - x0) / (x1 - x0) : 0.5) * w;
        const double y = top + (hi - s.intensity[i]) / (hi - lo) * h;
        points += fmt("%.1f", x) + "," + fmt("%.1f", y) + " ";
    }
    const std::string axis = "font-family=\"sans-serif\" font-size=\"11\"";
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fmt("%.0f", w + 70) +
                      "\" height=\"" + fmt("%.0f", h + 45) + "\">";
    svg += "<rect x=\"" + fmt("%.0f", left) + "\" y=\"" + fmt("%.0f", top) + "\" width=\"" +
           fmt("%.0f", w) + "\" height=\"" + fmt("%.0f", h) + "\" fill=\"none\" stroke=\"#888\"/>";
    svg +=
        "<polyline fill=\"none\" stroke=\"#1f4e9c\" stroke-width=\"1\" points=\"" + points + "\"/>";
    const double below = top + h + 14;
    svg += "<text x=\"" + fmt("%.0f", left) + "\" y=\"" + fmt("%.0f", below) + "\" " + axis + ">" +
           fmt("%.6g", x0) + "</text>";
    svg += "<text x=\"" + fmt("%.0f", left + w) + "\" y=\"" + fmt("%.0f", below) + "\" " + axis +
           " text-anchor=\"end\">" + fmt("%.6g", x1) + "</text>";
    svg += "<text x=\"" + fmt("%.0f", left + w / 2) + "\" y=\"" + fmt("%.0f", below + 14) + "\" " +
           axis + " text-anchor=\"middle\">λ (nm)</text>";
    svg += "<text x=\"" + fmt("%.0f", left - 4) + "\" y=\"" + fmt("%.0f", top + 10) + "\" " + axis +
           " text-anchor=\"end\">" + fmt("%.4g", hi) + "</text>";
    svg += "<text x=\"" + fmt("%.0f", left - 4) + "\" y=\"" + fmt("%.0f", top + h) + "\" " + axis +
           " text-anchor=\"end\">" + fmt("%.4g", lo) + "</text>";
    return svg + "</svg>";
}

double step_of(const Spectrum& s) {
    return (s.end_nm - s.start_nm) / static_cast<double>(s.intensity.size());
}

// The texts that hold something, by name, as Python shows a dict.
std::string texts_repr(const Spectrum& s) {
    py::dict d;
    for (std::size_t k = 0; k < s.texts.size(); ++k)
        if (!s.texts[k].empty()) d[kTextNames[k]] = s.texts[k];
    return py::repr(d).cast<std::string>();
}

std::string spectrum_repr(Spectrum& s) {
    return "Spectrum(N=" + std::to_string(s.intensity.size()) +
           ", start_nm=" + py_number(s.start_nm) + ", end_nm=" + py_number(s.end_nm) +
           ", step_nm=" + py_number(step_of(s)) + ", last point at " +
           py_number(wavelengths(s).back()) + " nm, texts=" + texts_repr(s) + ")";
}

std::string spectrum_html(Spectrum& s) {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"N", std::to_string(s.intensity.size())},
        {"start_nm … end_nm", py_number(s.start_nm) + " … " + py_number(s.end_nm)},
        {"step_nm", py_number(step_of(s))},
        {"last point", py_number(wavelengths(s).back()) + " nm"}};
    for (std::size_t k = 0; k < s.texts.size(); ++k)
        if (!s.texts[k].empty()) rows.emplace_back(kTextNames[k], s.texts[k]);
    return "<div style=\"display:flex;gap:1em;align-items:flex-start\">" +
           html_table("lumo.Spectrum", rows) + spectrum_svg(s) + "</div>";
}

py::tuple spectrum_state(const Spectrum& s) {
    py::object timing = py::none();
    if (s.timing) timing = py::make_tuple(s.timing->duracion, s.timing->intervalo);
    const std::string bytes(reinterpret_cast<const char*>(s.intensity.data()),
                            s.intensity.size() * sizeof(float));
    return py::make_tuple(s.start_nm, s.end_nm, py::bytes(bytes), py::cast(s.texts), timing);
}

std::shared_ptr<Spectrum> spectrum_from_state(const py::tuple& t) {
    if (t.size() != 5) throw py::value_error("not the state of a lumo.Spectrum");
    auto s = std::make_shared<Spectrum>();
    s->start_nm = t[0].cast<double>();
    s->end_nm = t[1].cast<double>();
    const std::string bytes = t[2].cast<std::string>();
    s->intensity.resize(bytes.size() / sizeof(float));
    std::memcpy(s->intensity.data(), bytes.data(), s->intensity.size() * sizeof(float));
    s->texts = t[3].cast<std::vector<std::string>>();
    if (!t[4].is_none()) {
        const auto timing = t[4].cast<py::tuple>();
        s->timing = ScanTiming{timing[0].cast<double>(), timing[1].cast<std::int32_t>()};
    }
    return s;
}

}  // namespace

void bind_files(py::module_& m) {
    py::class_<Spectrum, std::shared_ptr<Spectrum>>(
        m, "Spectrum",
        "A spectrum as its .ASC file holds it. intensity: float32 as stored (a writable view, "
        "not a copy; every analysis refuses a NaN or infinite value written into it); "
        "wavelength: nm where each point was measured, start_nm + (i - 1) (end_nm - "
        "start_nm) / N for point i = 1..N (read-only); energy: eV as the energy window "
        "computes them (read-only); texts: the information texts read, by name; duration (s) "
        "and interval (ms): the scan timing of the text scan_time, or None. "
        "Spectrum.from_arrays(wavelength, intensity) builds one from the wavelengths of its "
        "points.")
        .def(py::init(&make_spectrum), py::arg("intensity"), py::arg("start_nm"), py::arg("end_nm"),
             py::arg("texts") = py::none(),
             "A spectrum of N = len(intensity) points (1..5000) over start_nm..end_nm as the "
             "files keep it: the end one step beyond the last point, so that point i lies at "
             "start_nm + (i - 1) (end_nm - start_nm) / N. For an array of wavelengths use "
             "Spectrum.from_arrays. texts: the information texts by name.")
        .def_static("from_arrays", &spectrum_from_arrays, py::arg("wavelength"),
                    py::arg("intensity"), py::arg("texts") = py::none(),
                    "The spectrum whose point i was measured at wavelength[i] (nm): the "
                    "wavelengths must be a uniform grid, ascending or descending, each within "
                    "1e-6 of a step of wavelength[0] + i step (ValueError naming the first point "
                    "off the grid); start_nm is wavelength[0] and end_nm one step beyond the "
                    "last, as the files keep the range.")
        .def_readonly("start_nm", &Spectrum::start_nm)
        .def_readonly("end_nm", &Spectrum::end_nm)
        .def_property_readonly("step_nm", &step_of,
                               "The step between points, (end_nm - start_nm) / N (nm).")
        .def("__len__", [](const Spectrum& s) { return s.intensity.size(); })
        .def_property_readonly(
            "intensity",
            [](py::object self) { return float_array(self.cast<Spectrum&>().intensity, self); })
        .def_property_readonly("wavelength",
                               [](py::object self) {
                                   return readonly_view(wavelengths(self.cast<Spectrum&>()), self);
                               })
        .def_property_readonly(
            "energy",
            [](py::object self) { return readonly_view(energies(self.cast<Spectrum&>()), self); })
        .def_property_readonly("texts", &texts_of)
        .def_property_readonly("duration",
                               [](const Spectrum& s) -> py::object {
                                   if (!s.timing) return py::none();
                                   return py::float_(s.timing->duracion);
                               })
        .def_property_readonly("interval",
                               [](const Spectrum& s) -> py::object {
                                   if (!s.timing) return py::none();
                                   return py::int_(s.timing->intervalo);
                               })
        .def("__repr__", &spectrum_repr)
        .def("_repr_html_", &spectrum_html)
        .def(py::pickle(&spectrum_state, &spectrum_from_state));

    m.def(
        "read_spectrum",
        [](const py::object& path) {
            const std::string p = path_arg(path);
            py::gil_scoped_release unlocked;
            return std::make_shared<Spectrum>(read_one(p));
        },
        py::arg("path"),
        "Reads a spectrum file (path: str or os.PathLike), as \"Fichero\" > \"Cargar\". "
        "FileError with the window's message and the line where reading stopped; "
        "MissingFileError (a FileNotFoundError) when there is no such file.");
    m.def(
        "read_spectra",
        [](const py::iterable& paths, std::optional<int> threads) {
            if (py::isinstance<py::str>(paths) || py::isinstance<py::bytes>(paths))
                throw py::type_error(
                    "read_spectra takes a list of paths; for one file use read_spectrum");
            if (threads && *threads < 1)
                throw py::value_error("threads must be 1 or more, not " + std::to_string(*threads));
            std::vector<std::string> files;
            for (const py::handle p : paths) files.push_back(path_arg(p));
            const auto t = static_cast<std::size_t>(threads.value_or(default_threads()));
            std::vector<Spectrum> read;
            {
                py::gil_scoped_release unlocked;
                read = read_many(files, t);
            }
            py::list out;
            for (Spectrum& s : read) out.append(std::make_shared<Spectrum>(std::move(s)));
            return out;
        },
        py::arg("paths"), py::arg("threads") = py::none(),
        "Reads many spectrum files (any iterable of paths) on up to `threads` threads "
        "(default: the processor's, at most 16), as read_spectrum each; the list follows the "
        "order of the paths. Where the system grants fewer threads, the ones it grants read "
        "them all. The first path that fails raises its FileError.");
    m.def(
        "write_spectrum",
        [](const py::object& path, const Spectrum& s) {
            const std::string p = path_arg(path);
            Workspace& ws = scratch_workspace();
            spectrum_onto(ws, s);
            const std::string bytes = spectrum_file_bytes(ws);
            py::gil_scoped_release unlocked;
            write_bytes(p, bytes);
        },
        py::arg("path"), py::arg("spectrum"),
        "Writes the spectrum file, as \"Fichero\" > \"Salvar\": N, the range, the intensities "
        "and the fourteen information texts (those not given empty). The file it replaces "
        "stays whole until the new one is complete.");
    m.def(
        "read_register",
        [](const py::object& path) {
            const std::string p = path_arg(path);
            py::gil_scoped_release unlocked;
            return std::make_shared<Spectrum>(read_one(p));
        },
        py::arg("path"),
        "Reads a register file (N, the range, the values; no texts), as \"Cargar\" reads it.");
    m.def(
        "write_register",
        [](const py::object& path, const Spectrum& s) {
            const std::string p = path_arg(path);
            Workspace& ws = scratch_workspace();
            spectrum_onto(ws, s);
            copy_into_register(ws, 'X');
            const std::string bytes = register_file_bytes(ws, 'X');
            py::gil_scoped_release unlocked;
            write_bytes(p, bytes);
        },
        py::arg("path"), py::arg("spectrum"),
        "Writes a register file, as \"Registros\" > \"Copiar en...\" then \"Salvar...\": the "
        "register keeps the end of the range as a 32-bit float; no information texts.");
}

}  // namespace lumo::python
