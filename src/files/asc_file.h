// The spectrum data file (.ASC by convention), as bytes and as a plain record of what the
// file holds: what Salvar writes and Cargar reads. This module knows the file only; the
// spectrum on screen maps onto the record in operations/asc_workspace.h.
//
// One value per line, every line ending with CR LF, Windows-1252 bytes:
//   line 1            N, the number of points
//   line 2            start wavelength, nm
//   line 3            end wavelength, nm: one step beyond the last point, since point i
//                     lies at start + (i - 1) (end - start) / N
//   lines 4..N+3      intensities of points 1..N (32-bit floats, 7 digits at most)
//   lines N+4..N+17   the fourteen information texts, in double quotes
// Numbers are written bare ("500", "632.8", ".25", "1.5E-07"); texts with nothing escaped.
// A register file is the first N + 3 lines of this layout.
//
// Reading takes one value per line in order (see records.h for what the reader accepts from
// the laboratory's old files). The rules of reading:
//   - N = 0 stands for 500 points. Any other N must be a whole number from 1 to 5000: a larger,
//     negative or fractional count is refused.
//   - A file that ends before its N intensities is refused with error 62; a value that is not
//     a number, with error 13. The error comes with the line at which reading stopped.
//   - A file that ends right after its intensities, or part-way through its texts, is no
//     error: the texts present are read.
//   - A text is everything between the first and the last double quote of its line, so a
//     quote typed inside a text comes back whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/records.h"
#include "files/run_error.h"
#include "platform/prompter.h"

namespace lumo {

inline constexpr int kInfoTexts = 14;        // information texts that travel with the spectrum
inline constexpr int kMaxFilePoints = 5000;  // the most points a spectrum file may hold

// The data file dialog of the main window, for saving (asks before replacing a file) or
// opening: both filters offered ("Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC"),
// the .ASC one shown first, the name last chosen proposed. No extension is added: a name typed
// without one is used as typed.
FileRequest data_file_request(bool save, const std::string& last_name);

// What a spectrum file holds.
struct SpectrumRecord {
    double num_puntos = 0;           // N, line 1, written as it is
    double lon1 = 0;                 // start wavelength, nm
    double lon2 = 0;                 // end wavelength, nm
    std::vector<float> values;       // the intensities, point 1 first (N of them)
    std::vector<std::string> texts;  // the information texts, slot 0 first (14 of them)
};

// The bytes of the file of `record`, its values and texts in the order given.
std::string spectrum_record_bytes(const SpectrumRecord& record);

// Writes `values`, one a line: the intensity lines of the layout.
void write_values(RecordWriter& out, const std::vector<float>& values);

// What reading a spectrum file gave, up to where it stopped.
struct SpectrumFileRead {
    std::optional<double> num_puntos;  // N as it is to be held (0 already taken as 500)
    std::optional<double> lon1;        // start wavelength
    std::optional<double> lon2;        // end wavelength
    std::vector<float> points;         // intensities read, point 1 first
    std::vector<std::string> texts;    // information texts read, slot 0 first (at most 14)
    std::optional<RunError> error;     // what stopped the reading; nothing when it ended normally
    int error_line = 0;                // the line at which reading stopped, with an error

    // Whether the file was read to its end with all its fourteen texts.
    bool complete() const { return !error && texts.size() == kInfoTexts; }
};

SpectrumFileRead parse_spectrum_file(std::string_view bytes);

// The duration that information slot 9 holds ("110 s", as Condiciones writes it): the number
// at the start of the text without its last two characters (code points, not bytes). Nothing
// when the text is shorter than two characters; RunError 6 for a number beyond a double.
std::optional<double> duration_of_slot9(const std::string& slot9);

}  // namespace lumo
