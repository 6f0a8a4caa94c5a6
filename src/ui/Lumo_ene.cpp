/*
 * Builds the energy window's canvas, read-out boxes, hidden marking buttons and three menus, and
 * routes each menu entry to a handler that mostly hands the work to the energy, file and plot
 * helpers. Form_Load derives the energy limits from Lon1 and Lon2, then draws axis numbers on the
 * window surface and the spectrum on the canvas. Later handlers lay disk spectra, fitted peaks or
 * refinements over the same canvas without clearing it. The Workspace holds every shared value:
 * limits, energies, marked peak data and the comparison arrays. Drawing that can fail runs inside
 * step, which turns a RunError into the file-error message.
 */
#include "ui/Lumo_ene.h"

#include "energy/comparison_file.h"
#include "energy/energy_scale.h"
#include "energy/peak_file.h"
#include "energy/peak_fit.h"
#include "energy/refine.h"
#include "files/asc_file.h"
#include "files/file_io.h"
#include "files/number_text.h"
#include "plot/axes.h"
#include "plot/canvas.h"
#include "ui/EscaEner.h"
#include "ui/Formapic.h"
#include "ui/Rotulo.h"
#include "ui/file_kinds.h"
#include "ui/messages.h"
#include "ui/peak_refinement.h"

namespace lumo {

namespace {
// Shown by Form_Load when energy_limits gives no limits; the user then sets them through
// Cambiar_Escala_Click.
const char* const kSinEscala =
    "El espectro empieza o termina en 0 nm, que no corresponde a ninguna energía: la gráfica no "
    "tiene escala. Elegir los límites de energía con \"Gráfica\" > \"Cambiar escala de "
    "energías\".";
// Shown when Acumular_Pico reports that the peak was not stored.
const char* const kTablaLlena =
    "La tabla de picos acumulados está llena (20 picos): este pico no se ha acumulado.";
// Background of the plotting canvas, set again on each load.
const Color kCanvasBack = rgb(255, 255, 224);
}  // namespace

Lumo_ene::Lumo_ene(Workspace& ws, Platform& platform) : Form("Lumo_ene"), ws_(ws), pf_(platform) {
    caption = "Espectro en energía";
    // The plot 300 twips further right than the old window's: the buttons left of it and their
    // captions ("Energía(12)") whole.
    size = {0, 0, 10020, 6840};
    state = WindowState::Maximized;
    border = BorderStyle::Sizable;
    back = rgb(224, 224, 224);
    font = Font{"MS Sans Serif", 8.25, true};
    declare_controls();
    declare_menu();
    // The callbacks take effect later: on_load runs Form_Load when the window opens, and on_error
    // sends any exception that escapes a handler to report_unhandled.
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, pf_.prompter, e); };
}

void Lumo_ene::declare_controls() {
    // The canvas is the only control with a mouse handler; each press fills the two read-out
    // boxes.
    Control& plot = add(canvas("Graf_Energia", {1500, 120, 8295, 5655}));
    plot.on_mouse_down = [this](const MouseEvent& e) { Graf_Energia_MouseDown(e); };
    // Between the y numbers of the last two ticks, clear of both.
    add(text_box("EnePuntY", {60, 4830, 1380, 285}));
    add(text_box("EnePuntX", {60, 5250, 1380, 285}));
    // Both marking buttons are hidden by Form_Load and shown only by Ajuste_Parametros_Click,
    // which also replaces their captions with marking_caption's text.
    add(button("Bot_Alto", "Energía", {60, 2520, 1380, 375})).on_click = [this] {
        Bot_Alto_Click();
    };
    add(button("Bot_Ancho", "Anchura", {60, 3000, 1380, 375})).on_click = [this] {
        Bot_Ancho_Click();
    };
    // Both axis captions share one larger bold font and the same dark blue.
    const Font label_font{"MS Sans Serif", 9.75, true};
    Control& l2 = add(label("Label2", "E (eV)", {5340, 6240, 0, 0}));
    l2.fore = rgb(0, 0, 192);
    l2.font = label_font;
    Control& l1 = add(label("Label1", "I(U.A.)", {120, 480, 0, 0}));
    l1.fore = rgb(0, 0, 192);
    l1.font = label_font;
}

