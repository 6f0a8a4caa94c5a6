/*
 * Implements one window class for the three absorption-edge plots (α², α^½, log α), with controls
 * and menu names chosen per EdgeKind from a table. Form_Load resets the click count, then
 * Form_Paint prints the axis numbers and Graf_Paint draws ticks and points. Pairs of canvas clicks
 * draw a line whose ends, kept in X1_Recta..Y2_Recta with line_done_, bound the points for the
 * least-squares menu item and the Tauc + Urbach button. Every result goes to the two boxes under
 * the canvas. All drawing of data is skipped unless has_scale holds.
 */
#include "ui/Alfa_Cuad.h"

#include <cmath>

#include "absorption/edge_fit.h"
#include "files/number_text.h"
#include "plot/axes.h"
#include "ui/messages.h"

namespace lumo {

namespace {

constexpr int kColourFit = 12;   // light red
constexpr int kColourEdge = 10;  // light green: the edge fit

// Names of the form, canvas and menu items of one plot kind, with the canvas's place in twips.
struct Member {
    const char* form;
    const char* canvas;
    Place canvas_place;
    const char* fichero;
    const char* imprimir;
    const char* cerrar;
    const char* exportar;
};

const Member& member(EdgeKind k) {
    static const Member members[] = {
        {"Alfa_Cuad",
         "Graf_Alfa_Cuad",
         {1320, 120, 8175, 5655},
         "Alfa_Cuad_Fichero",
         "Alfa_Cuad_Imprimir",
         "Alfa_Cuad_Cerrar",
         "Alfa_Cuad_Exportar"},
        {"Raizalfa",
         "Graf_Raizalfa",
         {1320, 120, 8175, 5655},
         "Raizalfa_Fichero",
         "Raizalfa_Imprimir",
         "Raizalfa_Cerrar",
         "Raizalfa_Exportar"},
        {"Logalfa",
         "Graf_Logalfa",
         {1320, 120, 8175, 5895},
         "Fichero_Logalfa",
         "Imprimir_Logalfa",
         "Cerrar_Logalfa",
         "Exportar_Logalfa"},
    };
    // The row is picked by the enumerator's integer value, so the rows must stay in the order of
    // EdgeKind's values.
    return members[static_cast<int>(k)];
}

const char* const kSinRecta =
    "Dibujar primero con el ratón una recta cuyos extremos limiten los puntos del ajuste.";
const char* const kSinGrosor =
    "El ajuste del borde necesita el grosor de la muestra (Grosor, en micras), con el que pesa "
    "cada punto por su transmitancia: calcular antes el coeficiente de absorción con él.";
// The text ends open; the caller adds the point count and " puntos)." to close it.
const char* const kBordeSinAjuste =
    "El ajuste del borde no ha convergido: marcar con una recta el borde, desde donde la muestra "
    "empieza a absorber hasta donde la transmitancia se pierde en el ruido, y repetir (";
const char* const kPocosPuntos =
    "El ajuste necesita al menos 3 puntos entre los extremos de la recta y una pendiente "
    "distinta de 0.";

}  // namespace

BandEdgeWindow::BandEdgeWindow(Workspace& ws, Platform& platform, EdgeKind kind)
    : Form(member(kind).form), ws_(ws), pf_(platform), kind_(kind) {
    caption = kind == EdgeKind::Cuadrado ? "Alfa^2"
              : kind == EdgeKind::Raiz   ? "Alfa^1/2"
                                         : "Log(Alfa)";
    // Room for the canvas, its axis numbers and names, and the two result lines under it (the
    // old 7365 x 4020 of the α^½ and log plots hid half of their canvas), with a free row at
    // the bottom.
    size = {0, 0, 9720, 7980};
    state = WindowState::Maximized;
    border = BorderStyle::Sizable;
    back = rgb(224, 224, 224);
    font = Font{"MS Sans Serif", 8.25, true};
    declare(kind);
    on_load = [this] { Form_Load(); };
    on_error = [this](const std::exception& e) { report_unhandled(ws_, pf_.prompter, e); };
}

// Log plots get "Log" and "(α)" labels and no edge-fit button; the two other kinds get α with its
// power and a unit label whose caption Form_Paint may replace.
void BandEdgeWindow::declare(EdgeKind kind) {
    const Member& m = member(kind);
    canvas_name_ = m.canvas;
    Control& c = add(canvas(m.canvas, m.canvas_place));
    c.on_mouse_down = [this](const MouseEvent& e) { Graf_MouseDown(e); };
    // The Greek letter itself, which the old Symbol font drew from an "a".
    const Font symbol{"MS Sans Serif", 12, true};
    const Font label_font{"MS Sans Serif", 9.75, true};
    if (kind == EdgeKind::Log) {
        add(label("Label2", "Log", {120, 480, 0, 0})).font = Font{"MS Sans Serif", 13.5, true};
        add(label("Label1", "(α)", {720, 480, 0, 0})).font = symbol;
        add(label("Label4", "E (eV)", {4800, 6360, 0, 0})).font = label_font;
    } else {
        add(label("Label1", "α", {120, 240, 0, 0})).font = symbol;
        add(label("Label2", kind == EdgeKind::Cuadrado ? "2" : "1/2", {360, 240, 0, 0}));
        // In a box of its own left of the canvas, where "(10^ 5 cm^-2)" folds into two lines
        // instead of running under the canvas.
        add(label("Label3", kind == EdgeKind::Cuadrado ? "(cm^-2)" : "(cm^-1/2)",
                  {60, 720, 1200, 540}))
            .font = label_font;
        add(label("Label4", "E (eV)",
                  {kind == EdgeKind::Cuadrado ? 5040 : 4560,
                   kind == EdgeKind::Cuadrado ? 6240 : 6360, 0, 0}))
            .font = label_font;
    }
    // The result under the plot, a line a box, as wide as the canvas: the crossing of a drawn
    // line, or the fit's Tauc form and then the member's own.
    add(text_box("Text_Corte", {1320, 6720, 8175, 285}));
    add(text_box("Text_Corte2", {1320, 7080, 8175, 285}));
    // The whole-edge fit, in the free row under the results.
    if (kind != EdgeKind::Log)
        add(button("Bot_Borde", "Ajuste del borde (Tauc + Urbach)", {1320, 7400, 3360, 330}))
            .on_click = [this] { Ajuste_Borde_Click(); };
    // Wraps a member-function pointer into a callback bound to this window, for the menu items.
    auto on = [this](void (BandEdgeWindow::*h)()) { return [this, h] { (this->*h)(); }; };
    menu().push_back(submenu(m.fichero, "Fichero",
                             {item(m.imprimir, "Imprimir", on(&BandEdgeWindow::Imprimir_Click)),
                              item(m.exportar, "Exportar gráfica...",
                                   [this] { export_plot(ws_, pf_.prompter, pf_.printer, *this); }),
                              item(m.cerrar, "Cerrar", on(&BandEdgeWindow::Cerrar_Click))}));
    menu().push_back(submenu("Recta", "Recta",
                             {item("Recta_Ajuste", "Ajuste por mínimos cuadrados",
                                   on(&BandEdgeWindow::Ajuste_Recta_Click))}));
}

bool BandEdgeWindow::has_scale() const {
    // Needs a non-empty energy range and a nonzero, finite top(), so neither canvas scale has zero
    // or undefined extent.
    return ws_.Ener_Max != ws_.Ener_Min && top() != 0 && std::isfinite(top());
}

void BandEdgeWindow::Form_Load() {
    // Starting at 1 makes the next click the first end of a line, and clearing line_done_ makes a
    // fit wait for a new line.
    ws_.Num_Clic = 1;
    line_done_ = false;
    surface().clear();
    plot().set_background(rgb(255, 255, 255));
    plot().set_foreground(palette(0));
    control(canvas_name_).pointer = MousePointer::Crosshair;
    Form_Paint();
    Graf_Paint();
}

void BandEdgeWindow::Form_Paint() {
    const Place& c = control(canvas_name_).place;
    const EdgeAxis axis = edge_axis(ws_, kind_);
    const std::vector<std::string> x = cut_axis_labels(ws_.Ener_Min, ws_.Ener_Max, 5);
    if (kind_ != EdgeKind::Log) {
        print_axis_numbers(surface(), c, font, fore, x, axis.numbers);
        if (kind_ == EdgeKind::Cuadrado)
            control("Label3").caption = square_unit_caption(axis.exponent);
        return;
    }
    print_axis_numbers(surface(), c, font, fore, x, {});
    // D - 1 at the first tick below the top, 0 at the bottom edge: T + i (B - T) / D.
    const double d = static_cast<double>(axis.numbers.size());
    for (std::size_t i = 0; i < axis.numbers.size(); ++i)
        surface().text(axis.numbers[i], c.left - 50,
                       c.top + (static_cast<double>(i) + 1) * c.height / d, HAlign::Right,
                       VAlign::Center, font, fore);
}

void BandEdgeWindow::Graf_Paint() {
    Surface& s = plot();
    // Both axes span 500 user units; the click handlers and fits convert x back to energy with the
    // same 500.
    s.set_scale(0, 500, 500, -500);
    if (kind_ != EdgeKind::Log) {
        draw_ticks(s, TickEdges::All);
    } else {
        for (int i = 1; i <= 4; ++i) {
            s.line(100 * i, 0, 100 * i, 7);
            s.line(100 * i, 500, 100 * i, 493);
        }
        const int d = static_cast<int>(top());
        // One tick per whole unit of top(): for top() = 5 the ticks sit at y = 100, 200, 300 and
        // 400 on both edges.
        for (int i = 1; i < d; ++i) {
            const double y = 500.0 * i / d;
            s.line(0, y, 5, y);
            s.line(500, y, 495, y);
        }
    }
    // Ticks are drawn even without a usable scale; only the data needs it.
    if (!has_scale()) return;
    ScopedPen pen(s, 2);
    try {
        plot_dots(
            s, CanvasScale(ws_.Ener_Min, ws_.Ener_Max), CanvasScale(0, top()),
            static_cast<int>(ws_.Alfa_Inicio), ws_.Alfa_Fin,
            [this](int i) { return static_cast<double>(ws_.Energia(i)); },
            [this](int i) { return edge_value(ws_, kind_, i); });
    } catch (const RunError&) {
        // A point beyond any canvas: the curve is left undrawn, as a Paint reports nothing.
    }
}

void BandEdgeWindow::Graf_MouseDown(const MouseEvent& e) {
    Surface& s = plot();
    s.set_draw_style(LineStyle::Dot);
    // Odd clicks store the first end; even clicks store the second, draw the dotted line and show
    // its result.
    const bool odd = std::fmod(ws_.Num_Clic, 2) != 0;
    if (odd) {
        X1_Recta = e.x;
        Y1_Recta = e.y;
    } else {
        X2_Recta = e.x;
        Y2_Recta = static_cast<float>(e.y);
        s.line(X1_Recta, Y1_Recta, X2_Recta, Y2_Recta);
        line_done_ = true;
        // Log plots read an Urbach line, the others a crossing; the second box is cleared so that
        // an earlier fit's line does not stand beside it.
        control("Text_Corte").text =
            kind_ == EdgeKind::Log
                ? urbach_line_text(ws_, X1_Recta, Y1_Recta, X2_Recta, Y2_Recta)
                : line_crossing_text(ws_, X1_Recta, Y1_Recta, X2_Recta, Y2_Recta);
        control("Text_Corte2").text.clear();
    }
    ws_.Num_Clic += 1;
    // Restores the solid style, so the fits and points drawn later are not dotted.
    s.set_draw_style(LineStyle::Solid);
}

void BandEdgeWindow::Ajuste_Recta_Click() {
    if (!line_done_) {
        show_message(ws_, pf_.prompter, kTituloAviso, kSinRecta);
        return;
    }
    const double span = ws_.Ener_Max - ws_.Ener_Min;
    // Canvas x back to energy: with Ener_Min = 1.5 and Ener_Max = 3.5 eV, x = 250 gives 2.5 eV.
    const double e1 = ws_.Ener_Min + X1_Recta * span / 500;
    const double e2 = ws_.Ener_Min + X2_Recta * span / 500;
    EdgeFit fit;
    try {
        // Any RunError of the point selection or the fit is reported with the same message: too
        // few points or a zero slope.
        fit = edge_fit(ws_, kind_, points_between(ws_, e1, e2));
    } catch (const RunError&) {
        show_message(ws_, pf_.prompter, kTituloAviso, kPocosPuntos);
        return;
    }
    control("Text_Corte").text = fit.lines.empty() ? "" : fit.lines[0];
    control("Text_Corte2").text = fit.lines.size() > 1 ? fit.lines[1] : "";
    // The result text is shown even when the line cannot be drawn.
    if (!has_scale()) return;
    // The fitted line over its points and, for a gap, on down to y = 0.
    const LineFit& f = fit.fit;
    const double lo = std::min(e1, e2), hi = std::max(e1, e2);
    // For the gap plots the line is stretched to its zero crossing x0, so the extrapolated gap
    // shows on the energy axis.
    const double from = kind_ == EdgeKind::Log ? lo : std::min(lo, f.x0());
    const double to = kind_ == EdgeKind::Log ? hi : std::max(hi, f.x0());
    try {
        const CanvasScale sx(ws_.Ener_Min, ws_.Ener_Max), sy(0, top());
        const double x1 = sx(from), y1 = sy(f.a + f.b * from);
        const double x2 = sx(to), y2 = sy(f.a + f.b * to);
        ScopedPen pen(plot(), 1, palette(kColourFit));
        plot().line(x1, y1, x2, y2);
    } catch (const RunError&) {
        // The line lies beyond any canvas: the numbers stand without it.
    }
}

void BandEdgeWindow::Ajuste_Borde_Click() {
    // The button exists only for α² and α^½, so only these two exponents occur here.
    const double p = kind_ == EdgeKind::Cuadrado ? kEdgeDirect : kEdgeIndirect;
    const double d_um = ws_.Grosor;
    // The negated test also refuses a NaN thickness.
    if (!(d_um > 0)) {
        show_message(ws_, pf_.prompter, kTituloAviso, kSinGrosor);
        return;
    }
    const double span = ws_.Ener_Max - ws_.Ener_Min;
    // A drawn line bounds the fitted points; without one, the points come from
    // proposed_edge_points for this thickness.
    const std::vector<int> points = line_done_
                                        ? points_between(ws_, ws_.Ener_Min + X1_Recta * span / 500,
                                                         ws_.Ener_Min + X2_Recta * span / 500)
                                        : proposed_edge_points(ws_, d_um);
    const EdgeFitResult r = fit_absorption_edge(edge_fit_request(ws_, points, d_um, p));
    if (!r.converged) {
        show_message(ws_, pf_.prompter, kTituloAviso,
                     std::string(kBordeSinAjuste) + std::to_string(r.points) + " puntos).");
        return;
    }
    const std::vector<std::string> lines = edge_fit_lines(r, p);
    // Eg and E_U on the first line under the plot, the rest on the second.
    std::string first, second, box;
    // The first two lines go to the first box and any others to the second, joined by two blanks;
    // with four lines, the first box holds "L0  L1" and the second "L2  L3". The message box gets
    // every line, one per row.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = i < 2 ? first : second;
        line += (line.empty() ? "" : "  ") + lines[i];
        box += (box.empty() ? "" : "\n") + lines[i];
    }
    control("Text_Corte").text = first;
    control("Text_Corte2").text = second;
    if (has_scale()) {
        ScopedPen pen(plot(), 2, palette(kColourEdge));
        try {
            const CanvasScale sx(ws_.Ener_Min, ws_.Ener_Max), sy(0, top());
            // The fitted curve is drawn only over the energies the fit used, in the plot's own
            // form: a² for α², √a for α^½.
            for (int i = static_cast<int>(ws_.Alfa_Inicio); i <= ws_.Alfa_Fin; ++i) {
                const double e = ws_.Energia(i);
                if (e < r.energy_min || e > r.energy_max) continue;
                const double a = edge_alpha(e, r.gap_ev, r.urbach_ev, r.strength, p);
                plot().dot(sx(e), sy(kind_ == EdgeKind::Cuadrado ? a * a : std::sqrt(a)));
            }
        } catch (const RunError&) {
            // A point of the curve beyond any canvas: the numbers stand without it.
        }
    }
    // The message follows the drawing, so the fitted curve already shows while the box is open.
    show_message(ws_, pf_.prompter, kTituloResultado, box);
}

void BandEdgeWindow::Imprimir_Click() {
    // report_print receives the result of printing the form and reports it.
    report_print(ws_, pf_.prompter, pf_.printer.print_form(*this));
}

void BandEdgeWindow::Cerrar_Click() { close(); }

}  // namespace lumo
