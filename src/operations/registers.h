// The spectrum registers X, Y and Z: three places where the user parks a copy of the spectrum
// on screen, to draw it again, take it back, save it, or use it as the second operand of the
// arithmetic.
//
// A register keeps the values (RegistroX ...) and the range of the spectrum it was copied
// from: the start as held in Lon1 (Lon1_RegX, empty until the first copy) and the end rounded
// to a 32-bit float (Lon2_RegX, 0 until the first copy). It keeps no point count: every
// operation works on points 1 to the current Num_Puntos, so a register taken back after N
// has grown gives the later points whatever it held there before.
//
// The range check compares exactly, after widening the float end to double: an end
// wavelength a float holds exactly (800, 632.5) can match, one it cannot (632.8) never does.
#pragma once

#include <optional>
#include <string>

#include "workspace/workspace.h"

namespace lumo {

// One register's storage in the workspace; `r` is 'X', 'Y' or 'Z' (anything else is a fault
// of the caller: std::invalid_argument).
struct Register {
    PointArray& values;
    std::optional<double>& lon1;
    float& lon2;
};
struct ConstRegister {
    const PointArray& values;
    const std::optional<double>& lon1;
    const float& lon2;
};
Register register_of(Workspace& ws, char r);
ConstRegister register_of(const Workspace& ws, char r);

// Whether "Copiar en..." ever filled the register.
bool register_filled(const Workspace& ws, char r);

// The range check: the screen's range lon1..lon2 against a register's.
bool range_matches(double lon1, double lon2, const std::optional<double>& reg_lon1, float reg_lon2);
// The screen's range is the spectrum's own (spectrum_range), even while a zoom is in force.
bool range_matches(const Workspace& ws, char r);

// "Copiar en...": the register takes the spectrum's own range (spectrum_range: Lon1, Lon2, or
// the range saved by a zoom in force), the end as a float, and Espectro(1..Num_Puntos).
// RunError 6 when Lon2 is beyond a float, 9 when Num_Puntos exceeds the tables; either is
// raised before anything changes.
void copy_into_register(Workspace& ws, char r);

// Espectro(1..Num_Puntos) = the register's values (RunError 9 as above, before any change).
void copy_from_register(Workspace& ws, char r);

// The screen takes the register's range: Lon1 = Lon1_RegX, Lon2 = Lon2_RegX. The register
// must be filled.
void take_register_range(Workspace& ws, char r);

// The bytes of a register file: Num_Puntos, the register's own range (start as held, end as
// the float it is) and its values 1..Num_Puntos. No information texts follow, so the file
// loads as a spectrum with the range it was copied from. The register must be filled.
std::string register_file_bytes(const Workspace& ws, char r);

}  // namespace lumo
