// The peak shapes of the hand fit and of the refinement, for both windows that carry them.
//
// With E0 the peak's energy, A its height and w its half width (eV):
//   Lorentzian (Tipo_Pico 1)  A w^2 / ((E - E0)^2 + w^2), written A / (1 + ((E - E0) / w)^2);
//                             A/2 at E0 +- w.
//   Gaussian (Tipo_Pico 2)    A exp(-(E - E0)^2 / (d w^2)), d the window's divisor: 1 in the
//                             energy window (A/e at E0 +- w, A/2 at E0 +- w sqrt(ln 2)), 2 in
//                             the absorption window (A/2 at E0 +- w sqrt(2 ln 2)).
// Neither Gaussian carries a ln 2 factor.
//   Pseudo-Voigt (Tipo_Pico 3) A (η L + (1 - η) G), the usual shape of ruby and Raman lines:
//                             the Lorentzian L = 1 / (1 + r²) and the Gaussian
//                             G = exp(-ln 2 r²), r = (E - E0) / w, share the one half width
//                             w (A/2 at E0 +- w whatever η), the same in both windows; the
//                             mixing η lies in [0, 1] (0 a pure Gaussian, 1 a Lorentzian).
#pragma once

#include <cmath>
#include <numbers>

namespace lumo {

inline constexpr double kLorentziana = 1;
inline constexpr double kGaussiana = 2;
inline constexpr double kPseudoVoigt = 3;
// The mixing a hand-marked pseudo-Voigt peak starts from, before the refinement finds its own.
inline constexpr double kEtaInicial = 0.5;

// Whether Tipo_Pico names a shape; any other value (empty before the first choice) computes
// nothing.
inline bool known_shape(double tipo_pico) {
    return tipo_pico == kLorentziana || tipo_pico == kGaussiana || tipo_pico == kPseudoVoigt;
}

// One pseudo-Voigt's value at energy e, for a width w that is not 0. T is a double, or a Jet
// of the refinement's automatic derivatives.
template <class T>
T pseudo_voigt_term(double e, const T& e0, const T& a, const T& w, const T& eta) {
    using std::exp;
    const T r = (e - e0) / w;
    const T r2 = r * r;
    const T lorentz = 1.0 / (1.0 + r2);
    const T q = std::numbers::ln2 * r2;
    // Beyond this the Gaussian part is 0 in a double, and so are its derivatives.
    const T gauss = q > 745.2 ? T(0.0) : exp(-q);
    return a * (eta * lorentz + (1.0 - eta) * gauss);
}

// One peak's value at energy e, for a width w that is not 0. T is a double, or a Jet of the
// refinement's automatic derivatives.
template <class T>
T peak_term(bool lorentzian, double gauss_divisor, double e, const T& e0, const T& a, const T& w) {
    using std::exp;
    const T r = (e - e0) / w;
    if (lorentzian) return a / (1.0 + r * r);
    const T q = (r * r) / gauss_divisor;
    // Beyond this exp(-q) is 0 in a double, and so is every derivative of the term: the
    // exponential, the costly part, is skipped without changing a digit.
    if (q > 745.2) return T(0.0);
    return a * exp(-q);
}

// One peak's value at energy e, for a known shape (`eta`: the pseudo-Voigt's mixing). A width
// of 0 gives the zero-width limit: A where e equals E0 exactly, 0 elsewhere. RunError 6 when
// the value is not a finite number.
double peak_value(double tipo_pico, double gauss_divisor, double e, double e0, double a, double w,
                  double eta = kEtaInicial);

}  // namespace lumo