void Lumo_ene::declare_menu() {
    // Turns a member-function pointer into a callback that calls it on this window, so each menu
    // item below names only its handler.
    auto on = [this](void (Lumo_ene::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    auto& m = menu();
    m.push_back(
        submenu("Lumo_Ener_Fichero", "Fichero",
                {
                    item("Muestra_Espectro", "Comparar con espectros en disco",
                         on(&Lumo_ene::Muestra_Espectro_Click)),
                    item("Lumo_Ener_Imprimir", "Imprimir", on(&Lumo_ene::Lumo_Ener_Imprimir_Click)),
                    item("Lumo_Ener_Exportar", "Exportar gráfica...",
                         on(&Lumo_ene::Lumo_Ener_Exportar_Click)),
                    item("Lumo_Ener_Cerrar", "Cerrar", on(&Lumo_ene::Lumo_Ener_Cerrar_Click)),
                }));
    m.push_back(submenu(
        "Ener_Grafica", "Gráfica",
        {
            item("Ener_Borrar", "Borrar", on(&Lumo_ene::Ener_Borrar_Click)),
            item("Ener_Dibujar", "Volver a dibujar", on(&Lumo_ene::Ener_Dibujar_Click)),
            // An entry without an action: shown greyed out.
            item("Ener_Multiplicar", "Multiplicar"),
            item("Cambiar_Escala", "Cambiar escala de energías",
                 on(&Lumo_ene::Cambiar_Escala_Click)),
            item("Ener_Sustraer", "Sustraer pico ajustado", on(&Lumo_ene::Ener_Sustraer_Click)),
        }));
    m.push_back(submenu(
        "Ener_Ajuste", "Ajuste",
        {
            item("Ajuste_Forma", "Forma de pico", on(&Lumo_ene::Ajuste_Forma_Click)),
            item("Ajuste_Parametros", "Parámetros", on(&Lumo_ene::Ajuste_Parametros_Click)),
            item("Ener_Dibujar_Pico", "Dibujar pico", on(&Lumo_ene::Ener_Dibujar_Pico_Click)),
            item("Acumula_Pico", "Acumular pico", on(&Lumo_ene::Acumula_Pico_Click)),
            item("Dibuja_Picos_Acumul", "Dibujar picos acumulados",
                 on(&Lumo_ene::Dibuja_Picos_Acumul_Click)),
            item("Ajuste_Refinar", "Refinar picos (mínimos cuadrados)",
                 on(&Lumo_ene::Ajuste_Refinar_Click)),
            item("Salvar_Param_Picos", "Salvar parámetros ",
                 on(&Lumo_ene::Salvar_Param_Picos_Click)),
        }));
}

// Only RunError is caught and shown through Mensaje_Error_Fichero; any other exception passes out
// of the handler to the window's on_error. The return value lets a caller that is handed this
// function, as Refinar_Picos is, learn whether the step failed.
bool Lumo_ene::step(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(e);
        return false;
    }
}

void Lumo_ene::aviso(const std::string& text) {
    show_message(ws_, pf_.prompter, kTituloAviso, text);
}

void Lumo_ene::Mensaje_Error_Fichero(const RunError& error) {
    lumo::Mensaje_Error_Fichero(ws_, pf_.prompter, error);
}

// The buttons are hidden and both surfaces cleared before the limits are checked, so a spectrum
// with a 0 nm limit opens on an empty canvas with only the warning.
void Lumo_ene::Form_Load() {
    control("Bot_Alto").visible = false;
    control("Bot_Ancho").visible = false;
    surface().clear();
    Surface& c = Graf_Energia();
    c.set_background(kCanvasBack);
    c.set_foreground(palette(0));
    c.set_scale(0, 500, 500, -500);
    control("Graf_Energia").pointer = MousePointer::Crosshair;
    // energy_limits turns the wavelength range Lon1..Lon2 into an energy range and gives none when
    // either end is 0 nm.
    const auto limits = energy_limits(ws_.Lon1, ws_.Lon2);
    if (!limits) {
        // 0 nm has no energy: the limits stay as they were and nothing is drawn until the
        // user sets a scale.
        aviso(kSinEscala);
        return;
    }
    // The limits are stored before drawing because both the axis numbers and the dot mapping read
    // Ene_Inf and Ene_Sup.
    ws_.Ene_Inf = limits->first;
    ws_.Ene_Sup = limits->second;
    Dibujar_Ejes_Energia();
    Graf_Energia_Paint();
}

void Lumo_ene::Dibujar_Ejes_Energia() {
    step([this] {
        // Numbers are printed on the window surface around the canvas, placed from the canvas's
        // position; intensity_labels takes no input, so the vertical numbers do not follow the
        // spectrum.
        print_axis_numbers(surface(), control("Graf_Energia").place, font, fore,
                           cut_axis_labels(ws_.Ene_Inf, ws_.Ene_Sup, 5), intensity_labels());
    });
}

void Lumo_ene::Graf_Energia_Paint() {
    Surface& c = Graf_Energia();
    c.set_scale(0, 500, 500, -500);
    // Ticks are drawn outside step, so they appear even when filling or plotting the energies
    // fails.
    draw_ticks(c, TickEdges::All);
    step([&] {
        // Energia(1..Num_Puntos) is refilled from the present wavelengths before plotting;
        // Ener_Dibujar_Click draws the values this leaves.
        fill_energies(ws_);
        ScopedPen pen(c, 2);
        // Dots run over the 1-based indices 1..Num_Puntos; each x is an energy mapped through
        // Ene_Inf..Ene_Sup, each y an intensity mapped through intensity_scale.
        plot_dots(
            c, CanvasScale(ws_.Ene_Inf, ws_.Ene_Sup), intensity_scale(), 1,
            static_cast<int>(ws_.Num_Puntos),
            [this](int i) { return static_cast<double>(ws_.Energia(i)); },
            [this](int i) { return static_cast<double>(ws_.Espectro(i)); });
    });
}

void Lumo_ene::Graf_Energia_MouseDown(const MouseEvent& e) {
    // The x read-out is the press's canvas x turned into an energy through the present limits; the
    // y read-out uses no limits.
    control("EnePuntX").text = readout_text(ws_.Ene_Inf, ws_.Ene_Sup, e.x);
    control("EnePuntY").text = readout_y(e.y);
}

void Lumo_ene::Cambiar_Escala_Click() {
    EscaEner dialog(ws_, pf_.prompter);
    pf_.prompter.show_modal(dialog);
    // Either button: everything drawn before goes, and the window is drawn for the limits.
    surface().clear();
    Graf_Energia().clear();
    Dibujar_Ejes_Energia();
    Graf_Energia_Paint();
}

// Clears only the canvas: the axis numbers on the window surface stay.
void Lumo_ene::Ener_Borrar_Click() { Graf_Energia().clear(); }

// Redraws the dots from the Energia values already in the workspace, without refilling them and
// without tick marks.
void Lumo_ene::Ener_Dibujar_Click() {
    Surface& c = Graf_Energia();
    step([&] {
        ScopedPen pen(c, 2);
        plot_dots(
            c, CanvasScale(ws_.Ene_Inf, ws_.Ene_Sup), intensity_scale(), 1,
            static_cast<int>(ws_.Num_Puntos),
            [this](int i) { return static_cast<double>(ws_.Energia(i)); },
            [this](int i) { return static_cast<double>(ws_.Espectro(i)); });
    });
}

void Lumo_ene::Muestra_Espectro_Click() {
    const auto path = pf_.prompter.choose_file(data_file_request(false, ws_.Fichero_Datos));
    // A cancelled chooser leaves Fichero_Datos and the canvas untouched.
    if (!path) return;
    ws_.Fichero_Datos = *path;
    Dibujar_Espectro_Disco();
}

// Parsing, storing and plotting share one step, and parsing comes first, so a file that fails to
// parse stores nothing and draws nothing.
void Lumo_ene::Dibujar_Espectro_Disco() {
    pointer = MousePointer::Hourglass;
    step([this] {
        const ComparisonSpectrum c = parse_file(ws_.Fichero_Datos, parse_comparison_file);
        ws_.Num_Puntos_Disco = c.num_puntos;
        ws_.Lon1_Disco = c.lon1;
        ws_.Lon2_Disco = c.lon2;
        // The workspace copy is 1-based, element k going to index k+1; the plot below reads the
        // parsed vectors, so its index i maps back to element i-1.
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            ws_.Espectro_Disco(static_cast<int>(k + 1)) = c.values[k];
            ws_.Energia_Disco(static_cast<int>(k + 1)) = c.energies[k];
        }
        Surface& canvas = Graf_Energia();
        ScopedPen pen(canvas, 2);
        plot_dots(
            canvas, CanvasScale(ws_.Ene_Inf, ws_.Ene_Sup), intensity_scale(), 1,
            static_cast<int>(c.values.size()),
            [&](int i) { return static_cast<double>(c.energies[static_cast<std::size_t>(i - 1)]); },
            [&](int i) { return static_cast<double>(c.values[static_cast<std::size_t>(i - 1)]); });
    });
    // Reached whether or not the step failed, since step catches the RunError.
    pointer = MousePointer::Default;
}

