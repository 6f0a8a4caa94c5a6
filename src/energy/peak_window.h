// The differences between the two windows that carry the peak fits, as one parameter struct:
// the energy window (Lumo_ene: the intensities Espectro against energy) and the absorption
// window (Alpha: the absorption coefficient Alfa in cm^-1 against energy). Every procedure of
// the fits takes the window's PeakWindow and works the same for both.
#pragma once

#include "plot/axes.h"
#include "workspace/workspace.h"

namespace lumo {

struct PeakWindow {
    enum class Data { Espectro, Alfa };
    Data data =
        Data::Espectro;       // the window's data; its working copy is Resto_Espectro or Resto_Alfa
    int first = 1, last = 0;  // the points of the window's range
    double x_lo = 0, x_hi = 0;  // energy axis: x = 500 (E - x_lo) / (x_hi - x_lo)
    double y_top = 10;          // value at the top of the canvas: y = 500 v / y_top
    double gauss_divisor = 1;   // the window's Gaussian: exp(-(E - E0)^2 / (divisor w^2))
    double ev_nm = 1239.8;      // the window's conversion: E (eV) = ev_nm / wavelength (nm)

    CanvasScale x_scale() const { return CanvasScale(x_lo, x_hi); }
    CanvasScale y_scale() const { return CanvasScale(0, y_top); }
};

// Lumo_ene: points 1..N, x from Ene_Inf to Ene_Sup, y = 50 v, Gaussian over w^2, 1239.8 eV nm.
PeakWindow energy_peak_window(const Workspace& ws);

// Alpha: points Alfa_Inicio..Alfa_Fin, x from Ener_Min to Ener_Max, y = 500 v / Alfa_Max,
// Gaussian over 2 w^2, 1240 eV nm.
PeakWindow absorption_peak_window(const Workspace& ws);

// The window's data at point i, and its working copy.
double data_value(const Workspace& ws, const PeakWindow& pw, int i);
NumberPointArray& working_copy(Workspace& ws, const PeakWindow& pw);
const NumberPointArray& working_copy(const Workspace& ws, const PeakWindow& pw);

}  // namespace lumo
