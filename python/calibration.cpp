// The wavelength calibration on the neon lamp ("Calibración"), the ruby fitted by itself
// ("Ajustar R1 y R2" of the pressure window) with the pressure's σ, and the peak parameter
// files read back, through the functions the windows call.
#include <pybind11/stl.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "binding.h"
#include "calibration/calibration_file.h"
#include "calibration/line_search.h"
#include "calibration/neon_calibration.h"
#include "calibration/scan_range.h"
#include "energy/peak_file.h"
#include "files/file_io.h"
#include "pressure/ruby_fit.h"
#include "pressure/ruby_reading.h"

namespace lumo::python {

namespace {

// Copies the float32 intensities into doubles and asks spectrum_points for the points'
// wavelengths. An empty result becomes a refusal, and refuse never returns, so the dereference
// below only runs when points exist.
SpectrumPoints points_of(const Spectrum& s) {
    const std::vector<double> values(s.intensity.begin(), s.intensity.end());
    const auto p = spectrum_points(s.start_nm, s.end_nm, values);
    if (!p)
        refuse(
            "El espectro no tiene puntos, o uno de ellos está en 0 nm: no tiene longitudes "
            "de onda que calibrar o ajustar.");
    return *p;
}

// The Python-side Calibration. The vectors are exposed as read-only views, and core is kept whole
// so that __call__ and apply_calibration use the very calibration that was fitted.
struct Calibration {
    std::vector<double> coefficients, sigma_coefficients;  // c0 (nm), c1, c2 (1/nm)
    double sigma_nm = 0;
    // One entry per line of the calibration, in the same order in all three vectors, so index i in
    // each refers to the same neon line.
    std::vector<double> read_nm, true_nm, residual_nm;
    std::string formula, date;
    bool curved = false;
    WavelengthCalibration core;
};

// Copies the fitted calibration field by field and builds its formula text. curved comes from the
// NeonCalibration as a whole, so a quadratic result still reports whether the linear residuals
// curve.
Calibration calibration_of(const WavelengthCalibration& c, bool curved) {
    Calibration out;
    out.coefficients = c.c;
    out.sigma_coefficients = c.sigma_c;
    out.sigma_nm = c.sigma_nm;
    for (const CalibrationLine& l : c.lines) {
        out.read_nm.push_back(l.read_nm);
        out.true_nm.push_back(l.true_nm);
        out.residual_nm.push_back(l.residual_nm);
    }
    out.formula = calibration_formula(c);
    out.date = c.fecha;
    out.curved = curved;
    out.core = c;
    return out;
}

// Same fields as FittedLine. line_of fills them by aggregate initialisation, so their declaration
// order must match the order used there.
struct LineResult {
    double nm = 0, sigma_nm = 0, height = 0, fwhm_nm = 0, eta = 0, sigma_eta = 0;
};

LineResult line_of(const FittedLine& l) {
    return {l.nm, l.sigma_nm, l.height, l.fwhm_nm, l.eta, l.sigma_eta};
}

// neon stays empty unless the fit was asked for the neon reference. curve[k] is the fitted value
// at point first + k.
struct RubyResult {
    LineResult r1, r2;
    std::optional<LineResult> neon;
    int first = 0;  // the first point of the fit's window (from 0)
    std::vector<double> curve;
};

}  // namespace

void bind_calibration(py::module_& m) {
    py::class_<Calibration>(m, "Calibration",
                            "A wavelength calibration on the neon lamp: true = c0 + c1 read "
                            "(+ c2 read²), nm. coefficients and sigma_coefficients (c0 nm, c1, "
                            "c2 1/nm), sigma_nm the residuals' scatter, the lines used (read_nm, "
                            "true_nm, residual_nm), formula as the window shows it, curved: the "
                            "residuals of the linear one curve (a quadratic one is offered).")
        .def_property_readonly("coefficients",
                               [](py::object self) {
                                   // The view shares the vector's storage and holds self as owner,
                                   // so the array stays valid while any script keeps it. Being
                                   // read-only, it cannot drift out of step with core, which
                                   // __call__ evaluates.
                                   return readonly_view(self.cast<Calibration&>().coefficients,
                                                        self);
                               })
        .def_property_readonly("sigma_coefficients",
                               [](py::object self) {
                                   return readonly_view(
                                       self.cast<Calibration&>().sigma_coefficients, self);
                               })
        .def_readonly("sigma_nm", &Calibration::sigma_nm)
        .def_property_readonly(
            "read_nm",
            [](py::object self) { return readonly_view(self.cast<Calibration&>().read_nm, self); })
        .def_property_readonly(
            "true_nm",
            [](py::object self) { return readonly_view(self.cast<Calibration&>().true_nm, self); })
        .def_property_readonly("residual_nm",
                               [](py::object self) {
                                   return readonly_view(self.cast<Calibration&>().residual_nm,
                                                        self);
                               })
        .def_readonly("formula", &Calibration::formula)
        .def_readonly("date", &Calibration::date)
        .def_readonly("curved", &Calibration::curved)
        .def(
            "__call__", [](const Calibration& c, double read_nm) { return c.core.apply(read_nm); },
            py::arg("read_nm"), "The true wavelength (nm) of a reading.")
        .def("__repr__",
             [](const Calibration& c) { return "<lumo.Calibration " + c.formula + ">"; });
    // points_of may refuse before any work is done. The GIL is released only inside the inner
    // block, around the core fit, which touches no Python objects; it is held again before refuse
    // or calibration_of run.
    m.def(
        "calibrate_neon",
        [](const Spectrum& s, bool quadratic, const std::string& date) {
            const SpectrumPoints p = points_of(s);
            NeonCalibration n;
            {
                py::gil_scoped_release unlocked;
                n = calibrate_neon(p, date);
            }
            // With no linear fit there is nothing to return, and the core's own refusal text is
            // raised. A quadratic fit requested but absent gets its own refusal instead of a
            // silent fallback to the linear one.
            if (!n.linear) refuse(n.refusal);
            if (quadratic) {
                if (!n.quadratic)
                    refuse("Para un término cuadrático hacen falta al menos 5 líneas del neón.");
                return calibration_of(*n.quadratic, n.curved);
            }
            return calibration_of(*n.linear, n.curved);
        },
        py::arg("spectrum"), py::kw_only(), py::arg("quadratic") = false, py::arg("date") = "",
        "The monochromator's calibration from a scan of the neon lamp, as \"Calibración\" > "
        "\"Calibrar con lámpara de neón\": the lines found and fitted (Gaussians, constant "
        "background), matched to the tabulated Ne I air wavelengths, and the linear (or, with "
        "quadratic=True, quadratic) least-squares fit with σ. RunError where the window "
        "refuses.");
    // Works on the calling thread's scratch workspace. spectrum_onto first sets every global the
    // calibration reads, then calibrate_spectrum rewrites Lon1, Lon2 and information slot 1, which
    // are copied into a new Spectrum whose intensities are the input's.
    m.def(
        "apply_calibration",
        [](const Spectrum& s, const Calibration& c) {
            Workspace& ws = scratch_workspace();
            spectrum_onto(ws, s);
            calibrate_spectrum(ws, c.core);
            auto out = std::make_shared<Spectrum>(s);
            out->start_nm = ws.Lon1;
            out->end_nm = ws.Lon2;
            // Both caches were derived from the old range; clearing them makes the next access
            // recompute wavelengths and energies from the calibrated start_nm and end_nm.
            out->wavelength_cache.clear();
            out->energy_cache.clear();
            // A spectrum whose file held only slot 0 has a single text. It is grown to two so that
            // slot 1 can take the text the calibration wrote, and the slots not read stay empty.
            if (out->texts.size() < 2) out->texts.resize(2);
            out->texts[1] = ws.Datos_Info(1);
            return out;
        },
        py::arg("spectrum"), py::arg("calibration"),
        "The spectrum with its range corrected by the calibration, as \"Aplicar al espectro en "
        "pantalla\": start_nm and end_nm become the calibrated wavelengths of the readings, the "
        "points stay.");

    // Read-only fields copied out of the core's FittedLine, so scripts cannot change a fit result
    // in place.
    py::class_<LineResult>(m, "FittedLine",
                           "A line fitted by Lumo: nm and sigma_nm (its centre), height, "
                           "fwhm_nm, and for a pseudo-Voigt eta and sigma_eta.")
        .def_readonly("nm", &LineResult::nm)
        .def_readonly("sigma_nm", &LineResult::sigma_nm)
        .def_readonly("height", &LineResult::height)
        .def_readonly("fwhm_nm", &LineResult::fwhm_nm)
        .def_readonly("eta", &LineResult::eta)
        .def_readonly("sigma_eta", &LineResult::sigma_eta)
        .def("__repr__", [](const LineResult& l) {
            return "<lumo.FittedLine " + py_number(l.nm) + " ± " + py_number(l.sigma_nm) +
                   " nm, fwhm " + py_number(l.fwhm_nm) + " nm, eta " + py_number(l.eta) + ">";
        });
    // r1 and r2 are always filled; neon is None in Python unless the fit had the neon reference.
    py::class_<RubyResult>(m, "RubyFit",
                           "The ruby's R1 and R2 fitted together (pseudo-Voigts, linear "
                           "background) and, against the neon line, the neon line; curve: the "
                           "fit at the points first, first + 1, ...")
        .def_readonly("r1", &RubyResult::r1)
        .def_readonly("r2", &RubyResult::r2)
        .def_readonly("neon", &RubyResult::neon)
        .def_readonly("first", &RubyResult::first)
        .def_property_readonly(
            "curve",
            [](py::object self) { return readonly_view(self.cast<RubyResult&>().curve, self); })
        .def("__repr__", [](const RubyResult& r) {
            return "<lumo.RubyFit R1 " + py_number(r.r1.nm) + " ± " + py_number(r.r1.sigma_nm) +
                   " nm, R2 " + py_number(r.r2.nm) + " nm" +
                   (r.neon ? ", Ne " + py_number(r.neon->nm) + " nm" : std::string()) + ">";
        });
    // Same GIL pattern as calibrate_neon: the points are built and checked with the GIL held, and
    // only fit_ruby runs unlocked. A non-empty refusal text from the core means the window would
    // have refused, and raises ArgumentError.
    m.def(
        "fit_ruby",
        [](const Spectrum& s, bool neon_reference) {
            const SpectrumPoints p = points_of(s);
            RubyFit f;
            {
                py::gil_scoped_release unlocked;
                f = fit_ruby(p, neon_reference);
            }
            if (!f.refusal.empty()) refuse(f.refusal);
            RubyResult out;
            out.r1 = line_of(f.r1);
            out.r2 = line_of(f.r2);
            // Copied only when the core found a neon line, so RubyFit.neon stays None otherwise.
            if (f.neon) out.neon = line_of(*f.neon);
            out.first = f.fit.first;
            out.curve = f.fit.curve;
            return out;
        },
        py::arg("spectrum"), py::kw_only(), py::arg("neon_reference") = false,
        "\"Ajustar R1 y R2\" of the pressure window: the ruby doublet found and fitted, with the "
        "neon line of 703.2413 nm when neon_reference. RunError where the window refuses.");
    // All numbers are checked finite before any core call. neon_nm, lambda0_nm and temperature_k
    // are optional, and each is checked only when given.
    m.def(
        "ruby_pressure_sigma",
        [](double ruby_nm, double sigma_ruby_nm, const std::optional<double>& neon_nm,
           double sigma_neon_nm, const std::string& scale, const std::optional<double>& lambda0_nm,
           const std::optional<double>& temperature_k, double neon_offset_nm) {
            finite_arg(ruby_nm, "ruby_nm");
            finite_arg(sigma_ruby_nm, "sigma_ruby_nm");
            finite_arg(sigma_neon_nm, "sigma_neon_nm");
            finite_arg(neon_offset_nm, "neon_offset_nm");
            if (neon_nm) finite_arg(*neon_nm, "neon_nm");
            // Written as a negated comparison so that NaN, for which every comparison is false, is
            // refused along with zero, negative and infinite values.
            if (lambda0_nm && !(*lambda0_nm > 0 && std::isfinite(*lambda0_nm)))
                refuse("λ0 debe ser una longitud de onda positiva (nm).");
            RubySettings settings;
            settings.scale = ruby_scale_of(scale);
            settings.lambda0 = lambda0_nm;
            // An empty result from temperature_shift_nm is treated as a temperature outside the
            // scale's range, so its validity is tested before it is stored in the settings.
            if (temperature_k) {
                if (!temperature_shift_nm(*temperature_k))
                    refuse("La temperatura debe estar entre 0 y 900 K.");
                settings.kelvin = temperature_k;
            }
            settings.neon_offset = neon_offset_nm;
            // The boolean tells the core whether a neon line is given; without one, 0 is passed in
            // its place. An empty result means the scale has no pressure for this R1 wavelength.
            const auto p = ruby_pressure_sigma(settings, neon_nm.has_value(), ruby_nm,
                                               sigma_ruby_nm, neon_nm.value_or(0), sigma_neon_nm);
            if (!p) refuse("La escala no da ninguna presión para esta longitud de onda del rubí.");
            // The window keeps its kbar; the module speaks GPa (10 kbar = 1 GPa).
            return std::make_tuple(p->kbar / 10, p->sigma / 10);
        },
        py::arg("ruby_nm"), py::arg("sigma_ruby_nm"), py::kw_only(),
        py::arg("neon_nm") = py::none(), py::arg("sigma_neon_nm") = 0.0,
        py::arg("scale") = "laboratory", py::arg("lambda0_nm") = py::none(),
        py::arg("temperature_k") = py::none(), py::arg("neon_offset_nm") = 8.84,
        "The pressure (GPa, float64, not rounded) and its σ (GPa) of a fitted R1 line ± σ (and "
        "neon line ± σ "
        "with neon_nm), as the pressure window shows them after \"Ajustar R1 y R2\": σ from the "
        "lines' σ and the scale's slope. neon_offset_nm: the ambient R1 line below the neon line "
        "(\"Tomar desplazamiento del neón\"; the laboratory's 8.84 nm).");
    // The path is converted once, so the FileFailure names the bytes that were actually opened.
    m.def(
        "read_peak_parameters",
        [](const py::object& path_given) {
            const std::string path = path_arg(path_given);
            PeakFileContents contents;
            // read_peak_parameters passes line by reference so the parser can record where reading
            // stopped. It is still 0 when read_file throws before parsing begins, which is the
            // "could not be opened" case of FileFailure.
            int line = 0;
            try {
                contents = read_peak_file(read_file(path), line);
            } catch (const RunError& e) {
                throw FileFailure{e, path, line};
            }
            py::list peaks;
            for (const Peak& p : contents.peaks) {
                // with_eta is a property of the whole file, so every tuple in the list has the
                // same length: three for Gaussian-type peaks, four with η.
                if (contents.with_eta)
                    peaks.append(py::make_tuple(p.energia, p.altura, p.anchura, p.eta));
                else
                    peaks.append(py::make_tuple(p.energia, p.altura, p.anchura));
            }
            return peaks;
        },
        py::arg("path"),
        "The peaks of a file written by \"Salvar parámetros\": (E0 eV, height, half width eV) "
        "each, or (E0, height, half width, η) for pseudo-Voigt peaks. FileError when it cannot "
        "be read or a line is not three or four numbers.");
}

}  // namespace lumo::python
