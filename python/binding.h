// The Python module lumo: what its binding files share, and the conventions every binding
// file keeps.
//
// Each subject of the program has one binding file here, as src/ has one folder: files.cpp
// (spectrum and register files), operations.cpp (derivative, smoothing, normalising),
// sample.cpp (thickness), energy.cpp (energies, peak sums, refinement), acquisition.cpp (the
// simulated scan), absorption.cpp, pressure.cpp. A binding file only converts between Python
// and the core and calls the functions the window's handlers call; the program's logic stays
// in the core. A new file adds its bind_<subject> below and one line in module.cpp.
//
// Conventions (numpy, scipy and lmfit users expect them; python/tests checks them):
// - Units in every name or docstring (nm, eV, µm, GPa, cm⁻¹); float64 numbers in and out,
//   except intensities, which are float32 as the files and Espectro hold them. The window's
//   own units (kbar) stay in the window: the module converts at its edge.
// - Arrays: a fresh result (derivative(), peak_sum()) is the caller's own, writable. An array
//   that is a view of an object's storage is read-only (readonly_view), so that `x -= x0` on
//   it cannot change the object or what it caches; Spectrum.intensity alone is writable, and
//   every analysis checks it again (spectrum_onto: a NaN or infinite value written into it is
//   refused with its point number).
// - Every number that places or scales something (a range, a mark, a thickness) is checked
//   finite (finite_arg) before it reaches the core.
// - Paths: any os.PathLike, str or bytes (path_arg); the error names the path as given.
// - Results are objects with named fields (value and sigma side by side), each with
//   __repr__, _repr_html_ (html_table) and pickling (py::pickle over a tuple of its fields),
//   so they travel to a ProcessPoolExecutor and show in a notebook.
// - Errors (errors.cpp), all lumo.RunError with .number and .message (the window's number and
//   text): a file that cannot be read or written throws FileFailure -> lumo.FileError, also
//   an OSError with errno, strerror and filename (lumo.MissingFileError, also a
//   FileNotFoundError, for a missing file or folder); a value the window refuses (refuse())
//   or a run-time error of the calculation on the values given -> lumo.ArgumentError, also a
//   ValueError; a fit that does not converge (not_converged()) -> lumo.ConvergenceError,
//   also a RuntimeError. A wrong type is pybind11's TypeError. A check of the module's own,
//   with no text of the window, throws py::value_error in English.
// - Every public name is also declared in python/lumo.pyi (mypy --strict checks the examples
//   against it, and python/tests/test_stub.py compares it with the module).
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/asc_file.h"
#include "files/run_error.h"
#include "operations/asc_workspace.h"
#include "workspace/workspace.h"

namespace lumo {
enum class RubyScale;
}

namespace lumo::python {

namespace py = pybind11;

// The ruby scale a script names: "laboratory", "mao1986", "dewaele2008" or "ruby2020";
// ValueError for any other.
RubyScale ruby_scale_of(const std::string& name);

// A file that could not be read or written: the run-time error, the path, and the line at
// which reading stopped (0 when the file could not be opened, or for a write).
struct FileFailure {
    RunError error;
    std::string path;
    int line = 0;
};

// The number a refusal carries: "invalid procedure call".
inline constexpr int kRefusalNumber = 5;

// A refusal of the window, with its "AVISO" text: lumo.ArgumentError.
[[noreturn]] void refuse(const std::string& text);
// A fit that did not converge, with the window's text: lumo.ConvergenceError.
[[noreturn]] void not_converged(const std::string& text);

// A spectrum as its file holds it: N intensities (32-bit floats) over the range
// start_nm..end_nm (end one step beyond the last point), the information texts read (slots
// 0.. in order, at most 14) and the scan timing that slot 9 gives.
struct Spectrum {
    double start_nm = 0;
    double end_nm = 0;
    std::vector<float> intensity;
    std::vector<std::string> texts;
    std::optional<ScanTiming> timing;
    // Filled on first use, so that reading many files pays only for what a script asks.
    std::vector<double> wavelength_cache;
    std::vector<double> energy_cache;
};

// The spectrum of a file read without an error (parse_spectrum_file).
Spectrum spectrum_of(SpectrumFileRead read);

// A workspace for the calling thread, for the analyses that work on the spectrum on screen:
// each call sets every global the analysis reads (spectrum_onto), so nothing carries over.
Workspace& scratch_workspace();

// Puts the spectrum on the workspace's screen: Num_Puntos, Lon1, Lon2 (no zoom in force),
// Espectro(1..N) and the information texts (slots not read are empty). A NaN or infinite
// intensity (written into Spectrum.intensity by a script) is refused with its point number.
void spectrum_onto(Workspace& ws, const Spectrum& s);

// The refusal of a value that is not a number: "valor no numérico (NaN) en el punto i" (or
// "valor infinito en el punto i"), point i counted from 1; nothing when `v` is finite.
void check_point_value(double v, std::size_t point);

// A float32 numpy array that shares `values` (kept alive by `owner`), or a copy when no
// owner is given.
py::array_t<float> float_array(const std::vector<float>& values, py::handle owner = {});
py::array_t<double> double_array(const std::vector<double>& values, py::handle owner = {});

// A read-only view of an object's storage, kept alive by `owner` (shape: one dimension, or
// rows x columns).
py::array readonly_view(const std::vector<double>& values, py::handle owner);
py::array readonly_view(const std::vector<double>& values, std::size_t rows, std::size_t columns,
                        py::handle owner);
py::array readonly_view(const std::vector<float>& values, py::handle owner);

// The values of a one-dimensional array of numbers, as doubles.
std::vector<double> doubles_of(const py::array_t<double, py::array::forcecast>& a,
                               const char* what);

// `v` when it is a finite number; else a ValueError naming the argument.
double finite_arg(double v, const char* name);

// The bytes of a path argument (os.PathLike, str or bytes), as the file system takes them.
std::string path_arg(const py::handle& path);

// HTML for _repr_html_: a text escaped, and a small table of (name, value) rows under a title.
std::string html_escape(const std::string& text);
std::string html_table(const std::string& title,
                       const std::vector<std::pair<std::string, std::string>>& rows);
// A number as Python's repr shows a float (the shortest text that reads back the same).
std::string py_number(double v);

void bind_errors(py::module_& m);
void bind_files(py::module_& m);
void bind_operations(py::module_& m);
void bind_sample(py::module_& m);
void bind_energy(py::module_& m);
void bind_acquisition(py::module_& m);
void bind_absorption(py::module_& m);
void bind_pressure(py::module_& m);
void bind_calibration(py::module_& m);
void bind_film(py::module_& m);

// Last in module.cpp: lumo.__version__, and the text signatures that let inspect.signature
// and help() read the parameters of every function and method bound before it.
void finish_module(py::module_& m);

}  // namespace lumo::python
