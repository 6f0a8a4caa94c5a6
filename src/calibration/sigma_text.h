// A value with its standard error as the windows show it: σ to two significant digits and the
// value to the same decimal place, "694.25123 ± 0.00012", "17.31 ± 0.05".
#pragma once

#include <string>

namespace lumo {

std::string with_sigma(double value, double sigma);

}  // namespace lumo
