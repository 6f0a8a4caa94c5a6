// The main window's history of changes: "Edición" > "Deshacer <orden>" and "Rehacer <orden>",
// and the recording of each command's change (workspace/history.h) as the window runs it.
//
// Which commands are changes, and under which names, is the list kSpectrumCommands of
// Lumo.cpp; every menu item runs through run_change. Besides the menu items:
//   - a limit button pressed for a partial operation makes that operation's change;
//   - a scan is one change, from the Lanzar that started it to the event after which it no
//     longer runs (its last tick, Detener, a failed tick), with whatever was done meanwhile;
//     while it runs nothing else is recorded and the two items are greyed.
#include <string>
#include <utility>

#include "operations/selection.h"
#include "plot/canvas.h"
#include "ui/Lumo.h"
#include "ui/messages.h"

namespace lumo {

namespace {

const char* const kDeshacer = "Deshacer";
const char* const kRehacer = "Rehacer";
const char* const kDeshacerBarrido =
    "Los puntos de este barrido no se han salvado en ningún fichero. Si se deshace el barrido, "
    "solo \"Rehacer Barrido\" los traerá de vuelta, y se perderán con el próximo cambio del "
    "espectro o al salir del programa. ¿Deshacer el barrido?";

bool scanning(const Workspace& ws) { return ws.Estado_Barrido == 1; }

}  // namespace

void Lumo::wire_edit_menu() {
    on_menu("Menu_Deshacer", [this] { Menu_Deshacer_Click(); });
    on_menu("Menu_Rehacer", [this] { Menu_Rehacer_Click(); });
    menu_item("Menu_Rehacer").more_shortcuts = {"Ctrl+Shift+Z"};
    show_history_items();
}

void Lumo::wire_limit_buttons_history() {
    for (const char* name : {"Bot_Izquierda", "Bot_Derecha"}) {
        Control& button = control(name);
        button.on_click = [this, handler = std::move(button.on_click)] {
            // Modes 3 and 4: the press finishes a partial operation (a zoom or the absorption
            // limits only mark).
            const bool partial = ws_.Modo_Seleccion == 3 || ws_.Modo_Seleccion == 4;
            run_change(partial ? partial_undo_name_ : std::string(), handler);
        };
    }
}

void Lumo::run_change(const std::string& undo_name, const std::function<void()>& handler) {
    if (undo_name.empty() || scanning(ws_)) {
        try {
            handler();
        } catch (...) {
            follow_scan();
            show_history_items();
            throw;
        }
        follow_scan();
        show_history_items();
        return;
    }
    std::unique_ptr<SpectrumSnapshot> before = take_snapshot(ws_, caption);
    try {
        handler();
    } catch (...) {
        // Whatever the command changed before it failed can still be undone.
        after_change(undo_name, std::move(before));
        throw;
    }
    after_change(undo_name, std::move(before));
}

void Lumo::after_change(const std::string& undo_name, std::unique_ptr<SpectrumSnapshot> before) {
    if (scanning(ws_)) {
        // The command started a scan: the change is the whole scan's.
        if (!scan_before_) scan_before_ = std::move(before);
    } else {
        history_.record(undo_name, *before, ws_, caption);
        // A partial operation's menu armed the limit buttons: the press makes its change.
        if (ws_.Modo_Seleccion == 3 || ws_.Modo_Seleccion == 4) partial_undo_name_ = undo_name;
    }
    follow_scan();
    show_history_items();
}

void Lumo::follow_scan() {
    if (!scan_before_ || scanning(ws_)) return;
    history_.record("Barrido", *scan_before_, ws_, caption, true);
    scan_before_.reset();
}

void Lumo::show_history_items() {
    const bool idle = !scanning(ws_);
    const std::pair<std::size_t, bool> now{history_.revision(), idle};
    if (history_items_shown_ == now) return;  // a scan's tick: nothing new to show
    history_items_shown_ = now;
    MenuItem& undo = menu_item("Menu_Deshacer");
    undo.caption = history_.can_undo() ? kDeshacer + (" " + history_.undo_name()) : kDeshacer;
    undo.enabled = idle && history_.can_undo();
    MenuItem& redo = menu_item("Menu_Rehacer");
    redo.caption = history_.can_redo() ? kRehacer + (" " + history_.redo_name()) : kRehacer;
    redo.enabled = idle && history_.can_redo();
}

namespace {

// Undo and redo end a mouse step that waits for a limit (a zoom being marked, a partial
// operation): the limits it would take belong to the spectrum that was on screen. The marks of
// the absorption limits (mode 1) stay.
void end_mouse_step(Lumo& w) {
    Workspace& ws = w.ws();
    const double m = ws.Modo_Seleccion;
    if (!(m == 3 || m == 4 || (m == 2 && !ws.zoom_in_force))) return;
    drop_pending_partial(ws);
    ws.Modo_Seleccion = 1;
    w.control("Bot_Izquierda").visible = false;
    w.control("Bot_Derecha").visible = false;
}

// The window as it is after a command that set the range: the plot cleared, the axis
// renumbered and the spectrum drawn (its zoomed part while a zoom is in force), with the
// failed points of the scan on screen marked.
void redraw(Lumo& w) {
    w.Cls();
    w.Graf_Espectro_Paint();
    w.Dibujar_Ejes();
    if (w.ws().zoom_in_force)
        draw_zoom(w.Graf_Espectro(), w.ws());
    else
        w.draw_spectrum();  // as "Volver a dibujar": a scan's failed points marked again
}

}  // namespace

void Lumo::Menu_Deshacer_Click() {
    if (scanning(ws_) || !history_.can_undo()) return;
    const bool scan = history_.undo_is_scan();
    // The points of a scan not saved since are nowhere else but in this history.
    if (scan && !history_.at_saved() &&
        Mensaje(kTituloAviso, kDeshacerBarrido, Buttons::YesNo) != Answer::Yes)
        return;
    end_mouse_step(*this);
    history_.undo(ws_, caption);
    if (scan) scan_spectrum_replaced();
    redraw(*this);
}

void Lumo::Menu_Rehacer_Click() {
    if (scanning(ws_) || !history_.can_redo()) return;
    end_mouse_step(*this);
    history_.redo(ws_, caption);
    redraw(*this);
}

void Lumo::spectrum_saved() {
    // Saved while a scan fills it: what the file holds is at no point of the history.
    if (scanning(ws_))
        history_.forget_saved();
    else
        history_.mark_saved(caption);
}

}  // namespace lumo
