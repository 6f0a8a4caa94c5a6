// The main window's part in the wavelength calibration: the menu "Calibración", the
// calibration in force for the scans and its file, the scans' range from it and the status
// line that says whether one is in force.
#include <utility>

#include "calibration/calibration_file.h"
#include "calibration/line_search.h"
#include "calibration/scan_range.h"
#include "files/run_error.h"
#include "plot/canvas.h"
#include "ui/Calneon.h"
#include "ui/Lumo.h"
#include "ui/messages.h"

namespace lumo {

namespace {
// Shown when there is nothing to calibrate: by calibrate_on_screen when Num_Puntos is below 1, and
// by Calib_Neon_Click when spectrum_points gives nothing.
const char* const kNoSpectrum =
    "No hay ningún espectro en pantalla: hacer antes un barrido de la lámpara de neón (o cargar "
    "uno).";
const char* const kNoCalibration =
    "No hay ninguna calibración en vigor: hacer una con \"Calibrar con lámpara de neón\".";
// show_notice finds the old notice by this prefix, so calibration_notice must begin with it;
// otherwise a stale notice would stay on the status line next to the new one.
const char* const kCalibrationMark = "Calibración neón ";
const char* const kSeparator = " · ";
}  // namespace

void Lumo::wire_calibration_menu() {
    on_menu("Calib_Neon", [this] { Calib_Neon_Click(); });
    on_menu("Calib_Aplicar", [this] { Calib_Aplicar_Click(); });
    on_menu("Calib_Quitar", [this] { Calib_Quitar_Click(); });
}

// Points into calibracion_, or is null when none is in force; the pointer is good only until
// calibracion_ is reset or reassigned.
const WavelengthCalibration* Lumo::calibracion() const {
    return calibracion_ ? &*calibracion_ : nullptr;
}

std::string Lumo::calibration_notice() const {
    // With no calibration the notice is empty, so show_notice then only removes the old one.
    if (!calibracion_) return "";
    return kCalibrationMark + calibracion_->fecha + " en vigor";
}

namespace {
// The status line with the calibration's notice last (show_scan_status puts it there).
void show_notice(Control& line, const std::string& notice) {
    std::string& c = line.caption;
    // Example: "Barrido terminado · Calibración neón X en vigor" has the mark preceded by " · ",
    // so the cut starts at the separator and leaves "Barrido terminado". Everything after the mark
    // goes too, so this relies on the notice being last.
    const std::size_t at = c.find(kCalibrationMark);
    if (at != std::string::npos) {
        const std::string sep = kSeparator;
        const std::size_t from =
            at >= sep.size() && c.compare(at - sep.size(), sep.size(), sep) == 0 ? at - sep.size()
                                                                                 : at;
        c.erase(from);
    }
    // The separator is added only when text is left before the notice.
    if (!notice.empty()) c += (c.empty() ? "" : kSeparator) + notice;
}
}  // namespace

void Lumo::load_calibration() {
    const std::string path = calibration_file_path(settings_.ini_path);
    try {
        // Without a stored file the calibration and the neon offset stay as they were.
        if (const auto stored = Leer_Calibracion(path)) {
            calibracion_ = stored->calibracion;
            ruby_settings_.neon_offset = stored->desplazamiento_neon;
        }
    } catch (const RunError& e) {
        // Never a calibration half read: the scans go uncalibrated, and the user is told.
        calibracion_.reset();
        Mensaje(kTituloAviso, "No se ha podido leer la calibración guardada en " + path + " (" +
                                  e.description +
                                  "): los barridos se harán sin calibración de longitud de onda "
                                  "y con el desplazamiento del neón del laboratorio.");
    }
    // Runs on success and on failure, so after a failed read no earlier notice is left on the
    // line.
    show_notice(control("Barra_Estado"), calibration_notice());
}

// The calibration and the neon offset are written together to one file. On failure the user is
// told and false is returned; callers change their members only on true, so memory and disk stay
// in step.
bool Lumo::save_calibration(const std::optional<WavelengthCalibration>& c, double neon_offset) {
    StoredCalibration s;
    s.calibracion = c;
    s.desplazamiento_neon = neon_offset;
    const std::string path = calibration_file_path(settings_.ini_path);
    try {
        Escribir_Calibracion(path, s);
    } catch (const RunError& e) {
        Mensaje(kTituloError, "No se ha podido guardar la calibración en " + path + ": " +
                                  e.description + ". No se ha cambiado nada.");
        return false;
    }
    return true;
}

bool Lumo::save_neon_offset(double nm) {
    // The calibration in force is written again with the new offset; the member changes only after
    // the write succeeds.
    if (!save_calibration(calibracion_, nm)) return false;
    ruby_settings_.neon_offset = nm;
    return true;
}

void Lumo::calibrate_scan() {
    const double lon1 = ws_.Lon1, lon2 = ws_.Lon2;
    // The scan range may move with the calibration; the axis is redrawn only when Lon1 or Lon2
    // changed. Menu_Lanzar_Click calls this before start_scan.
    calibrate_scan_range(ws_, calibracion());
    if (ws_.Lon1 == lon1 && ws_.Lon2 == lon2) return;
    Cls();
    Dibujar_Ejes();
}

bool Lumo::use_calibration(const WavelengthCalibration& c) {
    // Saved with the current neon offset first; if the write fails, nothing changes.
    if (!save_calibration(c, ruby_settings_.neon_offset)) return false;
    calibracion_ = c;
    show_notice(control("Barra_Estado"), calibration_notice());
    Mensaje(kTituloInformacion,
            "Calibración en vigor para los barridos siguientes: " + calibration_formula(c) +
                (c.quadratic() ? " (el término cuadrático corrige el principio y el final de "
                                 "cada barrido; los puntos entre ellos siguen equiespaciados)"
                               : "") +
                ".");
    return true;
}

bool Lumo::calibrate_on_screen(const WavelengthCalibration& c) {
    if (refuse_while_scanning()) return false;
    // Written as a negation so that a NaN count is refused too.
    if (!(ws_.Num_Puntos >= 1)) {
        Mensaje(kTituloAviso, kNoSpectrum);
        return false;
    }
    if (records_calibration(ws_) &&
        Mensaje(kTituloAviso,
                "El espectro en pantalla ya lleva una calibración (" + ws_.Datos_Info(1) +
                    "). ¿Aplicarle otra sobre ella?",
                Buttons::YesNo) != Answer::Yes)
        return false;
    // The zoom ends before calibrate_spectrum changes the wavelengths, and the whole plot is then
    // redrawn on the new axis.
    end_zoom();
    calibrate_spectrum(ws_, c);
    Cls();
    Graf_Espectro_Paint();
    Dibujar_Ejes();
    draw_points(Graf_Espectro(), ws_, ws_.Espectro);
    return true;
}

void Lumo::Calib_Neon_Click() {
    if (refuse_while_scanning()) return;
    const auto points = spectrum_points(ws_);
    if (!points) {
        Mensaje(kTituloAviso, kNoSpectrum);
        return;
    }
    pointer = MousePointer::Hourglass;
    // The hourglass is shown only while the lines are searched. Without a linear fit, refusal
    // holds the reason for the user.
    NeonCalibration result = calibrate_neon(*points, pf_.clock.short_date());
    pointer = MousePointer::Default;
    if (!result.linear) {
        Mensaje(kTituloAviso, result.refusal);
        return;
    }
    // Calneon gets two actions: put the calibration in force for later scans, or apply it to the
    // spectrum on screen.
    Calneon window(
        ws_, pf_.prompter, std::move(result),
        [this](const WavelengthCalibration& c) { return use_calibration(c); },
        [this](const WavelengthCalibration& c) { return calibrate_on_screen(c); });
    pf_.prompter.show_modal(window);
}

void Lumo::Calib_Aplicar_Click() {
    if (!calibracion_) {
        Mensaje(kTituloAviso, kNoCalibration);
        return;
    }
    calibrate_on_screen(*calibracion_);
}

void Lumo::Calib_Quitar_Click() {
    if (!calibracion_) {
        Mensaje(kTituloAviso, "No hay ninguna calibración en vigor.");
        return;
    }
    if (Mensaje(kTituloAviso,
                "Los barridos siguientes se harán sin la calibración del " + calibracion_->fecha +
                    " (" + calibration_formula(*calibracion_) + "). ¿Quitarla?",
                Buttons::YesNo) != Answer::Yes)
        return;
    // The file is written without a calibration first; the member and the notice are cleared only
    // if that write succeeds.
    if (!save_calibration(std::nullopt, ruby_settings_.neon_offset)) return;
    calibracion_.reset();
    show_notice(control("Barra_Estado"), "");
}

}  // namespace lumo
