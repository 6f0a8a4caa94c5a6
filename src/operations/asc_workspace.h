// The spectrum on screen and the spectrum file (files/asc_file.h): what Salvar puts into the
// file's record and what Cargar takes from it, with the timing that information slot 9
// carries.
//
//   - The record of the spectrum on screen: Num_Puntos, its own range (Lon1, Lon2, or the
//     range saved by a zoom in force: own_range.h), Espectro(1..Num_Puntos) and
//     Datos_Info(0..13).
//   - A read stores into Num_Puntos, Lon1_Aux, Espectro(1..), Datos_Info(0..); the range on
//     screen (Lon1, Lon2) is the caller's business. A file read with an error stores nothing,
//     so a file that fails changes nothing in memory; texts missing at the end of a file keep
//     their values.
//   - When all fourteen texts were read, slot 9 ("110 s", written by Condiciones) gives the
//     sweep duration and, by the timer rule, the timer interval. A slot 9 too short to hold
//     " s", or a duration whose interval the timer cannot take (0 ms or less, or beyond 32
//     bits), gives no timing: the duration and the timer stay as they were, and the spectrum
//     itself loads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/asc_file.h"
#include "files/records.h"
#include "workspace/workspace.h"

namespace lumo {

// The record of the spectrum on screen. RunError 9 when Num_Puntos exceeds the tables.
SpectrumRecord spectrum_record(const Workspace& ws);

// The bytes of the spectrum file of the spectrum on screen, built whole before any file is
// touched.
std::string spectrum_file_bytes(const Workspace& ws);

// Writes values(1..num_puntos), one a line: the intensity lines of the layout.
void write_intensities(RecordWriter& out, double num_puntos, const PointArray& values);

// Duration and timer interval carried by a loaded file.
struct ScanTiming {
    double duracion = 0;         // s
    std::int32_t intervalo = 0;  // ms, at least 1
};

// The timing of information slot 9 for N points: its duration (asc_file.h) and
// Int(1000 * duration / N - 20). Nothing when the text is shorter than two characters or the
// interval is not one the timer can take.
std::optional<ScanTiming> timing_from_slot9(const std::string& slot9, double num_puntos);

// The timing a read brings: only a read without an error that holds all fourteen texts.
std::optional<ScanTiming> loaded_timing(const SpectrumFileRead& read);

// Stores a read that ended without an error (see above) and, with its timing, Duracion and
// Intervalo_Reloj, the interval then counting as one that came from the duration. Returns the
// timing stored, for the caller to set the timer to.
std::optional<ScanTiming> store_spectrum_read(Workspace& ws, const SpectrumFileRead& read);

}  // namespace lumo
