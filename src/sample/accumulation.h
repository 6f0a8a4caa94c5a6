// The accumulation run behind the main window's button "Acumular" (Bot_Acumula), shared by
// the interference maxima and by peak tracking.
//
// A run starts from the "Muestra" menu: Modo_Acumula says what a press stores (1 a maximum
// into Lon_Maximos, 2 a tracked peak into Sigue_Lon, Sigue_Int and Sigue_Magnitud), the
// Num_Max dialog gives Num_Max_Pedidos, and Indice_Acumula counts the presses from 1. Each
// press takes the wavelength and intensity that the plot's read-out (PuntX, PuntY) shows,
// stores them as entry Indice_Acumula, stands a tick of 20 plot units on the point and moves
// the count on; the press that reaches Num_Max_Pedidos ends the run. A count of 0 or less
// ends the run at the first press.
//
// The tables hold entries 1..100 and the count is held to them: Num_Max refuses a count
// above 100 (and any that does not fit the 16-bit count), so every loop over a run's entries
// stays inside the tables. Entries beyond a run's count keep the values of earlier runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "workspace/workspace.h"

namespace lumo {

// Values of Modo_Acumula.
inline constexpr std::int16_t kModoMaximos = 1;
inline constexpr std::int16_t kModoPicos = 2;

// Texts of the run.
inline constexpr const char* kInfoMaximos =
    "Marcar los máximos con el puntero del ratón,  pulsando el botón izquierdo, y acumular "
    "pulsando el botón que aparece en la pantalla";
inline constexpr const char* kInfoPicos =
    "Marcar los máximos o picos con el puntero del ratón,  pulsando el botón izquierdo, y "
    "acumular pulsando el botón que aparece en la pantalla";
inline constexpr const char* kFinAcumulacion = "Se han acumulado los máximos pedidos";
inline constexpr const char* kCaptionAcumular = "Acumular";
inline constexpr const char* kCountRefusal =
    "El número de máximos a acumular no puede ser mayor que 100";

// The count typed in Num_Max: the value of the text rounded half to even (2.5 -> 2,
// 3.5 -> 4), or nothing when the run cannot hold it (above 100, below the 16-bit range, or
// a number beyond the range of a double).
std::optional<std::int16_t> requested_count(std::string_view text);

// Starts the counters of a run: Modo_Acumula = modo, Grosor_Pedido = 1 when the run ends
// with the thickness, Indice_Acumula = 1.
void start_run(Workspace& ws, std::int16_t modo, bool grosor);

// The point a press takes, read from the read-out boxes: the wavelength (nm) and the
// intensity as numbers, and as the 32-bit values the tables keep. RunError 6 when either
// is beyond the range of a 32-bit float: then nothing is stored.
struct MarkedPoint {
    double lon = 0;
    double intensity = 0;
    float lon_stored = 0;
    float intensity_stored = 0;
};
MarkedPoint read_marked_point(std::string_view puntx, std::string_view punty);

// Stores entry Indice_Acumula of the run's mode: a maximum's wavelength, or a tracked
// peak's wavelength, intensity and `magnitud`. RunError 9 when the entry lies outside the
// tables (no run in force); nothing is stored then.
void store_entry(Workspace& ws, const MarkedPoint& p, float magnitud);

// The caption of "Acumular" after press k: "Máximo " and the text of k with its leading
// blank ("Máximo  1").
std::string press_caption(std::int16_t k);

// The tick that stands on a marked point: a vertical line at the point's x from
// y = 50 * I up to y = 50 * I + 20. Nothing when the range has no width (Lon1 = Lon2) or a
// coordinate would not be finite.
struct Tick {
    double x, y1, y2;
};
std::optional<Tick> mark_tick(const Workspace& ws, const MarkedPoint& p);

// Moves the count on after a press (Indice_Acumula + 1); true when that press completed
// the run.
bool advance_run(Workspace& ws);

}  // namespace lumo
