/*
 * Runs the pressure window. The constructor lays out the boxes, buttons and the three menus and
 * wires each to its handler; Form_Load fills the boxes from the workspace and the ruby settings.
 * Calcular_Presion is the hub: the load, a new marking, the focus in mode 2, each change of scale,
 * λ0, temperature or neon offset, and each fit all end there. It reads the ruby wavelength from
 * the workspace in mode 1 or from the box in mode 2, writes ws_.Presion and refreshes Lab_Escala
 * and, once a fit has been made, Lab_Ajuste. Every settings change is written to ini_path_ before
 * the pressure is recomputed.
 */
#include "ui/Calcpres.h"

#include <algorithm>
#include <cmath>

#include "calibration/line_search.h"
#include "calibration/sigma_text.h"
#include "files/number_text.h"
#include "files/run_error.h"
#include "plot/axes.h"
#include "plot/canvas.h"
#include "pressure/pressure_file.h"
#include "pressure/ruby_fit.h"
#include "ui/Pres.h"
#include "ui/file_kinds.h"
#include "ui/messages.h"
#include "ui/pressure_preferences.h"

namespace lumo {

namespace {
// Palette index handed to palette() for the pen that draws the fit.
constexpr int kColourRuby = 10;  // light green: the fitted ruby over the spectrum
const char* const kFiltroPre = "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.PRE)|*.PRE";
const char* const kTablaLlena =
    "La tabla de medidas está llena: tiene 100 medidas. Sálvela; para empezar otra, cargue un "
    "fichero .PRE o reinicie el programa.";
const char* const kFactorNulo =
    "El factor de presión de membrana debe ser un número distinto de cero (mV/bar). No se ha "
    "acumulado la medida.";
const char* const kTemperaturaFuera =
    "La temperatura debe estar entre 0 y 900 K. Se calcula sin corrección de temperatura.";
const char* const kLambda0Fuera =
    "λ0 debe ser una longitud de onda positiva (nm). Se usa el cero del laboratorio.";

// The Escala submenu in this order: the item name, and the scale its click puts in force.
const std::pair<const char*, RubyScale> kEscalas[] = {
    {"Escala_Laboratorio", RubyScale::Laboratorio},
    {"Escala_Mao", RubyScale::Mao1986},
    {"Escala_Dewaele", RubyScale::Dewaele2008},
    {"Escala_Ruby2020", RubyScale::Ruby2020},
};

// True for an empty string as well as for one of spaces and tabs only. A cleared λ0 or temperature
// box therefore unsets the setting with no message.
bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }
}  // namespace

