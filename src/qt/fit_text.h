// The text a read-out box shows when the whole of a number does not fit it.
//
// A box shows a text from its start and hides what does not fit, which for a
// number in exponent form hides the exponent: " 2.567114E-07" would read
// " 2.5671". The box shows instead the number with as many mantissa digits as
// fit, rounded, and the exponent whole (" 2.567E-07"); the form keeps the whole
// text and the box offers it as its tooltip. Texts without an exponent are left
// as they are: cutting their end drops decimals, never the magnitude.
#pragma once

#include <functional>
#include <string>

namespace lumo::qt {

// `fits` says whether a text fits the box. Returns `text` when it fits or has no exponent;
// otherwise the longest rounding of its mantissa that fits (the one without decimals when
// none does), with the leading blank or sign and the exponent kept.
std::string fit_number_text(const std::string& text,
                            const std::function<bool(const std::string&)>& fits);

}  // namespace lumo::qt
