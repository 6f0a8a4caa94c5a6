// The hand fit of peaks, the same for the energy and the absorption window (the window's
// differences come in its PeakWindow):
//   1. "Forma de pico": the shape is chosen, the data are copied into the working copy and
//      the table of accumulated peaks is emptied.
//   2. "Parámetros": the marking buttons "Energía( k)" and "Anchura( k)" appear.
//   3. "Energía" takes the maximum from the read-out boxes, "Anchura" the half width from the
//      x box; once both are marked the model curve Pico_Calculado is computed.
//   4. "Dibujar pico" draws it; "Acumular pico" stores the marks in the table; "Sustraer pico
//      ajustado" takes the curve off the working copy and draws the rest.
//   5. "Dibujar picos acumulados" computes and draws the sum of the table's peaks in the
//      current shape; "Salvar parámetros" writes the table (peak_file.h).
// Every drawing computes all its positions first: when one cannot be placed (equal axis
// limits, RunError 11; a value beyond the canvas, RunError 6) nothing of that curve is drawn,
// and the drawing colour and width go back to what they were (black, 1 pixel) all the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "energy/peak_window.h"
#include "platform/surface.h"
#include "workspace/workspace.h"

namespace lumo {

inline constexpr int kMaxPicos = 20;  // slots of the table of accumulated peaks

// Drawing colours of the fits (palette indices).
inline constexpr int kColourPeak = 9;      // light blue: the marked peak
inline constexpr int kColourSum = 12;      // light red: the sum of the accumulated peaks
inline constexpr int kColourRefined = 10;  // light green: the refined sum

struct Peak {
    double energia = 0;  // E0, eV
    double altura = 0;   // A, in the window's y unit
    double anchura = 0;  // w, half width, eV
    double eta = 0.5;    // the pseudo-Voigt's mixing, 0..1; the other shapes ignore it
};

// "Forma de pico", after the dialog: the working copy takes the data over the window's range
// and Indice_Pico goes back to 1.
void start_peak_fit(Workspace& ws, const PeakWindow& pw);

// The captions of the marking buttons for the peak of slot Indice_Pico: "Energía( 1)",
// "Anchura( 1)".
std::string marking_caption(const std::string& word, double indice_pico);

// "Energía": Pico_Energia and Pico_Altura from the texts of the x and y read-out boxes; a
// newly marked peak's mixing η starts at 0.5.
void mark_energy(Workspace& ws, std::string_view x_text, std::string_view y_text);

// "Anchura": Pico_Anchura = |x - Pico_Energia| from the x read-out box. True when "Energía"
// was pressed since "Parámetros": the marking is then complete, and the window hides its
// buttons and computes the curve (Calcular_Pico).
bool mark_width(Workspace& ws, std::string_view x_text);

// Calcular_Pico: Pico_Calculado over the window's range, for the marked peak in the shape of
// Tipo_Pico (nothing for an unknown shape). Computed whole before it is stored.
void Calcular_Pico(Workspace& ws, const PeakWindow& pw);

// Dibujar_Pico: Pico_Calculado over the range, width 2, light blue.
void Dibujar_Pico(const Workspace& ws, const PeakWindow& pw, Surface& canvas);

// "Acumular pico": stores the marks in slot Indice_Pico and moves it on. False, and nothing
// stored, when the table already holds its 20 peaks.
bool Acumular_Pico(Workspace& ws);

// "Sustraer pico ajustado": working copy minus Pico_Calculado over the range, drawn in black,
// width 2. When the rest cannot be drawn the working copy stays as it was.
void Sustraer_Pico(Workspace& ws, const PeakWindow& pw, Surface& canvas);

// The peaks of the table, slot 1 first.
std::vector<Peak> table_peaks(const Workspace& ws);

// The sum of `peaks` in the shape of Tipo_Pico at each point of the window's range, as
// 32-bit floats, first point first (all 0 for an unknown shape).
std::vector<float> peak_sum(const Workspace& ws, const PeakWindow& pw,
                            const std::vector<Peak>& peaks);

// Pico_Calculado takes a sum curve (one value per point of the range), zeroed first over 1..N
// and the range.
void store_sum_curve(Workspace& ws, const PeakWindow& pw, const std::vector<float>& sum);

// Dibujar_Picos_Acumulados: Pico_Calculado is zeroed over 1..N and the window's range, takes
// the sum of the table's peaks over the range, and is drawn in light red, width 2.
void Dibujar_Picos_Acumulados(Workspace& ws, const PeakWindow& pw, Surface& canvas);

// Draws `values` (one per point of the range) against Energia in `colour`, width 2, then puts
// the canvas's colour and width back.
void draw_range_curve(const Workspace& ws, const PeakWindow& pw, Surface& canvas,
                      const std::vector<double>& values, int colour);

}  // namespace lumo