Calcpres::Calcpres(Workspace& ws, Platform& platform, Form& main, RubySettings& settings,
                   std::string ini_path)
    : Form("Calcpres"),
      ws_(ws),
      pf_(platform),
      main_(main),
      settings_(settings),
      ini_path_(std::move(ini_path)) {
    // Beside the main window's plot, under its menus and clear of its buttons.
    beside_form = &main;
    beside_control = "Graf_Espectro";
    caption = "Cálculo de la presión";
    // Every caption whole, and a row at the bottom for the ruby's fit and its three lines.
    size = {0, 0, 6375, 7440};
    const int w = 1215, h = 285;
    add(label("Label5", "Número de medida", {960, 120, 0, 0}));
    add(text_box("Text_NPresion", {4560, 120, w, h}));
    add(label("Label1", "Lambda rubí (nm)", {960, 720, 0, 0}));
    add(text_box("Text_Rubi", {4560, 720, w, h}));
    add(label("Label2", "Lambda neon (nm):", {960, 1320, 0, 0}));
    add(text_box("Text_Neon", {4560, 1320, w, h}));
    add(label("Label3", "Presion (Kbar):", {960, 1920, 0, 0}));
    add(text_box("Text_Presion", {4560, 1920, w, h})).on_got_focus = [this] {
        Text_Presion_GotFocus();
    };
    add(label("LabPresMembra", "Presion membrana (mV):", {960, 2520, 0, 0}));
    add(text_box("Text_PresMembra", {4560, 2520, w, h}));
    // Two lines in a box of its own, left of its text box.
    add(label("LabFPM", "Factor de presión de membrana (mV/bar)", {960, 3030, 3480, 495}));
    add(text_box("Text_FacPresMembra", {4560, 3120, w, h}));
    add(button("Command1", "Acumular", {4560, 3600, w, 375})).on_click = [this] {
        Command1_Click();
    };
    // The zero and the temperature of the ruby scale, and the scale in force.
    add(label("Label6", "λ0 (nm)", {960, 4200, 0, 0}));
    add(text_box("Text_Lambda0", {2760, 4200, w, h})).on_lost_focus = [this] {
        Text_Lambda0_LostFocus();
    };
    add(button("Bot_Lambda0", "Tomar λ0", {4560, 4155, w, 375})).on_click = [this] {
        Bot_Lambda0_Click();
    };
    add(label("Label7", "Temperatura (K)", {960, 4680, 0, 0}));
    add(text_box("Text_Temperatura", {2760, 4680, w, h})).on_lost_focus = [this] {
        Text_Temperatura_LostFocus();
    };
    // Two lines: the scale, λ0 and the temperature in force do not fit in one.
    add(label("Lab_Escala", "", {960, 5100, 5295, 480}));
    // The ruby fitted by itself, and the neon offset taken from it.
    add(button("Bot_Ajustar", "Ajustar R1 y R2", {960, 5700, 2175, 375})).on_click = [this] {
        Bot_Ajustar_Click();
    };
    add(button("Bot_Desplazamiento", "Tomar desplazamiento del neón", {3240, 5700, 3015, 375}))
        .on_click = [this] { Bot_Desplazamiento_Click(); };
    // Three lines: R1 (and the neon line), then the pressure in kbar and GPa with the scale.
    add(label("Lab_Ajuste", "", {960, 6180, 5295, 735}));

    // Each item captures its own scale by value, so its click and its tick refer to that item
    // alone. The tick re-reads settings_.scale each time, so it follows a change made by any path.
    std::vector<MenuItem> escalas;
    for (const auto& [name, scale] : kEscalas) {
        const RubyScale s = scale;
        escalas.push_back(item(name, scale_name(s), [this, s] { Escala_Click(s); }));
        escalas.back().checked = [this, s] { return settings_.scale == s; };
    }
    menu().push_back(submenu("Pres_Fichero", "Fichero",
                             {
                                 item("Pres_Salvar", "Salvar", [this] { Pres_Salvar_Click(); }),
                                 item("Pres_Cargar", "Cargar", [this] { Pres_Cargar_Click(); }),
                                 item("Pres_Cerrar", "Cerrar", [this] { Pres_Cerrar_Click(); }),
                             }));
    menu().push_back(
        submenu("Pres_Grafica", "Gráfica",
                {item("Pres_Mostar", "Mostrar gráfica", [this] { Pres_Mostar_Click(); })}));
    menu().push_back(submenu("Pres_Escala", "Escala", std::move(escalas)));
    on_load = [this] { Form_Load(); };
    // Any exception that escapes a handler of this window is reported through report_unhandled.
    on_error = [this](const std::exception& e) { report_unhandled(ws_, pf_.prompter, e); };
}

// An unset λ0 or temperature shows as an empty box, not as 0. In mode 1, Lineas_Marcadas shows the
// neon row and computes the pressure at once. In any other mode the neon row is hidden and only
// the scale caption is set; the pressure waits for the focus.
void Calcpres::Form_Load() {
    // The zero and the temperature in force, as the user left them.
    control("Text_Lambda0").text = settings_.lambda0 ? number_text(*settings_.lambda0) : "";
    control("Text_Temperatura").text = settings_.kelvin ? number_text(*settings_.kelvin) : "";
    // Put back to mV because Command1_Click switches the caption to bar once a measurement is
    // stored.
    control("LabPresMembra").caption = "Presión membrana (mV)";
    if (ws_.Modo_Presion == 1) {
        Lineas_Marcadas();
    } else {
        control("Label2").visible = false;
        control("Text_Neon").visible = false;
        show_scale();
    }
    control("Text_FacPresMembra").text = number_text(ws_.Factor_Pres_Membrana);
    control("Text_NPresion").text = number_text(ws_.Num_Medida);
}

void Calcpres::Lineas_Marcadas() {
    control("Label2").visible = true;
    control("Text_Neon").visible = true;
    control("Text_Rubi").text = number_text(ws_.Lambda_Rubi);
    control("Text_Neon").text = number_text(ws_.Lambda_Neon);
    Calcular_Presion();
}

