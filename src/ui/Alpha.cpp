/*
 * Shows the absorption spectrum α(E) on a canvas and routes its menus to the shared code for
 * files, band-edge plots, peak fitting and the excitonic edge model. Every drawing reads the
 * workspace's display limits: energy Ener_Min..Ener_Max across, 0..Alfa_Max up, over the table
 * rows Alfa_Inicio..Alfa_Fin. Each file or calculation step goes through step(), so a RunError
 * becomes a message and the caller learns whether the step ran. Peak marking is a sequence:
 * "Parámetros" shows the two marking buttons, a canvas click fills the read-out boxes, and the
 * buttons then take those boxes' texts.
 */
#include "ui/Alpha.h"

#include "absorption/abs_file.h"
#include "absorption/band_edge.h"
#include "absorption/edge_model.h"
#include "energy/peak_file.h"
#include "energy/peak_fit.h"
#include "energy/refine.h"
#include "files/file_io.h"
#include "files/number_text.h"
#include "operations/clipboard_text.h"
#include "plot/axes.h"
#include "plot/axis_numbers.h"
#include "ui/Alfa_Cuad.h"
#include "ui/Formapic.h"
#include "ui/ParamElliot.h"
#include "ui/file_kinds.h"
#include "ui/messages.h"
#include "ui/peak_refinement.h"

