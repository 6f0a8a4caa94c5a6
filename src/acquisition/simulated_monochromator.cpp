#include "acquisition/simulated_monochromator.h"

#include <cmath>

namespace lumo {

double SimulatedMonochromator::sweep_seconds() const {
    if (std::isfinite(ws_.Duracion) && ws_.Duracion > 0) return ws_.Duracion;
    const double scan = ws_.Num_Puntos * (reloj_.interval() + kTickAllowanceMs) / 1000.0;
    return std::isfinite(scan) && scan > 0 ? scan : 0;
}

SweepPoint SimulatedMonochromator::position() const {
    const double lon1 = std::isfinite(ws_.Lon1) ? ws_.Lon1 : 0;
    const double lon2 = std::isfinite(ws_.Lon2) ? ws_.Lon2 : lon1;
    const double duration = sweep_seconds();
    double fraction = 0;
    if (duration > 0) {
        const double elapsed = clock_.seconds() - scan_.sweep_start_s;
        if (std::isfinite(elapsed) && elapsed > 0) fraction = elapsed / duration;
    }
    const double wavelength = lon1 + (lon2 - lon1) * fraction;
    if (!std::isfinite(fraction) || !std::isfinite(wavelength)) return {lon1, 0};
    return {wavelength, fraction};
}

}  // namespace lumo
