#include "energy/peak_model.h"

#include <cmath>

#include "files/run_error.h"

namespace lumo {

double peak_value(double tipo_pico, double gauss_divisor, double e, double e0, double a, double w,
                  double eta) {
    double v;
    if (w == 0) {
        v = e == e0 ? a : 0;
    } else if (tipo_pico == kPseudoVoigt) {
        v = pseudo_voigt_term(e, e0, a, w, eta);
    } else {
        // Far out on a very narrow peak (e - e0) / w is infinite and both shapes give 0.
        v = peak_term(tipo_pico == kLorentziana, gauss_divisor, e, e0, a, w);
    }
    if (!std::isfinite(v)) throw RunError(6);
    return v;
}

}  // namespace lumo