namespace lumo {

namespace {
// The first filter shows every file and the second only .ABS files, for both saving and loading.
const char* const kFiltroAbs = "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ABS)|*.ABS";
const char* const kPrompt = "Escribir el título:";
const char* const kTablaLlena =
    "La tabla de picos acumulados está llena (20 picos): este pico no se ha acumulado.";
const char* const kSoloLorentz =
    "El frente de absorción tipo Elliot-Toyozawa se calcula con la forma Lorentziana: elegirla "
    "en \"Parámetros del cálculo\" (Forma del excitón). No se ha dibujado nada.";
const char* const kTablaVacia =
    "La tabla de α no tiene ningún punto (el límite izquierdo está a la derecha del derecho): no "
    "hay nada que salvar.";
const Color kCanvasBack = rgb(255, 255, 224);
// The palette index the Elliot model's dots are drawn in, apart from the measured curve's colour
// 0.
constexpr int kColourModel = 9;  // light blue

// Drops the first 19 characters (the prompt's length without its final blank), counting
// characters, not bytes: "Escribir el título:" holds one two-byte letter.
std::string title_from(const std::string& text) {
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so "í" moves pos by two
    // bytes but counts once. For "Escribir el título: Muestra" the loop stops at byte 20 and the
    // title is " Muestra"; a text shorter than 19 characters gives an empty title.
    std::size_t pos = 0;
    for (int chars = 0; chars < 19 && pos < text.size(); ++chars) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return text.substr(pos);
}

// Both axes need an extent: equal energy limits or a top of 0 give no scale, and the callers then
// draw nothing.
bool has_scale(const Workspace& ws, double top) { return ws.Ener_Max != ws.Ener_Min && top != 0; }
}  // namespace

Alpha::Alpha(Workspace& ws, Platform& platform) : Form("Alpha"), ws_(ws), pf_(platform) {
    caption = "COEFICIENTE DE ABSORCION";
    // The plot 300 twips further right than the old window's: the buttons left of it and their
    // captions ("Energía(12)") whole.
    size = {0, 0, 10020, 6840};
    state = WindowState::Maximized;
    border = BorderStyle::Sizable;
    back = rgb(224, 224, 224);
    font = Font{"MS Sans Serif", 8.25, true};
    declare_controls();
    declare_menu();
    on_load = [this] { Form_Load(); };
    // Exceptions that step() does not catch reach this handler and are reported with the
    // workspace's message code.
    on_error = [this](const std::exception& e) { report_unhandled(ws_, pf_.prompter, e); };
}

void Alpha::declare_controls() {
    // The canvas receives mouse-downs only; painting is started by Form_Load, "Volver a dibujar"
    // and the load path.
    Control& plot = add(canvas("Graf_Alpha", {1500, 120, 8295, 5655}));
    plot.on_mouse_down = [this](const MouseEvent& e) { Graf_Alpha_MouseDown(e); };
    const Font label_font{"MS Sans Serif", 9.75, true};
    // The Greek letter itself, which the old Symbol font drew from an "a".
    add(label("Label1", "α", {120, 240, 0, 0})).font = Font{"MS Sans Serif", 12, true};
    add(label("Alfa_Uni", "(cm^-1)", {120, 720, 0, 0})).font = label_font;
    add(label("Label3", "E (eV)", {5340, 6240, 0, 0})).font = label_font;
    add(button("Bot_Alto", "Energía", {60, 2520, 1380, 375})).on_click = [this] {
        Bot_Alto_Click();
    };
    add(button("Bot_Ancho", "Anchura", {60, 3000, 1380, 375})).on_click = [this] {
        Bot_Ancho_Click();
    };
    // Between the y numbers of the last two ticks, clear of both.
    add(text_box("AlphaPuntY", {60, 4830, 1380, 285}));
    add(text_box("AlphaPuntX", {60, 5250, 1380, 285}));
    // The box opens with the prompt text, and title_from drops that prompt when the box loses
    // focus.
    add(text_box("Text_Titulo", {120, 6240, 3135, 285}, kPrompt)).on_lost_focus = [this] {
        Text_Titulo_LostFocus();
    };
}

void Alpha::declare_menu() {
    // Turns a member-function pointer into a closure bound to this window, so each menu item names
    // only its handler.
    auto on = [this](void (Alpha::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    auto& m = menu();
    m.push_back(
        submenu("Alpha_Fichero", "Fichero",
                {
                    item("Alpha_Salvar", "Salvar", on(&Alpha::Alpha_Salvar_Click)),
                    item("Alpha_cargar", "Cargar", on(&Alpha::Alpha_cargar_Click)),
                    item("Copiar_alfa", "Copiar en el portapapeles", on(&Alpha::Copiar_alfa_Click)),
                    item("Alpha_Imprimir", "Imprimir", on(&Alpha::Alpha_Imprimir_Click)),
                    item("Alpha_Exportar", "Exportar gráfica...",
                         [this] { export_plot(ws_, pf_.prompter, pf_.printer, *this); }),
                    item("Alpha_Cerrar", "Cerrar", on(&Alpha::Alpha_Cerrar_Click)),
                }));
    m.push_back(
        submenu("Alpha_Gráfica", "Gráfica",
                {
                    item("Alpha_Borrar", "Borrar", on(&Alpha::Alpha_Borrar_Click)),
                    item("Alpha_Dibujar", "Volver a dibujar", on(&Alpha::Alpha_Dibujar_Click)),
                    item("Alpha_Intensificar", "Intensificar el trazo",
                         on(&Alpha::Alpha_Intensificar_Click)),
                    item("Alpha_Leyenda", "Título de la gráfica", on(&Alpha::Alpha_Leyenda_Click)),
                }));
    m.push_back(
        submenu("Alpha_Cálculo", "Cálculo",
                {
                    item("Calculo_AlfaCuadrado", "Alfa^2", on(&Alpha::Calculo_AlfaCuadrado_Click)),
                    item("Calculo_AlfaRaiz", "Alfa^1/2", on(&Alpha::Calculo_AlfaRaiz_Click)),
                    item("Calculo_Log_Alfa", "Log(Alfa)", on(&Alpha::Calculo_Log_Alfa_Click)),
                }));
    m.push_back(submenu(
        "Ajuste_Alpha", "Ajuste",
        {
            submenu("Ajuste_Picos", "Picos",
                    {
                        item("Forma_Pico", "Forma del Pico", on(&Alpha::Forma_Pico_Click)),
                        item("Parametros", "Parámetros", on(&Alpha::Parametros_Click)),
                        item("Dibujar_Pico", "Dibujar pico", on(&Alpha::Dibujar_Pico_Click)),
                        item("Acumula_Pico", "Acumular pico", on(&Alpha::Acumula_Pico_Click)),
                        item("Sustraer_Pico", "Sustraer pico ajustado",
                             on(&Alpha::Sustraer_Pico_Click)),
                        item("Dibujar_Picos", "Dibujar picos acumulados",
                             on(&Alpha::Dibujar_Picos_Click)),
                        item("Refinar_Picos", "Refinar picos (mínimos cuadrados)",
                             on(&Alpha::Refinar_Picos_Click)),
                        item("Salva_parametros", "Salvar parámetros",
                             on(&Alpha::Salva_parametros_Click)),
                    }),
            submenu("Frente_Absorcion", "Frente de absorcion",
                    {
                        item("Elliot", "Formula de Elliot", on(&Alpha::Elliot_Click)),
                        item("DibujaElliot", "Dibujar espectro calculado",
                             on(&Alpha::DibujaElliot_Click)),
                    }),
        }));
}

// Catches RunError only and reports it as a file error. The returned flag lets callers carry on
// only after a step that ran, as Cargar_Alfa and Calculo_Elliot do.
bool Alpha::step(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(e);
        return false;
    }
}

void Alpha::aviso(const std::string& text) { show_message(ws_, pf_.prompter, kTituloAviso, text); }

void Alpha::Mensaje_Error_Fichero(const RunError& error) {
    lumo::Mensaje_Error_Fichero(ws_, pf_.prompter, error);
}

void Alpha::Form_Load() {
    // Clears the form surface first so old axis numbers go. The title box and marking buttons stay
    // hidden until "Título de la gráfica" or "Parámetros" shows them.
    surface().clear();
    Surface& c = Graf_Alpha();
    c.set_background(kCanvasBack);
    c.set_foreground(palette(0));
    control("Graf_Alpha").pointer = MousePointer::Crosshair;
    control("Text_Titulo").visible = false;
    control("Bot_Alto").visible = false;
    control("Bot_Ancho").visible = false;
    Dibujar_Ejes_Alfa();
    Graf_Alpha_Paint();
}

void Alpha::Dibujar_Ejes_Alfa() {
    // The numbers go on the form's surface around the canvas's place: five energy labels across
    // and five values from Alfa_Max down to 0.
    step([this] {
        // Alfa_Max down to 0 by the axis rule of every plot (15 digits would run under the
        // canvas).
        print_axis_numbers(surface(), control("Graf_Alpha").place, font, fore,
                           cut_axis_labels(ws_.Ener_Min, ws_.Ener_Max, 5),
                           range_numbers(ws_.Alfa_Max, 0, 5, 16));
    });
}

void Alpha::draw_alpha_dots() {
    // With no scale nothing is drawn. Otherwise one dot is drawn for each table row from
    // Alfa_Inicio to Alfa_Fin at its energy and α.
    if (!has_scale(ws_, ws_.Alfa_Max)) return;
    step([this] {
        plot_dots(
            Graf_Alpha(), CanvasScale(ws_.Ener_Min, ws_.Ener_Max), CanvasScale(0, ws_.Alfa_Max),
            static_cast<int>(ws_.Alfa_Inicio), ws_.Alfa_Fin,
            [this](int i) { return static_cast<double>(ws_.Energia(i)); },
            [this](int i) { return ws_.Alfa(i); });
    });
}

void Alpha::Graf_Alpha_Paint() {
    Surface& c = Graf_Alpha();
    // Ticks and dots are drawn in this fixed canvas frame, whatever the energy and α limits are.
    c.set_scale(0, 500, 500, -500);
    draw_ticks(c, TickEdges::All);
    draw_alpha_dots();
}

void Alpha::Graf_Alpha_MouseDown(const MouseEvent& e) {
    // The click's canvas coordinates become energy on the x range and α on the 0..Alfa_Max range.
    control("AlphaPuntX").text = readout_text(ws_.Ener_Min, ws_.Ener_Max, e.x);
    control("AlphaPuntY").text = readout_text(0, ws_.Alfa_Max, e.y);
}

void Alpha::Alpha_Leyenda_Click() { control("Text_Titulo").visible = true; }

void Alpha::Text_Titulo_LostFocus() {
    Control& box = control("Text_Titulo");
    box.visible = false;
    // Prints on the canvas, so "Borrar" removes the title along with the curve.
    Graf_Alpha().print(title_from(box.text), 20, 480, Font{"Helv", 10, false});
}

// Clears only the canvas; the axis numbers on the form stay.
void Alpha::Alpha_Borrar_Click() { Graf_Alpha().clear(); }

void Alpha::Alpha_Dibujar_Click() { Graf_Alpha_Paint(); }

void Alpha::Alpha_Intensificar_Click() {
    ScopedPen pen(Graf_Alpha(), 2);
    draw_alpha_dots();
}

void Alpha::Alpha_Salvar_Click() {
    // An empty table (start past end) is refused before any file dialog opens.
    if (ws_.Alfa_Inicio > ws_.Alfa_Fin) {
        aviso(kTablaVacia);
        return;
    }
    const SaveKind kind = alfa_save();
    const auto path =
        pf_.prompter.choose_file(file_request(true, kFiltroAbs, proposed_save_name(ws_, kind)));
    // A cancelled dialog or a refused replacement leaves Fichero_Datos unchanged.
    if (!path || !may_replace(ws_, pf_.prompter, *path, kind)) return;
    // Set before Salvar_Alfa, which writes to the name held here.
    ws_.Fichero_Datos = *path;
    Salvar_Alfa();
}

void Alpha::Salvar_Alfa() {
    pointer = MousePointer::Hourglass;
    // Because step() catches RunError, the pointer is set back even when the write fails.
    step([this] { write_file_replacing(ws_.Fichero_Datos, abs_file_bytes(ws_)); });
    pointer = MousePointer::Default;
}

void Alpha::Alpha_cargar_Click() {
    const auto path = pf_.prompter.choose_file(file_request(false, kFiltroAbs, ws_.Fichero_Datos));
    if (!path) return;
    ws_.Fichero_Datos = *path;
    Cargar_Alfa();
}

void Alpha::Cargar_Alfa() {
    pointer = MousePointer::Hourglass;
    const bool read =
        step([this] { load_abs_points(ws_, parse_file(ws_.Fichero_Datos, parse_abs_file)); });
    pointer = MousePointer::Default;
    // A failed read leaves the display as it was.
    if (!read) return;
    // Compares the display limits with those in the loaded file. When both match, the new curve is
    // drawn with a wider pen over the present axes. When both differ, the file's limits are taken
    // and axes and curve are drawn again from scratch.
    const bool same_min = ws_.Ener_Min == ws_.Ener_Min_Fichero;
    const bool same_max = ws_.Ener_Max == static_cast<double>(ws_.Ener_Max_Fichero);
    if (same_min && same_max) {
        ScopedPen pen(Graf_Alpha(), 2);
        draw_alpha_dots();
    } else if (!same_min && !same_max) {
        ws_.Ener_Min = ws_.Ener_Min_Fichero;
        ws_.Ener_Max = ws_.Ener_Max_Fichero;
        surface().clear();
        Graf_Alpha().clear();
        control("Text_Titulo").visible = false;
        Dibujar_Ejes_Alfa();
        Graf_Alpha_Paint();
    }
}

void Alpha::Copiar_alfa_Click() {
    std::vector<std::string> x, y;
    // Each row gives one energy and one α text, and the text is kept in the workspace as well as
    // sent to the clipboard.
    for (int i = static_cast<int>(ws_.Alfa_Inicio); i <= ws_.Alfa_Fin; ++i) {
        x.push_back(number_text(ws_.Energia(i)));
        y.push_back(number_text(ws_.Alfa(i)));
    }
    ws_.Portapapeles_Texto = clipboard_text(x, y);
    pf_.clipboard.set_text(ws_.Portapapeles_Texto);
}

void Alpha::Alpha_Imprimir_Click() {
    // The read-out boxes are hidden only while the form prints, so they do not show on paper.
    control("AlphaPuntX").visible = false;
    control("AlphaPuntY").visible = false;
    const PrintResult result = pf_.printer.print_form(*this);
    control("AlphaPuntX").visible = true;
    control("AlphaPuntY").visible = true;
    report_print(ws_, pf_.prompter, result);
}

void Alpha::Alpha_Cerrar_Click() { close(); }

void Alpha::open_band_edge(int kind) {
    const auto k = static_cast<EdgeKind>(kind);
    // A refused plot shows its reason and opens nothing.
    if (const auto refusal = edge_refusal(ws_, k)) {
        aviso(*refusal);
        return;
    }
    // The series are computed before the window is built, because the window draws them.
    compute_edge_series(ws_, k);
    BandEdgeWindow window(ws_, pf_, k);
    // Modal: the band-edge window is closed before this returns, and its object ends with this
    // call.
    pf_.prompter.show_modal(window);
}

void Alpha::Calculo_AlfaCuadrado_Click() { open_band_edge(static_cast<int>(EdgeKind::Cuadrado)); }
void Alpha::Calculo_AlfaRaiz_Click() { open_band_edge(static_cast<int>(EdgeKind::Raiz)); }
void Alpha::Calculo_Log_Alfa_Click() { open_band_edge(static_cast<int>(EdgeKind::Log)); }

void Alpha::Forma_Pico_Click() {
    Formapic dialog(ws_);
    pf_.prompter.show_modal(dialog);
    // The fit starts with whatever form the dialog left, including when it was cancelled.
    start_peak_fit(ws_, peaks());
}

void Alpha::Parametros_Click() {
    aviso(marking_instruction(ws_.Indice_Pico));
    // Cleared so marking starts anew; the marking button captions carry the current peak index.
    ws_.Energia_Marcada = 0;
    control("Bot_Alto").caption = marking_caption("Energía", ws_.Indice_Pico);
    control("Bot_Ancho").caption = marking_caption("Anchura", ws_.Indice_Pico);
    control("Bot_Alto").visible = true;
    control("Bot_Ancho").visible = true;
}

void Alpha::Bot_Alto_Click() {
    // Takes the read-out texts of the last canvas click, so the user clicks the canvas before
    // pressing the button.
    mark_energy(ws_, control("AlphaPuntX").text, control("AlphaPuntY").text);
}

void Alpha::Bot_Ancho_Click() {
    // If the width is not accepted, the buttons stay so the user can mark again; otherwise they
    // hide and the peak is computed.
    if (!mark_width(ws_, control("AlphaPuntX").text)) return;
    control("Bot_Alto").visible = false;
    control("Bot_Ancho").visible = false;
    step([this] { Calcular_Pico(ws_, peaks()); });
}

void Alpha::Dibujar_Pico_Click() {
    step([this] { Dibujar_Pico(ws_, peaks(), Graf_Alpha()); });
}

void Alpha::Acumula_Pico_Click() {
    // Acumular_Pico returns false when the table of accumulated peaks is full.
    if (!Acumular_Pico(ws_)) aviso(kTablaLlena);
}

void Alpha::Sustraer_Pico_Click() {
    step([this] { Sustraer_Pico(ws_, peaks(), Graf_Alpha()); });
}

void Alpha::Dibujar_Picos_Click() {
    step([this] { Dibujar_Picos_Acumulados(ws_, peaks(), Graf_Alpha()); });
}

void Alpha::Refinar_Picos_Click() {
    // Gives the refinement this window's step(), so its errors are reported like every other step
    // here.
    Refinar_Picos(ws_, pf_.prompter, peaks(), Graf_Alpha(), pointer,
                  [this](const std::function<void()>& action) { return step(action); });
}

void Alpha::Salva_parametros_Click() {
    const SaveKind kind = parametros_picos_save();
    const auto path = pf_.prompter.choose_file(peak_file_request(proposed_save_name(ws_, kind)));
    if (!path || !may_replace(ws_, pf_.prompter, *path, kind)) return;
    ws_.Fichero_Datos = *path;
    // The hourglass is shown for the write only; a RunError inside step() still lets the pointer
    // be reset.
    pointer = MousePointer::Hourglass;
    step([this] { Escribir_Parametros_Picos(ws_, ws_.Fichero_Datos); });
    pointer = MousePointer::Default;
}

void Alpha::Elliot_Click() {
    ParamElliot dialog(ws_, pf_.prompter);
    pf_.prompter.show_modal(dialog);
    // Runs whether the parameter dialog was accepted or cancelled, with the values it left.
    Calculo_Elliot();
}

void Alpha::Calculo_Elliot() {
    // Only peak type 1 is accepted, which the message names as the Lorentzian form.
    if (ws_.Tipo_Pico != 1) {
        aviso(kSoloLorentz);
        return;
    }
    if (const auto refusal = elliot_refusal(elliot_parameters(ws_))) {
        aviso(*refusal);
        return;
    }
    // The model is drawn only when its computation ran without a RunError.
    if (step([this] { compute_elliot(ws_); })) draw_model_dots();
}

void Alpha::DibujaElliot_Click() { draw_model_dots(); }

// Draws Alfa_Calculada over the same rows and scale as the measured curve, in light blue with a
// pen of width 2.
void Alpha::draw_model_dots() {
    if (!has_scale(ws_, ws_.Alfa_Max)) return;
    ScopedPen pen(Graf_Alpha(), 2, palette(kColourModel));
    step([this] {
        plot_dots(
            Graf_Alpha(), CanvasScale(ws_.Ener_Min, ws_.Ener_Max), CanvasScale(0, ws_.Alfa_Max),
            static_cast<int>(ws_.Alfa_Inicio), ws_.Alfa_Fin,
            [this](int i) { return static_cast<double>(ws_.Energia(i)); },
            [this](int i) { return static_cast<double>(ws_.Alfa_Calculada(i)); });
    });
}

}  // namespace lumo
