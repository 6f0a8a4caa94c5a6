// The extension module lumo: Lumo's files, analyses and simulated measurements for scripts
// and notebooks, with the numbers of the window.
#include "binding.h"

PYBIND11_MODULE(lumo, m) {
    m.doc() =
        "Lumo from Python: spectrum and register files, the analyses of the window and the "
        "simulated scan, on numpy arrays. Each function names the menu item of the window "
        "that does the same thing and gives the same numbers.";
    namespace lp = lumo::python;
    lp::bind_errors(m);
    lp::bind_files(m);
    lp::bind_operations(m);
    lp::bind_sample(m);
    lp::bind_energy(m);
    lp::bind_acquisition(m);
    lp::bind_absorption(m);
    lp::bind_pressure(m);
    lp::bind_film(m);
    lp::bind_calibration(m);
    // Last: the version and the signatures of everything bound above.
    lp::finish_module(m);
}