void Lumo_ene::Lumo_Ener_Imprimir_Click() {
    Rotulo rotulo;
    pf_.prompter.show_modal(rotulo);
    // Closing the title dialog without accepting prints nothing.
    if (!rotulo.accepted()) return;
    // The title is drawn onto the canvas itself, so it stays on screen after printing.
    Graf_Energia().print(rotulo.title(), 20, 480, Font{"Helv", 10, false});
    // The read-out boxes are not printed.
    control("EnePuntX").visible = false;
    control("EnePuntY").visible = false;
    const PrintResult result = pf_.printer.print_form(*this);
    // The boxes are shown again before the result is reported, whatever it is.
    control("EnePuntX").visible = true;
    control("EnePuntY").visible = true;
    report_print(ws_, pf_.prompter, result);
}

void Lumo_ene::Lumo_Ener_Exportar_Click() { export_plot(ws_, pf_.prompter, pf_.printer, *this); }

void Lumo_ene::Lumo_Ener_Cerrar_Click() { close(); }

void Lumo_ene::Ajuste_Forma_Click() {
    Formapic dialog(ws_);
    pf_.prompter.show_modal(dialog);
    // Runs once the dialog closes, however it was closed.
    start_peak_fit(ws_, peaks());
}

void Lumo_ene::Ajuste_Parametros_Click() {
    aviso(marking_instruction(ws_.Indice_Pico));
    // Energia_Marcada is reset to 0 before the buttons appear, so marking starts from no energy.
    ws_.Energia_Marcada = 0;
    control("Bot_Alto").caption = marking_caption("Energía", ws_.Indice_Pico);
    control("Bot_Ancho").caption = marking_caption("Anchura", ws_.Indice_Pico);
    control("Bot_Alto").visible = true;
    control("Bot_Ancho").visible = true;
}

