/*
 * Formats a neon calibration result and runs the window that shows it. calibration_table and
 * calibration_summary turn a WavelengthCalibration into fixed-column rows and a text of the
 * formula and coefficients. The window holds the result; chosen() picks the linear or the
 * quadratic fit by the checkbox, and show_calibration rebuilds the formula, table, captions and
 * residual plot from that choice each time it changes. The two apply buttons hand chosen() to the
 * callbacks the window was given.
 */
#include "ui/Calneon.h"

#include <algorithm>

#include "calibration/residual_plot.h"
#include "files/number_text.h"
#include "ui/messages.h"

namespace lumo {

namespace {

// A column of `width` characters holding `text` to its right.
std::string column(const std::string& text, std::size_t width) {
    // Text wider than its column is returned whole, so the later columns shift rather than the
    // text being cut.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string coefficient(double v, double sigma, int decimals) {
    return plain_text(v, decimals) + " ± " + plain_text(sigma, decimals);
}

}  // namespace

std::vector<std::string> calibration_table(const WavelengthCalibration& c) {
    std::vector<std::string> rows;
    rows.push_back(column("Línea", 6) + column("Leída (nm)", 13) + column("Tabulada (nm)", 15) +
                   column("Residuo (nm)", 14));
    // Lines are numbered from 1, in the order of c.lines.
    int k = 1;
    for (const CalibrationLine& l : c.lines) {
        rows.push_back(column(std::to_string(k++), 6) + column(fixed_text(l.read_nm, 4), 13) +
                       column(fixed_text(l.true_nm, 4), 15) +
                       column(fixed_text(l.residual_nm, 4), 14));
    }
    return rows;
}

std::string calibration_summary(const WavelengthCalibration& c) {
    std::string t = calibration_formula(c) + "\n";
    // c0 is shown with 5 decimals and c1 with 7.
    t += "c0 = " + coefficient(c.c[0], c.sigma_c[0], 5) +
         " nm    c1 = " + coefficient(c.c[1], c.sigma_c[1], 7);
    if (c.quadratic())
        t += "    c2 = " + bare_text(static_cast<float>(c.c[2])) + " ± " +
             bare_text(static_cast<float>(c.sigma_c[2])) + " /nm";
    return t;
}

Calneon::Calneon(Workspace& ws, Prompter& prompter, NeonCalibration result,
                 std::function<bool(const WavelengthCalibration&)> aplicar_barridos,
                 std::function<bool(const WavelengthCalibration&)> aplicar_espectro)
    : Form("Calneon"),
      ws_(ws),
      prompter_(prompter),
      result_(std::move(result)),
      aplicar_barridos_(std::move(aplicar_barridos)),
      aplicar_espectro_(std::move(aplicar_espectro)) {
    caption = "Calibración con lámpara de neón";
    size = {0, 0, 10080, 6960};
    add(label("Lab_Formula", "", {240, 120, 9600, 600}));
    Control& table = add(list_box("lstLineas", {240, 840, 5400, 4560}));
    table.font = Font{"Courier New", 9, false};
    add(label("Lab_Residuos", "", {5880, 840, 3960, 285}));
    add(canvas("Graf_Residuos", {5880, 1200, 3960, 3120}));
    add(label("Lab_Lecturas", "", {5880, 4380, 3960, 285}));
    add(check_box("Check_Cuadratico",
                  "Con término cuadrático (solo en los extremos de cada barrido)",
                  {5880, 4800, 3960, 495}))
        .on_click = [this] { Check_Cuadratico_Click(); };
    add(label("Lab_Curva", "Los residuos muestran una curvatura.", {5880, 5340, 3960, 285}));
    add(button("Bot_Aplicar", "Aplicar a los barridos siguientes", {240, 5880, 3375, 495}))
        .on_click = [this] { Bot_Aplicar_Click(); };
    add(button("Bot_Aplicar_Espectro", "Aplicar al espectro en pantalla", {3840, 5880, 3375, 495}))
        .on_click = [this] { Bot_Aplicar_Espectro_Click(); };
    add(button("Command1", "Cerrar", {7440, 5880, 2400, 495})).on_click = [this] {
        Command1_Click();
    };
    cancel_button = "Command1";
    default_button = "Command1";
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, prompter_, e); };
}

void Calneon::Form_Load() {
    // The checkbox and the curvature note are offered only when the residuals curve and a
    // quadratic fit exists.
    const bool offered = result_.curved && result_.quadratic.has_value();
    control("Check_Cuadratico").visible = offered;
    control("Lab_Curva").visible = offered;
    show_calibration();
}

const WavelengthCalibration& Calneon::chosen() const {
    // Falls back to the linear fit when no quadratic fit exists, even with the box checked.
    if (control("Check_Cuadratico").value && result_.quadratic) return *result_.quadratic;
    return *result_.linear;
}

void Calneon::show_calibration() {
    const WavelengthCalibration& c = chosen();
    control("Lab_Formula").caption = calibration_summary(c);
    Control& table = control("lstLineas");
    table.items = calibration_table(c);
    // No row is selected after the table is refilled.
    table.list_index = -1;
    // The residual plot's vertical range is symmetric: −residual_scale to +residual_scale.
    control("Lab_Residuos").caption = "Residuos (nm), de -" + plain_text(residual_scale(c), 4) +
                                      " a " + plain_text(residual_scale(c), 4);
    // lo and hi start at the first line and span every read wavelength. This assumes the
    // calibration has at least one line.
    double lo = c.lines.front().read_nm, hi = lo;
    for (const CalibrationLine& l : c.lines) {
        lo = std::min(lo, l.read_nm);
        hi = std::max(hi, l.read_nm);
    }
    control("Lab_Lecturas").caption =
        "Lectura: de " + plain_text(lo, 2) + " a " + plain_text(hi, 2) + " nm";
    draw_residuals(Graf_Residuos(), c);
}

void Calneon::Check_Cuadratico_Click() { show_calibration(); }

void Calneon::Bot_Aplicar_Click() {
    // The window closes only when the callback exists and reports that the calibration was
    // applied.
    if (aplicar_barridos_ && aplicar_barridos_(chosen())) close();
}

void Calneon::Bot_Aplicar_Espectro_Click() {
    // The window stays open whatever the result, so both kinds of apply can be used in turn.
    if (aplicar_espectro_) aplicar_espectro_(chosen());
}

void Calneon::Command1_Click() { close(); }

}  // namespace lumo
