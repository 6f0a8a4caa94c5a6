// The background that the least-squares refinement can fit together with the peaks, as a
// function of the energy E (eV) of the window's points:
//   Sin fondo          none (0)
//   Fondo constante    c
//   Fondo lineal       a + b E
//   Fondo exponencial  b exp(-c E), the form of the decaying backgrounds of the certified
//                      reference fits of peaks
// Its parameters come in this order, in the window's y unit (b of the linear background in
// that unit per eV, c of the exponential one in 1/eV).
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace lumo {

enum class Background { None, Constant, Linear, Exponential };

inline constexpr Background kBackgrounds[] = {Background::None, Background::Constant,
                                              Background::Linear, Background::Exponential};

// How many parameters it has: 0, 1, 2, 2.
std::size_t background_parameters(Background b);

// Its name as the refinement's dialog and result give it: "Sin fondo", "Fondo constante" ...
std::string background_name(Background b);

// Its value at energy e for the parameters p. T is a double, or a Jet of the refinement's
// automatic derivatives.
template <class T>
T background_term(Background b, const T* p, double e) {
    using std::exp;
    switch (b) {
        case Background::Constant:
            return p[0];
        case Background::Linear:
            return p[0] + p[1] * e;
        case Background::Exponential:
            return p[0] * exp(-p[1] * e);
        case Background::None:
            break;
    }
    return T(0.0);
}

inline double background_value(Background b, const std::vector<double>& p, double e) {
    return p.size() < background_parameters(b) ? 0.0 : background_term(b, p.data(), e);
}

// Where the refinement starts the background: from what the data leave above the starting
// peaks (`rest`, one value a point) at the two ends of the energies, the mean of a tenth of
// the points at each end. Constant: the mean of the two; linear: the line through them;
// exponential: the exponential through them when both are positive, else a constant one.
std::vector<double> background_start(Background b, const std::vector<double>& energies,
                                     const std::vector<double>& rest);

}  // namespace lumo