// In mode 1, ruby_pressure is called whatever the ruby value. In mode 2 it is called only when the
// box reads above 0. When ruby_pressure gives no value as well, the box is cleared in the same
// way. show_fit runs only after a pressure is found.
void Calcpres::Calcular_Presion() {
    const bool neon = ws_.Modo_Presion == 1;
    const double rubi = neon ? ws_.Lambda_Rubi : text_value(control("Text_Rubi").text);
    show_scale();
    // Without a positive wavelength in the ruby box the spectrometer's formula has no value
    // (an empty box would read as 0 nm, -2484 kbar): the box stays empty, Presion is kept.
    std::optional<float> p;
    if (neon || rubi > 0) p = ruby_pressure(settings_, neon, rubi, ws_.Lambda_Neon);
    if (!p) {
        control("Text_Presion").text.clear();
        return;
    }
    ws_.Presion = *p;
    control("Text_Presion").text = number_text(ws_.Presion);
    show_fit();
}

void Calcpres::show_scale() {
    control("Lab_Escala").caption =
        scale_caption(settings_, ws_.Modo_Presion == 1, ws_.Lambda_Neon);
}

// In mode 1 the focus does nothing: the pressure was already computed from the marked lines.
void Calcpres::Text_Presion_GotFocus() {
    if (ws_.Modo_Presion == 2) Calcular_Presion();
}

void Calcpres::Command1_Click() {
    // The valid slots run from 1 to kMaxEntradas. Once the last slot is filled, Num_Medida is one
    // past it, and every later click is refused here until a .PRE load or a restart.
    if (ws_.Num_Medida < 1 || ws_.Num_Medida > kMaxEntradas) {
        Mensaje(kTablaLlena);
        return;
    }
    // A factor of 0 is refused here, which also keeps the division below from being by zero.
    const double factor = text_value(control("Text_FacPresMembra").text);
    if (factor == 0) {
        Mensaje(kFactorNulo);
        return;
    }
    // Both values are worked out before either is stored: one that cannot be kept (beyond a
    // double or a float) is reported and the table stays as it was.
    const double membrana = checked_divide(text_value(control("Text_PresMembra").text), factor);
    const float presion = to_float(text_value(control("Text_Presion").text));
    // Both values go into the same slot, Num_Medida, so each pair stays together. Neither slot nor
    // the counter is touched if either conversion above throws.
    ws_.Pres_Membrana(ws_.Num_Medida) = membrana;
    ws_.Presion_Medida(ws_.Num_Medida) = presion;
    // The membrane box now holds the value in bar, so the caption is switched to match. Form_Load
    // switches it back to mV.
    control("LabPresMembra").caption = "Presión membrana (Bar)";
    control("Text_PresMembra").text = number_text(membrana);
    // Moves to the next slot, and the number box follows it.
    ++ws_.Num_Medida;
    control("Text_NPresion").text = number_text(ws_.Num_Medida);
}

// The save kind picks the proposed name and the check before replacing a file. A cancelled dialog
// or a refused replacement leaves Fichero_Datos as it was.
void Calcpres::Pres_Salvar_Click() {
    const SaveKind kind = presiones_save();
    const auto path =
        pf_.prompter.choose_file(file_request(true, kFiltroPre, proposed_save_name(ws_, kind)));
    if (!path || !may_replace(ws_, pf_.prompter, *path, kind)) return;
    ws_.Fichero_Datos = *path;
    Salvar_Presiones();
}

void Calcpres::Pres_Cargar_Click() {
    // The open dialog starts from the current data file. Fichero_Datos changes only when a file is
    // chosen.
    const auto path = pf_.prompter.choose_file(file_request(false, kFiltroPre, ws_.Fichero_Datos));
    if (!path) return;
    ws_.Fichero_Datos = *path;
    Cargar_Presiones();
}

// The hourglass goes on the main window, not on this one. A RunError is caught here, so the
// pointer is set back after a failed write.
void Calcpres::Salvar_Presiones() {
    main_.pointer = MousePointer::Hourglass;
    try {
        lumo::Salvar_Presiones(ws_, ws_.Fichero_Datos);
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(ws_, pf_.prompter, e);
    }
    main_.pointer = MousePointer::Default;
}

void Calcpres::Cargar_Presiones() {
    main_.pointer = MousePointer::Hourglass;
    // Passed by reference, so the line reached when the read fails can be named in the report.
    int line = 0;
    try {
        lumo::Cargar_Presiones(ws_, ws_.Fichero_Datos, line);
        // The number box is refreshed only when the load succeeds.
        control("Text_NPresion").text = number_text(ws_.Num_Medida);
    } catch (const RunError& e) {
        report_read_error(ws_, pf_.prompter, e, ws_.Fichero_Datos, line);
    }
    main_.pointer = MousePointer::Default;
}

