#include "absorption/absorption.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "files/number_text.h"
#include "files/run_error.h"
#include "operations/own_range.h"
#include "operations/selection.h"

namespace lumo {

Reflection reflection_terms(double n) {
    const double R = checked_divide((n - 1) * (n - 1), (n + 1) * (n + 1));
    return {R, checked_divide((1 - R) * (1 - R), 1 - R * R)};
}

double alpha_of(double t, double R, double d_cm) {
    const double A = checked_divide((1 - R) * (1 - R), 2 * t);
    const double argument = A + std::sqrt(A * A + R * R);
    if (!std::isfinite(argument)) throw RunError(6);
    if (!(argument > 0)) throw RunError(5);
    return checked_divide(std::log(argument), d_cm);
}

bool absorption_limits_marked(const Workspace& ws) {
    return ws.Izquierda_Marcada != 0 && ws.Derecha_Marcada != 0 && ws.Izquierda_Absorcion &&
           ws.Derecha_Absorcion;
}

namespace {

// The point of wavelength L: Indice_Punto + 1, clamped to 1..n.
int range_point(const Workspace& ws, double L, int n) {
    const std::optional<double> index = Indice_Punto(ws, L);
    if (!index) throw RunError(11);  // the spectrum's range is empty
    return static_cast<int>(std::clamp(*index + 1, 1.0, static_cast<double>(n)));
}

}  // namespace

void Calculo_Absorcion(Workspace& ws) {
    const int n = point_count(ws);
    if (n < 1) throw RunError(9);
    const SpectrumRange own = spectrum_range(ws);

    double ener_min = ws.Ener_Min, ener_max = ws.Ener_Max;
    if (ws.Lon_Izq != ws.Lon_Der) {
        const double izq = checked_divide(kEnergiaAbsorcion, ws.Lon_Izq);
        const double der = to_float(checked_divide(kEnergiaAbsorcion, ws.Lon_Der));
        ener_min = std::min(izq, der);
        ener_max = std::max(izq, der);
    }
    const int inicio = range_point(ws, ws.Lon_Izq, n);
    const int fin = range_point(ws, ws.Lon_Der, n);

    std::vector<float> espectro, energia;
    std::vector<double> alfa;
    double alfa_max = 0;
    if (inicio <= fin) {
        const Reflection r = reflection_terms(ws.Indice_Refraccion);
        const int k = own.lon1 > own.lon2 ? inicio : fin;
        const double target =
            ws.Muestra_Transparente == kRespuestaSi ? r.T0 : ws.Transmitancia_Limite;
        const double F = checked_divide(target, ws.Espectro(k));
        const double d_cm = static_cast<double>(ws.Grosor) * 1e-4;
        const double step = (own.lon2 - own.lon1) / n;
        for (int i = inicio; i <= fin; ++i) {
            const float t = to_float(F * static_cast<double>(ws.Espectro(i)));
            const double a = alpha_of(t, r.R, d_cm);
            espectro.push_back(t);
            alfa.push_back(a);
            energia.push_back(
                to_float(checked_divide(kEnergiaAbsorcion, own.lon1 + (i - 1) * step)));
            alfa_max = std::max(alfa_max, a);
        }
    }

    // Every point succeeded: the results are stored.
    ws.Ener_Min = ener_min;
    ws.Ener_Max = ener_max;
    ws.Alfa_Inicio = inicio;
    ws.Alfa_Fin = static_cast<std::int16_t>(fin);
    for (std::size_t j = 0; j < alfa.size(); ++j) {
        const int i = inicio + static_cast<int>(j);
        ws.Espectro(i) = espectro[j];
        ws.Alfa(i) = alfa[j];
        ws.Energia(i) = energia[j];
    }
    ws.Alfa_Max = alfa_max;
}

}  // namespace lumo
