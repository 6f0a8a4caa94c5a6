/*
 * Computes the Elliott-Toyozawa edge point by point from the six workspace parameters.
 * elliot_refusal lets a caller reject non-positive values before any evaluation, and
 * compute_elliot runs elliot_alpha over Alfa_Inicio..Alfa_Fin.
 */
#include "absorption/edge_model.h"

#include <cmath>
#include <vector>

#include "files/number_text.h"
#include "files/run_error.h"

namespace lumo {

ElliotParameters elliot_parameters(const Workspace& ws) {
    return {ws.Ener_Gap,         ws.Ener_Ionizacion,   ws.Anchura_Exciton,
            ws.Anchura_Continuo, ws.Indice_Refraccion, ws.Constante_Elliot};
}

std::optional<std::string> elliot_refusal(const ElliotParameters& p) {
    const char* box = nullptr;
    // Written as !(v > 0) so that a NaN is refused too; only the first bad box is named, and the
    // gap and the constant are not checked.
    if (!(p.rydberg > 0))
        box = "Energía de ionización";
    else if (!(p.gamma_x > 0))
        box = "Anchura del pico excitónico";
    else if (!(p.gamma_c > 0))
        box = "Anchura del continuo";
    else if (!(p.index > 0))
        box = "Indice de refracción";
    if (!box) return std::nullopt;
    return std::string("El valor de \"") + box +
           "\" debe ser mayor que 0: escribirlo en \"Parámetros del cálculo\".";
}

double elliot_step(const ElliotParameters& p, double e) {
    const double x = e - p.gap;
    return 0.5 * (kPiElliot / 2 + std::atan(x / p.gamma_c));
}

double elliot_alpha(const ElliotParameters& p, double e) {
    const double ry = p.rydberg, gc = p.gamma_c;
    double lines = 0, subtracted = 0;
    for (int m = 1; m <= 3; ++m) {
        const double m2 = m * m, m3 = m2 * m;
        const double em = p.gap - ry / m2;
        // With Γx = 0.002 and Γc = 0.01, the m = 2 width is 0.01 - 0.008/4 = 0.008 eV, approaching
        // Γc as m grows.
        const double gm = m == 1 ? p.gamma_x : gc - (gc - p.gamma_x) / m2;
        const double d = e - em;
        lines += (2 * ry / m3) * gm / (d * d + gm * gm);
        subtracted += (ry / m3) * gc / (d * d + gc * gc);
    }
    const double x = e - p.gap;
    const double rho = std::hypot(x, gc);
    // ρ + x and ρ - x without the cancellation of nearly equal terms.
    const double rho_plus = x >= 0 ? rho + x : gc * gc / (rho - x);
    const double rho_minus = x <= 0 ? rho - x : gc * gc / (rho + x);
    const double root = kPiElliot * std::sqrt(ry / 2);
    const double a = root * std::sqrt(rho_plus) / rho;
    const double b = root * std::sqrt(rho_minus) / rho;
    // expm1(-2a) is e^(-2a) - 1, so its square is (1 - e^(-2a))²; for large a the numerator and
    // the denominator both tend to 1.
    const double e2a = std::expm1(-2 * a);
    const double sb = std::sin(b);
    const double k =
        (kPiElliot / 2) * (-std::expm1(-4 * a)) / (e2a * e2a + 4 * std::exp(-2 * a) * sb * sb);
    const double alpha =
        checked_divide(p.constant, p.index * e) * (lines + elliot_step(p, e) - subtracted + k);
    if (!std::isfinite(alpha)) throw RunError(6);
    return alpha;
}

void compute_elliot(Workspace& ws) {
    const ElliotParameters p = elliot_parameters(ws);
    const int first = static_cast<int>(ws.Alfa_Inicio);
    // The whole curve is built before anything is stored, so a RunError at any point leaves
    // Alfa_Calculada as it was.
    std::vector<float> curve;
    for (int i = first; i <= ws.Alfa_Fin; ++i)
        curve.push_back(to_float(elliot_alpha(p, static_cast<double>(ws.Energia(i)))));
    for (std::size_t j = 0; j < curve.size(); ++j)
        ws.Alfa_Calculada(first + static_cast<int>(j)) = curve[j];
}

}  // namespace lumo
