/*
 * Turns ruby settings and fitted wavelengths into a pressure, its σ and a caption. ruby_zero
 * chooses the zero for each call: the user's λ0, else the neon line less the offset, plus R1's
 * temperature shift. ruby_pressure_sigma, ruby_pressure and scale_caption all build their zero
 * through ruby_zero, so they agree on it.
 */
#include "pressure/ruby_reading.h"

#include <algorithm>
#include <cmath>

#include "files/number_text.h"

namespace lumo {

RubyZero ruby_zero(const RubySettings& s, bool neon_reference, double lambda_neon) {
    RubyZero z;
    // The user's λ0 becomes the reference with no offset. With neither λ0 nor the neon reference,
    // z keeps RubyZero's defaults.
    if (s.lambda0)
        z = RubyZero{*s.lambda0, 0};
    else if (neon_reference)
        z = RubyZero{lambda_neon, s.neon_offset};
    if (s.kelvin)
        if (const auto shift = temperature_shift_nm(*s.kelvin)) z.temperature = *shift;
    return z;
}

std::optional<PressureWithSigma> ruby_pressure_sigma(const RubySettings& s, bool neon_reference,
                                                     double lambda_rubi, double sigma_rubi,
                                                     double lambda_neon, double sigma_neon) {
    const RubyZero zero = ruby_zero(s, neon_reference, lambda_neon);
    const auto p = ruby_pressure_kbar(s.scale, neon_reference, zero, lambda_rubi);
    const auto slope = ruby_pressure_slope(s.scale, neon_reference, zero, lambda_rubi);
    if (!p || !slope) return std::nullopt;
    // This first term is the R1 line's error carried through dP/dλ.
    double variance = (*slope * sigma_rubi) * (*slope * sigma_rubi);
    // The neon line moves the zero only when the zero comes from it.
    if (neon_reference && !s.lambda0 && sigma_neon > 0) {
        // A shift of the neon line by h moves the zero by h as well: numerically, since the
        // ratio scales depend on λ0 in two places.
        const double h = std::max(1e-6, 1e-3 * sigma_neon);
        const auto up =
            ruby_pressure_kbar(s.scale, true, ruby_zero(s, true, lambda_neon + h), lambda_rubi);
        const auto down =
            ruby_pressure_kbar(s.scale, true, ruby_zero(s, true, lambda_neon - h), lambda_rubi);
        if (!up || !down) return std::nullopt;
        // A central difference gives dP/dλNe, which is multiplied by σNe.
        const double d = (*up - *down) / (2 * h) * sigma_neon;
        variance += d * d;
    }
    const double sigma = std::sqrt(variance);
    // A non-finite pressure or σ gives nothing rather than an infinite value.
    if (!std::isfinite(*p) || !std::isfinite(sigma)) return std::nullopt;
    return PressureWithSigma{*p, sigma};
}

std::optional<float> ruby_pressure(const RubySettings& s, bool neon_reference, double lambda_rubi,
                                   double lambda_neon) {
    const auto p = ruby_pressure_kbar(s.scale, neon_reference,
                                      ruby_zero(s, neon_reference, lambda_neon), lambda_rubi);
    if (!p) return std::nullopt;
    return to_float(*p);
}

std::string scale_caption(const RubySettings& s, bool neon_reference, double lambda_neon) {
    const double lambda0 = ruby_zero(s, neon_reference, lambda_neon).lambda0();
    std::string text =
        std::string(scale_name(s.scale)) + "; λ0 = " + plain_text(lambda0, 4) + " nm; ";
    // The temperature appears only when its shift is defined, the same test ruby_zero applies.
    if (s.kelvin && temperature_shift_nm(*s.kelvin))
        text += "T =" + number_text(*s.kelvin) + " K";
    else
        text += "sin corrección de temperatura";
    return text;
}

}  // namespace lumo