void Calcpres::Pres_Cerrar_Click() { close(); }

void Calcpres::Pres_Mostar_Click() {
    // A new plot is built on each click and shown modally, so this handler returns only when the
    // plot closes.
    Pres plot(ws_, pf_.prompter, pf_.printer);
    pf_.prompter.show_modal(plot);
}

// The scale is stored before the recompute, so the configuration holds it even if the computation
// fails.
void Calcpres::Escala_Click(RubyScale scale) {
    settings_.scale = scale;
    store_pressure_preferences(ini_path_, ws_, settings_);
    Calcular_Presion();
}

void Calcpres::Bot_Lambda0_Click() {
    // Copies the ruby box's text as it stands, then runs the same check and store as leaving the
    // λ0 box.
    control("Text_Lambda0").text = control("Text_Rubi").text;
    Text_Lambda0_LostFocus();
}

void Calcpres::Text_Lambda0_LostFocus() {
    const std::string& t = control("Text_Lambda0").text;
    // Reset first, so a blank box or a refused value leaves λ0 unset. The message then says the
    // laboratory zero is used.
    settings_.lambda0.reset();
    if (!blank(t)) {
        const double v = text_value(t);
        if (usable_lambda0(v))
            settings_.lambda0 = v;
        else
            Mensaje(kLambda0Fuera);
    }
    store_pressure_preferences(ini_path_, ws_, settings_);
    Calcular_Presion();
}

void Calcpres::Text_Temperatura_LostFocus() {
    const std::string& t = control("Text_Temperatura").text;
    settings_.kelvin.reset();
    if (!blank(t)) {
        const double v = text_value(t);
        // A temperature for which temperature_shift_nm gives no shift is refused. The setting
        // stays unset, so no temperature correction is applied.
        if (temperature_shift_nm(v))
            settings_.kelvin = v;
        else
            Mensaje(kTemperaturaFuera);
    }
    store_pressure_preferences(ini_path_, ws_, settings_);
    Calcular_Presion();
}

void Calcpres::Bot_Ajustar_Click() {
    // No value here means there is no ruby spectrum on screen to fit.
    const auto points = spectrum_points(ws_);
    if (!points) {
        Mensaje("No hay ningún espectro del rubí en pantalla que ajustar.");
        return;
    }
    const bool neon = ws_.Modo_Presion == 1;
    main_.pointer = MousePointer::Hourglass;
    const RubyFit f = fit_ruby(*points, neon);
    main_.pointer = MousePointer::Default;
    // A non-empty refusal means the fit failed. Nothing in the workspace or the boxes has been
    // changed at this point.
    if (!f.refusal.empty()) {
        Mensaje(f.refusal);
        return;
    }
    // The fit over the spectrum on the main plot, in light green.
    if (Control* plot = main_.find("Graf_Espectro"); plot && plot->canvas) {
        ScopedPen pen(*plot->canvas, 2, palette(kColourRuby));
        for (int i = f.fit.first; i <= f.fit.last; ++i)
            if (const auto x = wavelength_x(ws_, points->nm[static_cast<std::size_t>(i)]))
                plot->canvas->dot(*x, 50 * f.fit.curve[static_cast<std::size_t>(i - f.fit.first)]);
    }
    // The lines to a tenth of their σ, as the boxes show them and the pressure reads them.
    const auto rounded = [](double nm, double sigma) {
        // decimals = 2 − floor(log10 σ), clamped to 0…10, and 10 when σ ≤ 0. Example: σ = 0.013 nm
        // gives log10 −1.89, floor −2, decimals 4, so 694.23456 becomes 694.2346.
        const int decimals =
            sigma > 0 ? std::clamp(2 - static_cast<int>(std::floor(std::log10(sigma))), 0, 10) : 10;
        const double unit = std::pow(10.0, decimals);
        return std::round(nm * unit) / unit;
    };
    const double r1 = rounded(f.r1.nm, f.r1.sigma_nm);
    // The σ values and fitted_ are set before Lineas_Marcadas or Calcular_Presion run, so the
    // show_fit they call already uses this fit.
    sigma_rubi_ = f.r1.sigma_nm;
    sigma_neon_ = f.neon ? f.neon->sigma_nm : 0;
    fitted_ = true;
    if (neon) {
        ws_.Lambda_Rubi = r1;
        ws_.Lambda_Neon = rounded(f.neon->nm, f.neon->sigma_nm);
        // Both marks are set to −1, the state Bot_Desplazamiento_Click requires, and the main
        // window's mark buttons are hidden.
        ws_.Rubi_Marcado = -1;
        ws_.Neon_Marcado = -1;
        for (const char* b : {"Bot_Rubi", "Bot_Neon"})
            if (Control* c = main_.find(b)) c->visible = false;
        Lineas_Marcadas();
    } else {
        control("Text_Rubi").text = number_text(r1);
        Calcular_Presion();
    }
    // Called again because Calcular_Presion calls show_fit only when a pressure was found.
    // Lab_Ajuste still shows R1 when no pressure was found.
    show_fit();
}

