// The Python module lumo: what its binding files share.
//
// Each subject of the program has one binding file here, as src/ has one folder: files.cpp
// (spectrum and register files), operations.cpp (derivative, smoothing, normalising),
// sample.cpp (thickness), energy.cpp (energies, peak sums, refinement), acquisition.cpp (the
// simulated scan). A binding file only converts between Python and the core and calls the
// functions the window's handlers call; the program's logic stays in the core.
//
// Errors: a RunError of the core becomes lumo.RunError (.number, .message); a failure to read
// or write a file becomes lumo.FileError (a RunError, with .file and .line besides), whose
// message is the one the window shows; a refusal of the window (the "AVISO" that says why an
// analysis cannot be made) becomes lumo.RunError with the number 5 and the window's text.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>
#include <string>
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

// A refusal of the window, with its "AVISO" text.
[[noreturn]] void refuse(const std::string& text);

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
// Espectro(1..N) and the information texts (slots not read are empty).
void spectrum_onto(Workspace& ws, const Spectrum& s);

// A float32 numpy array that shares `values` (kept alive by `owner`), or a copy when no
// owner is given.
py::array_t<float> float_array(const std::vector<float>& values, py::handle owner = {});
py::array_t<double> double_array(const std::vector<double>& values, py::handle owner = {});

// The values of a one-dimensional array of numbers, as doubles.
std::vector<double> doubles_of(const py::array_t<double, py::array::forcecast>& a,
                               const char* what);

void bind_errors(py::module_& m);
void bind_files(py::module_& m);
void bind_operations(py::module_& m);
void bind_sample(py::module_& m);
void bind_energy(py::module_& m);
void bind_acquisition(py::module_& m);
void bind_absorption(py::module_& m);
void bind_pressure(py::module_& m);
void bind_calibration(py::module_& m);

}  // namespace lumo::python
