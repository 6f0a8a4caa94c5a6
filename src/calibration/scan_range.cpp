/*
 * Applies a neon calibration to a workspace's scan range and records it in info slot 1.
 * calibrate_scan_range keeps the raw readings in Lectura_Monocromador, so a later calibration
 * starts again from them. calibrate_spectrum maps the current range directly and forgets the
 * readings. record_calibration replaces any earlier record, found by kMarca.
 */
#include "calibration/scan_range.h"

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

const std::string kMarca = "Calibración neón ";
const std::string kSeparador = "; ";

// The same wavelength, as a number shown in a box and typed back keeps it (15 digits).
bool same(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// Slot 1 without the calibration's record.
std::string without_record(const std::string& text) {
    // Everything from the mark to the end is dropped, together with a "; " just before it. For
    // example, "Muestra; Calibración neón …" becomes "Muestra".
    const std::size_t at = text.find(kMarca);
    if (at == std::string::npos) return text;
    std::string rest = text.substr(0, at);
    if (rest.size() >= kSeparador.size() &&
        rest.compare(rest.size() - kSeparador.size(), kSeparador.size(), kSeparador) == 0)
        rest.erase(rest.size() - kSeparador.size());
    return rest;
}

}  // namespace

std::string calibration_info_text(const WavelengthCalibration& c) {
    std::string t = kMarca + c.fecha + ": " + calibration_formula(c, "lambda", "sigma");
    if (c.quadratic()) t += " (en los extremos)";
    return t;
}

bool records_calibration(const Workspace& ws) {
    return ws.Datos_Info(1).find(kMarca) != std::string::npos;
}

void record_calibration(Workspace& ws, const WavelengthCalibration* c) {
    std::string text = without_record(ws.Datos_Info(1));
    // The separator is added only when other text remains.
    if (c) text += (text.empty() ? "" : kSeparador) + calibration_info_text(*c);
    ws.Datos_Info(1) = text;
}

void calibrate_scan_range(Workspace& ws, const WavelengthCalibration* c) {
    double reading1 = ws.Lon1, reading2 = ws.Lon2;
    // The stored readings are used only while Lon1 and Lon2 still equal the calibrated values
    // stored with them.
    if (const auto& l = ws.Lectura_Monocromador;
        l && same(ws.Lon1, l->lon1) && same(ws.Lon2, l->lon2)) {
        reading1 = l->lectura1;
        reading2 = l->lectura2;
    }
    if (c) {
        const double lon1 = c->apply(reading1), lon2 = c->apply(reading2);
        if (std::isfinite(lon1) && std::isfinite(lon2)) {
            ws.Lon1 = lon1;
            ws.Lon2 = lon2;
            ws.Lectura_Monocromador = Workspace::LecturaCalibrada{reading1, reading2, lon1, lon2};
            record_calibration(ws, c);
            return;
        }
    }
    // Reached with no calibration, or with one that gives a non-finite range. The readings come
    // back and the record is removed.
    ws.Lon1 = reading1;
    ws.Lon2 = reading2;
    ws.Lectura_Monocromador.reset();
    record_calibration(ws, nullptr);
}

void calibrate_spectrum(Workspace& ws, const WavelengthCalibration& c) {
    // The current range is taken as the readings.
    const double lon1 = c.apply(ws.Lon1), lon2 = c.apply(ws.Lon2);
    if (!std::isfinite(lon1) || !std::isfinite(lon2)) return;
    ws.Lon1 = lon1;
    ws.Lon2 = lon2;
    ws.Lectura_Monocromador.reset();
    record_calibration(ws, &c);
}

}  // namespace lumo
