#include "operations/arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "files/number_text.h"
#include "files/run_error.h"
#include "platform/vector_code.h"

namespace lumo {

namespace {

// The largest magnitude that still rounds to a finite float (the limit of to_float). It only
// decides where a calculation turns to its checked path, which has the last word.
constexpr double kFloatLimit = 0x1.ffffffp+127;

// New values of points 1..n, computed whole before any is stored. Loops run over plain
// pointers: n was checked against the tables once, by point_count.
class Scratch {
  public:
    explicit Scratch(const Workspace& ws) : n_(point_count(ws)) {}
    int size() const { return n_; }
    float* data() { return values_.data(); }
    void load(const PointArray& from) {
        if (n_ > 0) std::copy_n(&from(1), n_, values_.data());
    }
    void store(PointArray& to) const {
        if (n_ > 0) std::copy_n(values_.data(), n_, &to(1));
    }

  private:
    int n_;
    std::array<float, kMaxPuntos> values_;  // only the first n_ are used, none is read unset
};

// out[k] = value(k) as a float for k in [first, last), where value(k) is a double computed
// quickly, without checks. From the first point whose value does not fit a float (or that the
// quick formula cannot give, as a division by zero) on, `checked(k)` takes over: it rounds
// with to_float and raises the run-time error of that point. value and checked may read
// out[k] itself (an operation in place), but no other point of out.
template <class Quick, class Checked>
void fill(float* out, int first, int last, Quick value, Checked checked) {
    int k = first;
    for (; k < last; ++k) {
        const auto [x, usable] = value(k);
        if (!(usable && std::fabs(x) < kFloatLimit)) break;
        out[k] = static_cast<float>(x);
    }
    for (; k < last; ++k) out[k] = checked(k);
}

struct Value {
    double x;
    bool usable = true;
};

// v -> op(v) over the whole spectrum in mode 1, or over the marked parts in the partial mode
// (see shift_zero). `op` gives a double; `checked` rounds it with to_float.
template <class Op>
int apply_by_mode(Workspace& ws, double partial_mode, Op op) {
    Scratch out(ws);
    const int n = out.size();
    out.load(ws.Espectro);
    float* v = out.data();
    const auto apply = [&](int first, int last) {  // points first..last - 1, 0-based
        fill(
            v, first, last, [&](int k) { return Value{op(v[k])}; },
            [&](int k) { return to_float(op(v[k])); });
    };
    if (ws.Modo_Seleccion == 1) {
        apply(0, n);
        out.store(ws.Espectro);
        return 1;
    }
    if (ws.Modo_Seleccion != partial_mode) return 0;
    int parts = 0;
    const bool left_part = ws.Derecha_Marcada == 1;
    const bool right_part = ws.Izquierda_Marcada == 1;
    if (left_part) {
        // Points 1..Punto_Der that exist.
        const double last = std::min(ws.Punto_Der, static_cast<double>(n));
        if (last >= 1) apply(0, static_cast<int>(last));
        ++parts;
    }
    if (right_part) {
        // Points Punto_Izq..N that exist. Where the parts overlap, the right part works on
        // the left part's results.
        const double first = std::max(ws.Punto_Izq, 1.0);
        if (first <= n) apply(static_cast<int>(first) - 1, n);
        ++parts;
    }
    out.store(ws.Espectro);
    if (left_part) ws.Derecha_Marcada = 0;
    if (right_part) ws.Izquierda_Marcada = 0;
    ws.Modo_Seleccion = 1;
    return parts;
}

}  // namespace

int shift_zero(Workspace& ws, double d) {
    return apply_by_mode(ws, 3, [d](float v) { return static_cast<double>(v) - d; });
}

int multiply(Workspace& ws, float factor) {
    ws.Factor_Multiplicar = factor;
    const double f = factor;
    return apply_by_mode(ws, 4, [f](float v) { return static_cast<double>(v) * f; });
}

bool automatic_zero(Workspace& ws, ZeroEnd end) {
    const int n = point_count(ws);
    const bool right = end == ZeroEnd::Right;
    if (n < (right ? kPuntosCeroDerecha : kPuntosCeroIzquierda)) return false;
    const int first = right ? n - 20 : 1;
    double sum = 0;
    for (int i = first; i < first + 20; ++i) sum += ws.Espectro(i);
    const double m = sum / 20;
    Scratch out(ws);
    const float* e = &ws.Espectro(1);
    const auto value = [&](int k) { return static_cast<double>(e[k]) - m; };
    fill(
        out.data(), 0, n, [&](int k) { return Value{value(k)}; },
        [&](int k) { return to_float(value(k)); });
    out.store(ws.Espectro);
    return true;
}

void add_values(Workspace& ws, const PointArray& values, int sign) {
    Scratch out(ws);
    const int n = out.size();
    if (n == 0) return;
    const float* e = &ws.Espectro(1);
    const float* r = &values(1);
    const double s = sign;
    const auto value = [&](int k) { return static_cast<double>(e[k]) + s * r[k]; };
    fill(
        out.data(), 0, n, [&](int k) { return Value{value(k)}; },
        [&](int k) { return to_float(value(k)); });
    out.store(ws.Espectro);
}

namespace {

// The quotients q[k] = e[k] / r[k] of normalising, each rounded to a float; false when some
// r[k] is 0 or some quotient does not fit a float (q is then to be computed again, checked).
LUMO_VECTOR_CLONES
bool normalising_quotients(const float* e, const float* r, float* q, int n) {
    using vec::Doubles, vec::Floats, vec::kLanes;
    // A zero divisor gives an infinity or a NaN, and so does a quotient beyond a float once
    // rounded to one: both leave a NaN in the checks.
    Floats checks = {};
    int k = 0;
    for (; k + kLanes <= n; k += kLanes) {
        Floats ef, rf;
        std::memcpy(&ef, e + k, sizeof ef);
        std::memcpy(&rf, r + k, sizeof rf);
        const Doubles x =
            __builtin_convertvector(ef, Doubles) / __builtin_convertvector(rf, Doubles);
        const Floats out = __builtin_convertvector(x, Floats);
        checks += out * 0.0f;
        std::memcpy(q + k, &out, sizeof out);
    }
    bool ok = vec::all_zero(checks);
    for (; k < n; ++k) {
        const double d = r[k];
        const double x = e[k] / (d != 0 ? d : 1.0);
        const bool fits = d != 0 && std::fabs(x) < kFloatLimit;
        ok = ok && fits;
        q[k] = static_cast<float>(fits ? x : 0.0);
    }
    return ok;
}

// The largest of 0 and q[0..n) and the smallest of 0 and q[0..n), each as std::max and
// std::min would find it going through them in order.
LUMO_VECTOR_CLONES
std::pair<float, float> extremes_with_zero(const float* q, int n) {
    using vec::Floats, vec::kLanes;
    Floats top = {}, bottom = {};
    int k = 0;
    for (; k + kLanes <= n; k += kLanes) {
        Floats v;
        std::memcpy(&v, q + k, sizeof v);
        top = top < v ? v : top;
        bottom = v < bottom ? v : bottom;
    }
    // The values are finite, so the order in which they are compared does not change the
    // result, apart from the sign of a zero: the lanes start from +0, as the plain loop does,
    // and a -0 never replaces it.
    float m = 0, lo = 0;
    for (int j = 0; j < kLanes; ++j) {
        m = std::max(m, top[j]);
        lo = std::min(lo, bottom[j]);
    }
    for (; k < n; ++k) {
        m = std::max(m, q[k]);
        lo = std::min(lo, q[k]);
    }
    return {m, lo};
}

// out[k] = q[k] x 10 / top, rounded to a float: 10 q is exact in a double, then one division.
LUMO_VECTOR_CLONES
void scale_to_ten(const float* q, float* out, int n, double top) {
    using vec::Doubles, vec::Floats, vec::kLanes;
    int k = 0;
    for (; k + kLanes <= n; k += kLanes) {
        Floats v;
        std::memcpy(&v, q + k, sizeof v);
        const Doubles x = __builtin_convertvector(v, Doubles) * 10.0 / top;
        const Floats f = __builtin_convertvector(x, Floats);
        std::memcpy(out + k, &f, sizeof f);
    }
    for (; k < n; ++k) out[k] = static_cast<float>(q[k] * 10.0 / top);
}

}  // namespace

void normalise(Workspace& ws, const PointArray& reference) {
    Scratch quotients(ws);
    const int n = quotients.size();
    if (n == 0) return;
    const float* e = &ws.Espectro(1);
    const float* r = &reference(1);
    float* q = quotients.data();
    // Each step runs over the whole spectrum without a branch and turns to its checked form
    // only when some point failed: a zero in the reference (11, or 6 for 0 / 0), a quotient
    // beyond a float (6), no quotient above 0 (11, or 6 for 0 / 0).
    if (!normalising_quotients(e, r, q, n))
        for (int k = 0; k < n; ++k) q[k] = to_float(checked_divide(e[k], r[k]));
    const auto [m, lowest] = extremes_with_zero(q, n);
    const double top = m;
    if (top == 0) checked_divide(q[0] * 10.0, top);  // raises the error of point 1
    // q x 10 / M grows with q (10 q is exact, and one division by M > 0 keeps the order), and
    // the largest q gives exactly 10: every value fits a float when the smallest one does.
    // When it does not, the checked form finds the first point that fails (the smallest one
    // at the latest) and raises its error, before anything is stored.
    if (!(std::fabs(lowest * 10.0 / top) < kFloatLimit))
        for (int k = 0; k < n; ++k) (void)to_float(checked_divide(q[k] * 10.0, top));
    scale_to_ten(q, &ws.Espectro(1), n, top);
}

void shift_points(Workspace& ws, Side direction) {
    Scratch out(ws);
    const int n = out.size();
    if (n == 0) return;
    const float* e = &ws.Espectro(1);
    float* v = out.data();
    if (direction == Side::Left) {
        std::copy(e + 1, e + n, v);
        v[n - 1] = e[n - 1];
    } else {
        v[0] = e[0];
        std::copy(e, e + n - 1, v + 1);
    }
    out.store(ws.Espectro);
}

void reverse_x(Workspace& ws) {
    const SpectrumRange own = spectrum_range(ws);
    const float new_lon2 = to_float(own.lon1);
    Scratch out(ws);
    const int n = out.size();
    if (n > 0) std::reverse_copy(&ws.Espectro(1), &ws.Espectro(1) + n, out.data());
    end_zoom(ws);
    ws.Lon1 = own.lon2;
    ws.Lon2 = new_lon2;
    out.store(ws.Espectro);
}

std::optional<std::pair<int, int>> interpolation_span(const Workspace& ws) {
    if (ws.Modo_Seleccion != 2 || !ws.zoom_in_force) return std::nullopt;
    if (ws.Izquierda_Marcada != -1 || ws.Derecha_Marcada != -1) return std::nullopt;
    const double first = std::max(ws.Punto_Izq, 1.0);
    const double last = std::min(ws.Punto_Der, static_cast<double>(point_count(ws)));
    if (!(last - first >= 1)) return std::nullopt;
    return std::pair{static_cast<int>(first), static_cast<int>(last)};
}

void interpolate(Workspace& ws, int first, int last) {
    const double y_left = ws.Espectro(first);
    const double y_right = ws.Espectro(last);
    const double steps = last - first;
    Scratch out(ws);
    out.load(ws.Espectro);
    // A point of the line lies between its two ends: it always fits a float.
    const auto value = [&](int k) { return y_left + (k + 1 - first) * (y_right - y_left) / steps; };
    fill(
        out.data(), first - 1, last, [&](int k) { return Value{value(k)}; },
        [&](int k) { return to_float(value(k)); });
    out.store(ws.Espectro);
}

void smooth(Workspace& ws) {
    // The mean of finite floats is a finite float: nothing can fail, so the pass works in
    // place on a copy of the points, each result rounded to a float before its right
    // neighbour uses it.
    Scratch scratch(ws);
    const int n = scratch.size();
    scratch.load(ws.Espectro);
    float* e = scratch.data();  // point i is e[i - 1]
    const auto mean_at = [&](int i) {
        const int lo = std::max(1, i - 2);
        const int hi = std::min(n, i + 2);
        double sum = 0;
        for (int k = lo; k <= hi; ++k) sum += e[k - 1];
        return static_cast<float>(sum / (hi - lo + 1));
    };
    int i = 1;
    for (; i <= std::min(2, n); ++i) e[i - 1] = mean_at(i);
    // Points 3..n-2 have two neighbours on each side. The right ones are summed first, so
    // that only the last addition waits for the point just smoothed.
    //
    // Each point waits for the one before it, so the pass is as fast as one point's chain of
    // operations. The division by 5 is the slowest link; the pass multiplies by 0.2 instead and
    // divides beside it, off the chain, only to check that both give the same float: they do
    // unless the mean lies within a double's last place of the midpoint between two floats.
    // Where they ever differ, the points from there on are smoothed again by the division,
    // so the result is the division's, bit for bit.
    const int middle = i;
    bool same = true;
    for (; i <= n - 2; ++i) {
        const double ahead = static_cast<double>(e[i - 1]) + e[i] + e[i + 1];
        const double sum = e[i - 3] + ahead + e[i - 2];
        const float quick = static_cast<float>(sum * 0.2);
        same = same && quick == static_cast<float>(sum / 5);
        e[i - 1] = quick;
    }
    if (!same) {
        // Again from the start of the middle, the division in the chain.
        scratch.load(ws.Espectro);
        for (int k = 1; k < middle; ++k) e[k - 1] = mean_at(k);
        for (i = middle; i <= n - 2; ++i) {
            const double ahead = static_cast<double>(e[i - 1]) + e[i] + e[i + 1];
            e[i - 1] = static_cast<float>((e[i - 3] + ahead + e[i - 2]) / 5);
        }
    }
    for (; i <= n; ++i) e[i - 1] = mean_at(i);
    scratch.store(ws.Espectro);
}

}  // namespace lumo
