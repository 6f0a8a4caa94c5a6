/*
 * Converts the text of the read-out and count boxes into a run's stored values and steps the run
 * on. requested_count checks a typed count, and start_run resets the counters. For each press,
 * read_marked_point, store_entry, mark_tick and advance_run are used in turn, all sharing
 * Indice_Acumula and Modo_Acumula in the workspace.
 */
#include "sample/accumulation.h"

#include <cmath>

#include "files/number_text.h"
#include "files/run_error.h"
#include "plot/canvas.h"

namespace lumo {

std::optional<std::int16_t> requested_count(std::string_view text) {
    std::int16_t n = 0;
    try {
        n = to_int16(text_value(text));
    } catch (const RunError&) {
        return std::nullopt;  // beyond the 16-bit count, or beyond a double
    }
    // Only the upper bound is checked here: zero and negative counts pass, and they end a run at
    // its first press.
    if (n > kMaxEntradas) return std::nullopt;
    return n;
}

void start_run(Workspace& ws, std::int16_t modo, bool grosor) {
    ws.Modo_Acumula = modo;
    ws.Grosor_Pedido = grosor ? 1 : 0;
    ws.Indice_Acumula = 1;
}

MarkedPoint read_marked_point(std::string_view puntx, std::string_view punty) {
    MarkedPoint p;
    p.lon = text_value(puntx);
    p.intensity = text_value(punty);
    p.lon_stored = to_float(p.lon);
    p.intensity_stored = to_float(p.intensity);
    return p;
}

void store_entry(Workspace& ws, const MarkedPoint& p, float magnitud) {
    const int k = ws.Indice_Acumula;
    // Indice_Acumula is 1-based, so any index outside 1..kMaxEntradas is refused before any table
    // is written.
    if (k < 1 || k > kMaxEntradas) throw RunError(9);
    if (ws.Modo_Acumula == kModoPicos) {
        ws.Sigue_Lon(k) = p.lon_stored;
        ws.Sigue_Int(k) = p.intensity_stored;
        ws.Sigue_Magnitud(k) = magnitud;
    } else {
        ws.Lon_Maximos(k) = p.lon_stored;
    }
}

std::string press_caption(std::int16_t k) { return "Máximo " + number_text(k); }

std::optional<Tick> mark_tick(const Workspace& ws, const MarkedPoint& p) {
    const auto x = wavelength_x(ws, p.lon);
    const double y1 = 50 * p.intensity;
    const double y2 = y1 + 20;
    // Checking y2 alone also covers an infinite or NaN y1, since adding 20 keeps it non-finite.
    if (!x || !std::isfinite(y2)) return std::nullopt;
    return Tick{*x, y1, y2};
}

bool advance_run(Workspace& ws) {
    const int next = ws.Indice_Acumula + 1;
    ws.Indice_Acumula = static_cast<std::int16_t>(next);
    // With Num_Max_Pedidos = 3, press 3 gives next = 4 and 3 < 4 ends the run; with a count of 0,
    // press 1 gives next = 2 and ends it.
    return ws.Num_Max_Pedidos < next;
}

}  // namespace lumo