void Lumo_ene::Bot_Alto_Click() {
    // The marking helpers read the read-out boxes' text as the last canvas press left it.
    mark_energy(ws_, control("EnePuntX").text, control("EnePuntY").text);
}

void Lumo_ene::Bot_Ancho_Click() {
    // When mark_width refuses the width, the buttons stay visible and no peak is computed.
    if (!mark_width(ws_, control("EnePuntX").text)) return;
    control("Bot_Alto").visible = false;
    control("Bot_Ancho").visible = false;
    Calcular_Pico(ws_, peaks());
}

void Lumo_ene::Ener_Dibujar_Pico_Click() {
    step([this] { Dibujar_Pico(ws_, peaks(), Graf_Energia()); });
}

void Lumo_ene::Acumula_Pico_Click() {
    if (!Acumular_Pico(ws_)) aviso(kTablaLlena);
}

void Lumo_ene::Ener_Sustraer_Click() {
    step([this] { Sustraer_Pico(ws_, peaks(), Graf_Energia()); });
}

void Lumo_ene::Dibuja_Picos_Acumul_Click() {
    step([this] { Dibujar_Picos_Acumulados(ws_, peaks(), Graf_Energia()); });
}

void Lumo_ene::Ajuste_Refinar_Click() {
    // step is passed in so the refinement's drawing failures are reported the same way as every
    // other step of this window.
    Refinar_Picos(ws_, pf_.prompter, peaks(), Graf_Energia(), pointer,
                  [this](const std::function<void()>& action) { return step(action); });
}

void Lumo_ene::Salvar_Param_Picos_Click() {
    const SaveKind kind = parametros_picos_save();
    const auto path = pf_.prompter.choose_file(peak_file_request(proposed_save_name(ws_, kind)));
    // A cancelled chooser or a refused replacement ends here with Fichero_Datos unchanged.
    if (!path || !may_replace(ws_, pf_.prompter, *path, kind)) return;
    // The path is stored before writing, so Fichero_Datos names the chosen file even when the
    // write fails.
    ws_.Fichero_Datos = *path;
    pointer = MousePointer::Hourglass;
    step([this] { Escribir_Parametros_Picos(ws_, ws_.Fichero_Datos); });
    pointer = MousePointer::Default;
}

}  // namespace lumo
