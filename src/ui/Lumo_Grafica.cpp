// The main window's plot operations: the "Gráfica" items after "Intensificar el trazo"
// (zoom, zero level, scale, register arithmetic, normalising, shift, reversal,
// interpolation, smoothing) and the limit buttons Izquierda and Derecha.
#include <optional>
#include <string>
#include <utility>

#include "files/asc_file.h"
#include "files/file_io.h"
#include "files/number_text.h"
#include "files/run_error.h"
#include "operations/arithmetic.h"
#include "operations/own_range.h"
#include "operations/reference_file.h"
#include "operations/registers.h"
#include "operations/selection.h"
#include "plot/canvas.h"
#include "ui/Aviso.h"
#include "ui/Cero.h"
#include "ui/Factor.h"
#include "ui/Lumo.h"
#include "ui/messages.h"

namespace lumo {

namespace {

// Ampliar_Escala_Click shows this and then makes both limit buttons visible, because a zoom needs
// both ends of the range.
const char* const kAmpliar =
    "Seleccionar los límites del rango espectral que se quiere ampliar usando los botones que "
    "aparecen en la pantalla";
// ask_partial_limit shows this message or the next one, depending on the side the partial
// operation needs. Only that side's button is then made visible.
const char* const kLimiteDerecho =
    "Seleccionar el límite derecho del rango espectral con el ratón y pulsar el botón que "
    "aparece en la pantalla";
const char* const kLimiteIzquierdo =
    "Seleccionar el límite izquierdo del rango espectral con el ratón y pulsar el botón que "
    "aparece en la pantalla";
// Grafica_Interpolar_Click shows this when Modo_Seleccion is 1, or when it is 2 but
// interpolation_span finds no span.
const char* const kInterpolar =
    "Para utilizar esta opción es necesario ampliar la escala a la zona donde se quiere "
    "interpolar";
// normalise_by shows this as an error when the reference's range is not the spectrum's. Nothing is
// divided in that case.
const char* const kRangoNoCoincide = "El rango espectral no coincide";
// This is shown when press_limit answers EmptyRange or zoom_in fails. In both cases the screen is
// left as it was.
const char* const kRangoNulo =
    "La longitud de onda inicial y la final del espectro son iguales: no se puede situar un "
    "límite en él";

// Builds the message for an automatic zero that cannot be set. For example,
// pocos_puntos(kPuntosCeroDerecha, "derecha") puts that count, as text from bare_text, and the
// word "derecha" into the sentence.
std::string pocos_puntos(int needed, const char* end) {
    return "El espectro tiene menos de " + bare_text(needed) +
           " puntos: no se puede fijar el cero a la " + end;
}

// The three ways of showing a changed spectrum.
void plot_over(Lumo& w) { draw_points(w.Graf_Espectro(), w.ws(), w.ws().Espectro); }

// Repaints the canvas and draws the spectrum again without Cls or Dibujar_Ejes. The axes stay as
// they are, so this suits changes that keep the range, such as shifts and smoothing.
void redraw_canvas(Lumo& w) {
    w.Graf_Espectro_Paint();
    plot_over(w);
}

// Clears the window and redraws the axes before the points. This is needed whenever the range or
// its direction changes, as with a reset zoom, a reversal or a register's range taken over.
void redraw_window(Lumo& w) {
    w.Cls();
    w.Graf_Espectro_Paint();
    w.Dibujar_Ejes();
    plot_over(w);
}

// Cero or Factor, shown modally; each opening is a new dialog with an empty box.
template <class Dialog>
void show_value_dialog(Lumo& w, Prompter& prompter) {
    // The dialog gets the workspace, the prompter and the plot canvas, and it lives only for the
    // modal call.
    Dialog dialog(w.ws(), prompter, w.Graf_Espectro());
    prompter.show_modal(dialog);
}

// When this returns false the message has already been shown, so each caller simply returns.
bool check_register_filled(Lumo& w, char r) {
    if (register_filled(w.ws(), r)) return true;
    w.Mensaje(kTituloAviso, std::string("El registro ") + r +
                                " está vacío: todavía no se ha copiado en él ningún espectro.");
    return false;
}

// The limit is the wavelength in the PuntX read-out. press_limit decides, from the selection state
// in the workspace, whether to mark it, which buttons to hide and what follows.
void press_limit_button(Lumo& w, Side side) {
    const double L = text_value(w.control("PuntX").text);
    const Press p = press_limit(w.ws(), side, L);
    if (p.then == AfterPress::EmptyRange) {
        w.Mensaje(kTituloAviso, kRangoNulo);
        return;
    }
    // Each of these three steps is guarded by its own flag from press_limit, so a press may draw a
    // mark yet keep both buttons.
    if (p.draw_mark) w.Dibujar_Marca(L);
    if (p.hide_left) w.control("Bot_Izquierda").visible = false;
    if (p.hide_right) w.control("Bot_Derecha").visible = false;
    const bool left = side == Side::Left;
    switch (p.then) {
        case AfterPress::Zoom:
            w.Ampliar_Rango();
            break;
        case AfterPress::ZeroDialog:
            // The left button leads to the right part's dialog and the right button to the left
            // part's. This matches the "Derecha" menu items, which ask for the left limit in
            // ask_partial_limit.
            left ? w.Cero_Parte_Derecha() : w.Cero_Parte_Izquierda();
            break;
        case AfterPress::FactorDialog:
            left ? w.Factor_Parte_Derecha() : w.Factor_Parte_Izquierda();
            break;
        case AfterPress::Nothing:
        // EmptyRange has already returned above. It is listed so that the switch names every
        // value.
        case AfterPress::EmptyRange:
            break;
    }
}

// A partial operation's menu: its message, then only the button of the limit it needs.
void ask_partial_limit(Lumo& w, Side needed, double mode) {
    // The needed button is shown and the other one is hidden, so only the limit the operation uses
    // can be pressed. The mode (3 or 4 from the callers) is stored by request_partial_limit.
    w.Mensaje(kTituloAviso, needed == Side::Right ? kLimiteDerecho : kLimiteIzquierdo);
    request_partial_limit(w.ws(), needed, mode);
    w.control("Bot_Derecha").visible = needed == Side::Right;
    w.control("Bot_Izquierda").visible = needed == Side::Left;
}

// Sumar and Restar: the register is added (sign +1) or subtracted (-1) point by point when its
// range is the spectrum's; otherwise Aviso asks, and "Aceptar" gives the screen the register's
// range. The sum is computed before the range changes, so a failure changes neither.
void add_register(Lumo& w, Prompter& prompter, char r, int sign) {
    if (!check_register_filled(w, r)) return;
    // Comprobar_Salvado comes after the filled check. An empty register is therefore refused
    // without any question about saving.
    if (!w.Comprobar_Salvado()) return;
    Workspace& ws = w.ws();
    const PointArray& values = register_of(std::as_const(ws), r).values;
    if (range_matches(ws, r)) {
        add_values(ws, values, sign);
        plot_over(w);
        return;
    }
    // "Cancelar" leaves the spectrum, the range and the plot unchanged.
    if (!accept_aviso(ws, prompter)) return;
    add_values(ws, values, sign);
    end_zoom(ws);  // the window is redrawn below, for the register's range
    take_register_range(ws, r);
    redraw_window(w);
}

// Steps common to the normalisations: the range check, the division and the plot.
void normalise_by(Lumo& w, const PointArray& reference, std::optional<double> lon1, float lon2) {
    Workspace& ws = w.ws();
    const SpectrumRange own = spectrum_range(ws);
    // If the ranges differ, only the error is shown. Otherwise the reference is divided into the
    // spectrum and the result is drawn over the plot without clearing it.
    if (!range_matches(own.lon1, own.lon2, lon1, lon2)) {
        w.Mensaje(kTituloError, kRangoNoCoincide);
        return;
    }
    normalise(ws, reference);
    plot_over(w);
}

}  // namespace

void Lumo::wire_plot_operations_menu() {
    on_menu("Ampliar_Escala", [this] { Ampliar_Escala_Click(); });
    on_menu("Restablecer_Escala", [this] { Restablecer_Escala_Click(); });
    on_menu("Menu_Suavizar", [this] { Menu_Suavizar_Click(); });
    on_menu("Cero_Manual", [this] { Cero_Manual_Click(); });
    on_menu("Cero_Automatico_Derecha", [this] { Cero_Automatico_Derecha_Click(); });
    on_menu("Cero_Automático_Izquierda", [this] { Cero_Automatico_Izquierda_Click(); });
    on_menu("Desplaza_izquierda", [this] { Desplaza_izquierda_Click(); });
    on_menu("Desplaza_Derecha", [this] { Desplaza_Derecha_Click(); });
    // Each register letter gives three menu names; for example, "SumaY" calls Suma_Click('Y').
    for (char r : {'X', 'Y', 'Z'}) {
        on_menu(std::string("Normal_Reg") + r, [this, r] { Normal_Reg_Click(r); });
        on_menu(std::string("Suma") + r, [this, r] { Suma_Click(r); });
        on_menu(std::string("Resta") + r, [this, r] { Resta_Click(r); });
    }
    on_menu("Normal_Disco", [this] { Normal_Disco_Click(); });
    on_menu("Multiplica_Todo", [this] { Multiplica_Todo_Click(); });
    on_menu("Multiplica_Izquierda", [this] { Multiplica_Izquierda_Click(); });
    on_menu("Multiplica_Derecha", [this] { Multiplica_Derecha_Click(); });
    on_menu("DesplazaIzquierda", [this] { DesplazaIzquierda_Click(); });
    on_menu("DesplazaDerecha", [this] { DesplazaDerecha_Click(); });
    on_menu("Menu_InvertirX", [this] { Menu_InvertirX_Click(); });
    on_menu("Grafica_Interpolar", [this] { Grafica_Interpolar_Click(); });
    // The two limit buttons serve both the zoom and the partial operations, and press_limit tells
    // the cases apart.
    control("Bot_Izquierda").on_click = [this] { Bot_Izquierda_Click(); };
    control("Bot_Derecha").on_click = [this] { Bot_Derecha_Click(); };
}

// A limit pressed while a scan runs would zoom or change the points: refused.
void Lumo::Bot_Izquierda_Click() {
    if (!refuse_while_scanning()) press_limit_button(*this, Side::Left);
}

void Lumo::Bot_Derecha_Click() {
    if (!refuse_while_scanning()) press_limit_button(*this, Side::Right);
}

void Lumo::Dibujar_Marca(double L) {
    // mark_x may give no position, and then nothing is drawn. Otherwise the line runs vertically
    // from y 0 to 500 at that x.
    if (const auto x = mark_x(ws_, L)) Graf_Espectro().line(*x, 0, *x, 500);
}

void Lumo::Ampliar_Escala_Click() {
    start_zoom_selection(ws_);
    Mensaje(kTituloAviso, kAmpliar, Buttons::OkCancel);  // either answer goes on
    control("Bot_Izquierda").visible = true;
    control("Bot_Derecha").visible = true;
}

void Lumo::Ampliar_Rango() {
    // When zoom_in refuses, the message is shown and the screen is not cleared. On success the
    // window is rebuilt and draw_zoom draws the selected part.
    if (!zoom_in(ws_)) {
        Mensaje(kTituloAviso, kRangoNulo);
        return;
    }
    Cls();
    Graf_Espectro_Paint();
    Dibujar_Ejes();
    pointer = MousePointer::Hourglass;
    draw_zoom(Graf_Espectro(), ws_);
    pointer = MousePointer::Default;
}

void Lumo::Restablecer_Escala_Click() {
    pointer = MousePointer::Hourglass;
    // reset_zoom changes only the workspace; the full redraw afterwards puts the whole range back
    // on screen.
    reset_zoom(ws_);
    redraw_window(*this);
    pointer = MousePointer::Default;
}

void Lumo::end_zoom() {
    // The namespace-qualified call is needed because this member of the same name hides the free
    // function. The window is redrawn only when that function returns true.
    if (lumo::end_zoom(ws_)) redraw_window(*this);
}

void Lumo::Cero_Manual_Click() {
    // drop_pending_partial runs before the dialog opens. Modo_Seleccion is set to 1 after it
    // closes, and that is the value with which Grafica_Interpolar_Click refuses to interpolate.
    drop_pending_partial(ws_);
    show_value_dialog<Cero>(*this, pf_.prompter);
    ws_.Modo_Seleccion = 1;
}

void Lumo::Multiplica_Todo_Click() {
    drop_pending_partial(ws_);
    show_value_dialog<Factor>(*this, pf_.prompter);
    ws_.Modo_Seleccion = 1;
}

// The part's point index was fixed by the button press (operations/selection.h).
void Lumo::Cero_Parte_Derecha() { show_value_dialog<Cero>(*this, pf_.prompter); }

// Both sides open the same dialog; the side shows only in what the earlier button press stored.
void Lumo::Cero_Parte_Izquierda() { show_value_dialog<Cero>(*this, pf_.prompter); }

void Lumo::Factor_Parte_Derecha() { show_value_dialog<Factor>(*this, pf_.prompter); }

void Lumo::Factor_Parte_Izquierda() { show_value_dialog<Factor>(*this, pf_.prompter); }

void Lumo::Cero_Automatico_Derecha_Click() {
    // automatic_zero returns false when the spectrum has fewer points than kPuntosCeroDerecha. The
    // spectrum is then not redrawn.
    if (automatic_zero(ws_, ZeroEnd::Right))
        plot_over(*this);
    else
        Mensaje(kTituloAviso, pocos_puntos(kPuntosCeroDerecha, "derecha"));
}

void Lumo::Cero_Automatico_Izquierda_Click() {
    if (automatic_zero(ws_, ZeroEnd::Left))
        plot_over(*this);
    else
        Mensaje(kTituloAviso, pocos_puntos(kPuntosCeroIzquierda, "izquierda"));
}

// The "izquierda" items ask for the right limit and the "Derecha" items for the left limit. Mode 3
// is passed here and mode 4 for the multiplications.
void Lumo::Desplaza_izquierda_Click() { ask_partial_limit(*this, Side::Right, 3); }

void Lumo::Desplaza_Derecha_Click() { ask_partial_limit(*this, Side::Left, 3); }

void Lumo::Multiplica_Izquierda_Click() { ask_partial_limit(*this, Side::Right, 4); }

void Lumo::Multiplica_Derecha_Click() { ask_partial_limit(*this, Side::Left, 4); }

// Sign +1 adds the register and -1 subtracts it, using the same add_register path.
void Lumo::Suma_Click(char r) { add_register(*this, pf_.prompter, r, +1); }

void Lumo::Resta_Click(char r) { add_register(*this, pf_.prompter, r, -1); }

void Lumo::Normal_Reg_Click(char r) {
    if (!check_register_filled(*this, r)) return;
    // The hourglass is set before the try and restored after the catch, so it comes back even when
    // a RunError is reported.
    pointer = MousePointer::Hourglass;
    try {
        const ConstRegister reg = register_of(std::as_const(ws_), r);
        normalise_by(*this, reg.values, reg.lon1, reg.lon2);
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(e);
    }
    pointer = MousePointer::Default;
}

void Lumo::Normal_Disco_Click() {
    // A cancelled file choice returns before Fichero_Datos is changed.
    const auto path = pf_.prompter.choose_file(data_file_request(false, ws_.Fichero_Datos));
    if (!path) return;
    ws_.Fichero_Datos = *path;
    Normalizar_Con_Fichero();
}

void Lumo::Normalizar_Con_Fichero() {
    pointer = MousePointer::Hourglass;
    try {
        // The file is read and checked whole before the reference takes anything from it.
        ReferenceFile ref = parse_file(ws_.Fichero_Datos, parse_reference_file);
        // When the counts differ, the error is shown and the workspace keeps its previous
        // reference.
        if (ref.num_puntos != ws_.Num_Puntos) {
            Mensaje(kTituloError, reference_count_mismatch(ref.num_puntos, ws_.Num_Puntos));
        } else {
            int i = 1;
            // Espectro_Aux is indexed from 1. For example, three values go to Espectro_Aux(1), (2)
            // and (3).
            for (float v : ref.values) ws_.Espectro_Aux(i++) = v;
            ws_.Lon1_Ref = ref.lon1;
            ws_.Lon2_Ref = ref.lon2;
            // The reference and its range are already stored when normalise_by checks the ranges.
            // A mismatch there leaves them in Espectro_Aux, Lon1_Ref and Lon2_Ref while the
            // spectrum is not divided.
            normalise_by(*this, ws_.Espectro_Aux, ws_.Lon1_Ref, ws_.Lon2_Ref);
        }
    } catch (const RunError& e) {
        Mensaje_Error_Fichero(e);
    }
    pointer = MousePointer::Default;
}

void Lumo::DesplazaIzquierda_Click() {
    shift_points(ws_, Side::Left);
    // A shift keeps the range, so the axes are not redrawn.
    redraw_canvas(*this);
}

void Lumo::DesplazaDerecha_Click() {
    shift_points(ws_, Side::Right);
    redraw_canvas(*this);
}

void Lumo::Menu_InvertirX_Click() {
    reverse_x(ws_);  // ends a zoom in force first
    // The axis is renumbered in the other direction, so the whole window is rebuilt.
    redraw_window(*this);
}

void Lumo::Grafica_Interpolar_Click() {
    // Only Modo_Seleccion values 1 and 2 are handled; any other value does nothing.
    if (ws_.Modo_Seleccion == 1) {
        Mensaje(kTituloAviso, kInterpolar, Buttons::OkCancel);
    } else if (ws_.Modo_Seleccion == 2) {
        const auto span = interpolation_span(ws_);
        if (!span) {
            Mensaje(kTituloAviso, kInterpolar, Buttons::OkCancel);
            return;
        }
        interpolate(ws_, span->first, span->second);
        // Only the zoomed view is redrawn after the points inside the span are interpolated.
        draw_zoom(Graf_Espectro(), ws_);
    }
}

void Lumo::Menu_Suavizar_Click() {
    pointer = MousePointer::Hourglass;
    // The hourglass covers both the smoothing and the redraw.
    smooth(ws_);
    redraw_canvas(*this);
    pointer = MousePointer::Default;
}

}  // namespace lumo
