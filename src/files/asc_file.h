// The spectrum data file (.ASC by convention), as bytes: what Salvar writes and Cargar reads.
//
// One value per line, every line ending with CR LF, Windows-1252 bytes:
//   line 1            N, the number of points (Num_Puntos)
//   line 2            start wavelength, nm (Lon1)
//   line 3            end wavelength, nm (Lon2): one step beyond the last point, since point i
//                     lies at Lon1 + (i - 1) (Lon2 - Lon1) / N
//   lines 4..N+3      intensities of points 1..N (Espectro, 32-bit floats, 7 digits at most)
//   lines N+4..N+17   the information texts of slots 0..13 (Datos_Info), in double quotes
// Numbers are written bare ("500", "632.8", ".25", "1.5E-07"); texts with nothing escaped.
// A register file is the first N + 3 lines of this layout.
//
// Reading takes one value per line in order (see records.h for what the reader accepts from
// the laboratory's old files). A file is read and checked whole before anything is stored:
// one that fails changes nothing in memory. The rules of loading:
//   - N = 0 stands for 500 points. Any other N must be a whole number from 1 to 5000: a larger,
//     negative or fractional count is refused.
//   - A file that ends before its N intensities is refused with error 62; a value that is not
//     a number, with error 13. The error comes with the line at which reading stopped.
//   - A file that ends right after its intensities, or part-way through its texts, is no
//     error: the texts present are read and the others keep their values.
//   - A text is everything between the first and the last double quote of its line, so a
//     quote typed inside a text comes back whole.
//   - When all fourteen texts were read, slot 9 ("110 s", written by Condiciones) gives the
//     sweep duration and, by the timer rule, the timer interval. A slot 9 too short to hold
//     " s", or a duration whose interval the timer cannot take (0 ms or less, or beyond
//     32 bits), gives no timing: the duration and the timer stay as they were, and the
//     spectrum itself loads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/records.h"
#include "files/run_error.h"
#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr int kInfoTexts = 14;  // slots 0..13 of Datos_Info travel with the spectrum

// The data file dialog of the main window, for saving (asks before replacing a file) or
// opening: both filters offered ("Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC"),
// the .ASC one shown first, the name last chosen proposed. No extension is added: a name typed
// without one is used as typed.
FileRequest data_file_request(bool save, const std::string& last_name);

// The bytes of the spectrum file of the spectrum on screen: Num_Puntos, its own range (Lon1,
// Lon2, or the range saved by a zoom in force: operations/own_range.h),
// Espectro(1..Num_Puntos) and Datos_Info(0..13). RunError 9 when Num_Puntos exceeds the
// tables; the bytes are built whole before any file is touched.
std::string spectrum_file_bytes(const Workspace& ws);

// Writes values(1..num_puntos), one a line: the intensity lines of the layout.
void write_intensities(RecordWriter& out, double num_puntos, const PointArray& values);

// Duration and timer interval carried by a loaded file.
struct ScanTiming {
    double duracion = 0;         // s
    std::int32_t intervalo = 0;  // ms, at least 1
};

// The timing of information slot 9 for N points: the number at the start of the text
// without its last two characters, and Int(1000 * duration / N - 20). Nothing when the text
// is shorter than two characters or the interval is not one the timer can take.
std::optional<ScanTiming> timing_from_slot9(const std::string& slot9, double num_puntos);

// What reading a spectrum file gave, up to where it stopped.
struct SpectrumFileRead {
    std::optional<double> num_puntos;  // N as it is to be held (0 already taken as 500)
    std::optional<double> lon1;        // start wavelength (for Lon1_Aux)
    std::optional<double> lon2;        // end wavelength
    std::vector<float> points;         // intensities read, point 1 first
    std::vector<std::string> texts;    // information texts read, slot 0 first (at most 14)
    std::optional<ScanTiming> timing;  // only when all fourteen texts were read
    std::optional<RunError> error;     // what stopped the reading; nothing when it ended normally
    int error_line = 0;                // the line at which reading stopped, with an error
};

SpectrumFileRead parse_spectrum_file(std::string bytes);

// Stores a read that ended without an error into Num_Puntos, Lon1_Aux, Espectro(1..),
// Datos_Info(0..) and, with a timing, Duracion and Intervalo_Reloj; a read with an error
// stores nothing. The range on screen (Lon1, Lon2) is the caller's business.
void store_spectrum_read(Workspace& ws, const SpectrumFileRead& read);

}  // namespace lumo
