// What travels with the spectrum on screen, kept by a test to compare bit for bit: N, Lon1,
// Lon2, the values, the information texts, the selection mode, the zoom in force (with the
// range, points and limits it drew from), Estado_Salvado, the registers X, Y, Z with their
// ranges, and the window's title.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "workspace/workspace.h"

namespace lumo::test {

struct ScreenState {
    std::unique_ptr<Workspace> copy;
    std::string caption;
};

inline ScreenState screen_state(const Workspace& ws, const std::string& caption) {
    return {std::make_unique<Workspace>(ws), caption};
}

namespace detail {
inline bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
inline bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool same_bits(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || same_bits(*a, *b));
}
inline bool same_bits(const PointArray& a, const PointArray& b) {
    for (int i = PointArray::lower; i <= PointArray::upper; ++i)
        if (!same_bits(a(i), b(i))) return false;
    return true;
}
}  // namespace detail

// The names of the fields in which `ws` and `caption` differ from `want`; empty when none does.
inline std::string differences(const ScreenState& want, const Workspace& ws,
                               const std::string& caption) {
    using detail::same_bits;
    const Workspace& w = *want.copy;
    std::string d;
    auto check = [&d](bool same, const char* name) {
        if (!same) d += std::string(name) + " ";
    };
    check(same_bits(w.Num_Puntos, ws.Num_Puntos), "Num_Puntos");
    check(same_bits(w.Lon1, ws.Lon1), "Lon1");
    check(same_bits(w.Lon2, ws.Lon2), "Lon2");
    check(same_bits(w.Espectro, ws.Espectro), "Espectro");
    check(w.Datos_Info == ws.Datos_Info, "Datos_Info");
    check(w.zoom_in_force == ws.zoom_in_force, "zoom_in_force");
    if (w.zoom_in_force) {
        // What the zoom drew from; without one these are only a mouse step's marks.
        check(same_bits(w.Lon1_Guardada, ws.Lon1_Guardada), "Lon1_Guardada");
        check(same_bits(w.Lon2_Guardada, ws.Lon2_Guardada), "Lon2_Guardada");
        check(same_bits(w.Punto_Izq, ws.Punto_Izq), "Punto_Izq");
        check(same_bits(w.Punto_Der, ws.Punto_Der), "Punto_Der");
        check(same_bits(w.Puntos_Ampliados, ws.Puntos_Ampliados), "Puntos_Ampliados");
        check(same_bits(w.Lon_Sel_Izq, ws.Lon_Sel_Izq), "Lon_Sel_Izq");
        check(same_bits(w.Lon_Sel_Der, ws.Lon_Sel_Der), "Lon_Sel_Der");
    }
    check(same_bits(w.Modo_Seleccion, ws.Modo_Seleccion), "Modo_Seleccion");
    check(same_bits(w.Estado_Salvado, ws.Estado_Salvado), "Estado_Salvado");
    check(same_bits(w.RegistroX, ws.RegistroX), "RegistroX");
    check(same_bits(w.RegistroY, ws.RegistroY), "RegistroY");
    check(same_bits(w.RegistroZ, ws.RegistroZ), "RegistroZ");
    check(same_bits(w.Lon1_RegX, ws.Lon1_RegX), "Lon1_RegX");
    check(same_bits(w.Lon1_RegY, ws.Lon1_RegY), "Lon1_RegY");
    check(same_bits(w.Lon1_RegZ, ws.Lon1_RegZ), "Lon1_RegZ");
    check(same_bits(w.Lon2_RegX, ws.Lon2_RegX), "Lon2_RegX");
    check(same_bits(w.Lon2_RegY, ws.Lon2_RegY), "Lon2_RegY");
    check(same_bits(w.Lon2_RegZ, ws.Lon2_RegZ), "Lon2_RegZ");
    check(want.caption == caption, "caption");
    return d;
}

}  // namespace lumo::test
