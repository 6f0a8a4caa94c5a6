#include "absorption/absorption.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>

#include "energy/energy_scale.h"
#include "files/number_text.h"
#include "files/run_error.h"
#include "operations/own_range.h"
#include "operations/selection.h"
#include "platform/vector_code.h"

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

// The largest magnitude that still rounds to a finite float (the limit of to_float).
constexpr double kFloatLimit = 0x1.ffffffp+127;

// The steps of alpha_of over a whole range, split so that all but the root and the logarithm
// run on whole vectors. First t = F x espectro rounded to a float, into `t`, and
// A = (1 - R)² / 2t, into `work`. False when some t overflows a float or some A is not finite
// (t = 0 among them).
LUMO_VECTOR_CLONES
bool transmittances(const float* e, int count, double F, double R, float* t, double* work) {
    using vec::Doubles, vec::Floats, vec::kLanes;
    const double top = (1 - R) * (1 - R);
    Floats t_checks = {};
    Doubles a_checks = {};
    int j = 0;
    for (; j + kLanes <= count; j += kLanes) {
        Floats v;
        std::memcpy(&v, e + j, sizeof v);
        const Floats tf = __builtin_convertvector(F * __builtin_convertvector(v, Doubles), Floats);
        const Doubles A = top / (2.0 * __builtin_convertvector(tf, Doubles));
        t_checks += tf * 0.0f;
        a_checks += A * 0.0;
        std::memcpy(t + j, &tf, sizeof tf);
        std::memcpy(work + j, &A, sizeof A);
    }
    bool ok = vec::all_zero(t_checks) && vec::all_zero(a_checks);
    for (; j < count; ++j) {
        const double scaled = F * static_cast<double>(e[j]);
        const bool fits = std::fabs(scaled) < kFloatLimit;
        t[j] = static_cast<float>(fits ? scaled : 0.0);
        const double two_t = 2 * static_cast<double>(t[j]);
        const double A = top / (two_t != 0 ? two_t : 1.0);
        ok = ok && fits && two_t != 0 && std::isfinite(A);
        work[j] = A;
    }
    return ok;
}

// A -> ln(A + √(A² + R²)) in place, point by point with the C library's root and logarithm
// (those that alpha_of calls, so the values are the same). False when some argument of the
// logarithm is not finite or not above 0.
bool logarithms(double* work, int count, double R) {
    bool ok = true;
    for (int j = 0; j < count; ++j) {
        const double A = work[j];
        const double argument = A + std::sqrt(A * A + R * R);
        const bool usable = std::isfinite(argument) && argument > 0;
        ok = ok && usable;
        work[j] = std::log(usable ? argument : 1.0);
    }
    return ok;
}

// ln(...) -> α = ln(...) / d_cm in place, and the largest α, from 0. False when d_cm is 0 or
// some α is not finite.
LUMO_VECTOR_CLONES
bool alphas(double* work, int count, double d_cm, double& largest) {
    using vec::Doubles, vec::kLanes;
    Doubles checks = {};
    Doubles top = {};
    int j = 0;
    for (; j + kLanes <= count; j += kLanes) {
        Doubles v;
        std::memcpy(&v, work + j, sizeof v);
        const Doubles a = v / d_cm;
        checks += a * 0.0;
        top = top < a ? a : top;
        std::memcpy(work + j, &a, sizeof a);
    }
    bool ok = d_cm != 0 && vec::all_zero(checks);
    // The α are finite: the order of the comparisons changes nothing but the sign of a zero,
    // and every lane starts from +0 as the plain loop does.
    double m = 0;
    for (int k = 0; k < kLanes; ++k) m = std::max(m, top[k]);
    for (; j < count; ++j) {
        const double a = work[j] / d_cm;
        ok = ok && std::isfinite(a);
        work[j] = a;
        m = std::max(m, a);
    }
    largest = m;
    return ok;
}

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

    // The new values, computed whole before any is stored (written before read: not zeroed).
    std::size_t count = 0;
    std::unique_ptr<float[]> espectro, energia;
    std::unique_ptr<double[]> alfa;
    double alfa_max = 0;
    if (inicio <= fin) {
        const Reflection r = reflection_terms(ws.Indice_Refraccion);
        const int k = own.lon1 > own.lon2 ? inicio : fin;
        const double target =
            ws.Muestra_Transparente == kRespuestaSi ? r.T0 : ws.Transmitancia_Limite;
        const double F = checked_divide(target, ws.Espectro(k));
        const double d_cm = static_cast<double>(ws.Grosor) * 1e-4;
        const double step = (own.lon2 - own.lon1) / n;
        count = static_cast<std::size_t>(fin - inicio + 1);
        espectro = std::make_unique_for_overwrite<float[]>(count);
        alfa = std::make_unique_for_overwrite<double[]>(count);
        energia = std::make_unique_for_overwrite<float[]>(count);
        const int c = static_cast<int>(count);
        // The whole range at once; only when some point fails, again point by point with the
        // checked operations, which raise that point's error.
        const bool done =
            transmittances(&ws.Espectro(inicio), c, F, r.R, espectro.get(), alfa.get()) &&
            logarithms(alfa.get(), c, r.R) && alphas(alfa.get(), c, d_cm, alfa_max) &&
            photon_energies(kEnergiaAbsorcion, own.lon1, step, 1, inicio - 1, c, energia.get());
        if (!done) {
            alfa_max = 0;
            for (int i = inicio; i <= fin; ++i) {
                const float t = to_float(F * static_cast<double>(ws.Espectro(i)));
                const double a = alpha_of(t, r.R, d_cm);
                const auto j = static_cast<std::size_t>(i - inicio);
                espectro[j] = t;
                alfa[j] = a;
                energia[j] = to_float(checked_divide(kEnergiaAbsorcion, own.lon1 + (i - 1) * step));
                alfa_max = std::max(alfa_max, a);
            }
        }
    }

    // Every point succeeded: the results are stored.
    ws.Ener_Min = ener_min;
    ws.Ener_Max = ener_max;
    ws.Alfa_Inicio = inicio;
    ws.Alfa_Fin = static_cast<std::int16_t>(fin);
    if (count > 0) {
        (void)ws.Espectro(fin);  // points inicio..fin lie in the tables (RunError 9 otherwise)
        std::copy_n(espectro.get(), count, &ws.Espectro(inicio));
        std::copy_n(alfa.get(), count, &ws.Alfa(inicio));
        std::copy_n(energia.get(), count, &ws.Energia(inicio));
    }
    ws.Alfa_Max = alfa_max;
}

}  // namespace lumo
