#include "pressure/ruby_reading.h"

#include "files/number_text.h"

namespace lumo {

RubyZero ruby_zero(const RubySettings& s, bool neon_reference, double lambda_neon) {
    RubyZero z;
    if (s.lambda0)
        z = RubyZero{*s.lambda0, 0};
    else if (neon_reference)
        z = RubyZero{lambda_neon, kNeonToRubyNm};
    if (s.kelvin)
        if (const auto shift = temperature_shift_nm(*s.kelvin)) z.offset -= *shift;
    return z;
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
    if (s.kelvin && temperature_shift_nm(*s.kelvin))
        text += "T =" + number_text(*s.kelvin) + " K";
    else
        text += "sin corrección de temperatura";
    return text;
}

}  // namespace lumo