// Does nothing before the first fit. In mode 2 the ruby value is re-read from the box, so a value
// typed after the fit is shown with the fit's σ. The P line appears only when ruby_pressure_sigma
// gives a value; GPa is kbar / 10.
void Calcpres::show_fit() {
    if (!fitted_) return;
    const bool neon = ws_.Modo_Presion == 1;
    const double rubi = neon ? ws_.Lambda_Rubi : text_value(control("Text_Rubi").text);
    // The lines as the boxes hold them, their σ as the fit gave them.
    std::string t = "R1 = " + with_sigma(rubi, sigma_rubi_) + " nm";
    if (neon) t += ",  Ne = " + with_sigma(ws_.Lambda_Neon, sigma_neon_) + " nm";
    const auto p =
        ruby_pressure_sigma(settings_, neon, rubi, sigma_rubi_, ws_.Lambda_Neon, sigma_neon_);
    if (p)
        t += "\nP = " + with_sigma(p->kbar, p->sigma) +
             " kbar = " + with_sigma(p->kbar / 10, p->sigma / 10) + " GPa (" +
             scale_name(settings_.scale) + ")";
    control("Lab_Ajuste").caption = t;
}

void Calcpres::Bot_Desplazamiento_Click() {
    // Needs mode 1 and both marks at −1, as Bot_Ajustar_Click leaves them.
    if (ws_.Modo_Presion != 1 || ws_.Rubi_Marcado != -1 || ws_.Neon_Marcado != -1) {
        Mensaje(
            "El desplazamiento del neón se toma de un rubí a presión ambiente con la línea del "
            "neón en el mismo barrido: elegir \"Con referencia de neon\" y marcar (o ajustar) "
            "las dos líneas.");
        return;
    }
    // The ruby at the ambient temperature: a temperature set moves it back first.
    double rubi = ws_.Lambda_Rubi;
    // The shift is taken off only when a temperature is set and temperature_shift_nm gives a shift
    // for it.
    if (settings_.kelvin)
        if (const auto shift = temperature_shift_nm(*settings_.kelvin)) rubi -= *shift;
    // Rounded to 4 decimals. Example: neon 703.2410 and ruby 694.3987 give 8.8423 nm.
    const double offset = std::round((ws_.Lambda_Neon - rubi) * 1e4) / 1e4;
    // Written as a negation so that a NaN offset is refused as well.
    if (!(offset > 0 && offset <= 50)) {
        Mensaje("La línea del neón (" + plain_text(ws_.Lambda_Neon, 4) +
                " nm) debe estar por encima de la del rubí (" + plain_text(ws_.Lambda_Rubi, 4) +
                " nm), a menos de 50 nm: no se ha cambiado el desplazamiento.");
        return;
    }
    const Answer a =
        show_message(ws_, pf_.prompter, kTituloAviso,
                     "Desplazamiento del neón: " + plain_text(offset, 4) + " nm (hasta ahora " +
                         plain_text(settings_.neon_offset, 4) +
                         " nm). El rubí debe estar a presión ambiente. ¿Tomarlo y guardarlo en la "
                         "configuración?",
                     Buttons::YesNo);
    if (a != Answer::Yes) return;
    // When the callback is set and fails, the offset in force is kept. When it is unset, the new
    // offset is used for this session only.
    if (guardar_desplazamiento && !guardar_desplazamiento(offset)) return;
    settings_.neon_offset = offset;
    // The pressure and Lab_Ajuste are recomputed with the new offset.
    Calcular_Presion();
    show_fit();
}

void Calcpres::Mensaje(const std::string& text) {
    show_message(ws_, pf_.prompter, kTituloAviso, text);
}

}  // namespace lumo
