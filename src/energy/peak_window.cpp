#include "energy/peak_window.h"

#include <cmath>

namespace lumo {

namespace {
// A point index held in a number; one beyond the tables when it is not a whole number there,
// so the checked arrays refuse it.
int point_index(double v) {
    if (!(v >= -1 && v <= kMaxPuntos + 1)) return v < 0 ? -1 : kMaxPuntos + 1;
    return static_cast<int>(std::floor(v));
}
}  // namespace

PeakWindow energy_peak_window(const Workspace& ws) {
    PeakWindow pw;
    pw.data = PeakWindow::Data::Espectro;
    pw.first = 1;
    pw.last = ws.Num_Puntos > 0 ? point_index(ws.Num_Puntos) : 0;
    pw.x_lo = ws.Ene_Inf;
    pw.x_hi = ws.Ene_Sup;
    pw.y_top = 10;
    pw.gauss_divisor = 1;
    return pw;
}

PeakWindow absorption_peak_window(const Workspace& ws) {
    PeakWindow pw;
    pw.data = PeakWindow::Data::Alfa;
    pw.first = point_index(ws.Alfa_Inicio);
    pw.last = ws.Alfa_Fin;
    pw.x_lo = ws.Ener_Min;
    pw.x_hi = ws.Ener_Max;
    pw.y_top = ws.Alfa_Max;
    pw.gauss_divisor = 2;
    pw.ev_nm = 1240;
    return pw;
}

double data_value(const Workspace& ws, const PeakWindow& pw, int i) {
    return pw.data == PeakWindow::Data::Espectro ? static_cast<double>(ws.Espectro(i)) : ws.Alfa(i);
}

NumberPointArray& working_copy(Workspace& ws, const PeakWindow& pw) {
    return pw.data == PeakWindow::Data::Espectro ? ws.Resto_Espectro : ws.Resto_Alfa;
}

const NumberPointArray& working_copy(const Workspace& ws, const PeakWindow& pw) {
    return pw.data == PeakWindow::Data::Espectro ? ws.Resto_Espectro : ws.Resto_Alfa;
}

}  // namespace lumo
