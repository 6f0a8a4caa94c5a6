// The history of changes to the spectrum on screen, which "Edición" > "Deshacer" and
// "Rehacer" walk back and forth.
//
// A change is what one command did to the spectrum on screen and to what travels with it, in
// parts that are kept only when the command changed them:
//   - the frame: Num_Puntos, Lon1, Lon2, the selection mode and the zoom in force
//     (zoom_in_force and, while it is in force, the range it saved, Lon1_Aux and the zoomed
//     points and limits);
//   - the values Espectro(1..5000), as the one run of points from the first that changed to
//     the last;
//   - the information texts Datos_Info(0..20);
//   - each register X, Y, Z: its values (as a run, like the spectrum's) and its range;
// and always the saved state: Estado_Salvado with the window title that goes with it.
//
// A command's change is the difference between a snapshot taken before it runs and the
// workspace after it: undoing writes back the parts it changed as they were before, redoing
// writes them as they were after, bit for bit. A part the command did not touch is left as it
// is, so that a view changed in between (a zoom, which is no change) or a text typed in
// between is not swept away by undoing an older command.
//
// The saved state follows the history: coming back to the point where the spectrum was last
// saved makes it saved again (Estado_Salvado 2, the title naming its file); anywhere else it is
// what the command found or left.
//
// The history holds at most `max_changes` changes (undoable and redoable together) and about
// `max_bytes` of memory; the oldest go first. A new change drops those that could be redone.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace lumo {

// Whether the spectrum is saved, as the window shows it.
struct SavedState {
    double Estado_Salvado = 0;
    std::string caption;  // the window's title
};

// The range and zoom of the spectrum on screen. The zoom's range, points and limits count only
// while the zoom is in force (otherwise they are the marks of a mouse step, and left as they
// are). Modo_Seleccion is kept as the view it stands for: a mouse step that was waiting for a
// limit (a zoom being marked, modes 3 and 4 of a partial operation) counts as the idle mode 1,
// so that it never comes back with an undo.
struct SpectrumFrame {
    double Num_Puntos = 0, Lon1 = 0, Lon2 = 0;
    double Modo_Seleccion = 0;
    bool zoom_in_force = false;
    // While the zoom is in force only; empty or 0 otherwise.
    std::optional<double> Lon1_Guardada, Lon2_Guardada;
    double Lon1_Aux = 0;
    double Punto_Izq = 0, Punto_Der = 0, Puntos_Ampliados = 0;
    double Lon_Sel_Izq = 0, Lon_Sel_Der = 0;
};

// The range a register was copied from.
struct RegisterRange {
    std::optional<double> lon1;
    float lon2 = 0;
};

// Everything a change may touch, taken before a command runs (about 80 kB).
struct SpectrumSnapshot {
    SpectrumFrame frame;
    PointArray values;
    InfoTexts texts;
    std::array<PointArray, 3> registers;  // X, Y, Z
    std::array<RegisterRange, 3> register_ranges;
    SavedState saved;
};

// The snapshot of the workspace now; `caption` is the window's title.
std::unique_ptr<SpectrumSnapshot> take_snapshot(const Workspace& ws, const std::string& caption);
// The same into a snapshot already there (no allocation).
void take_snapshot(const Workspace& ws, const std::string& caption, SpectrumSnapshot& into);

class History {
  public:
    static constexpr std::size_t kMaxChanges = 100;
    static constexpr std::size_t kMaxBytes = 50u * 1024 * 1024;

    explicit History(std::size_t max_changes = kMaxChanges, std::size_t max_bytes = kMaxBytes);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Records what changed between `before` and the workspace now (with the window's title
    // `caption`) as the change `name`, shown as "Deshacer <name>"; `scan` marks the change of
    // a scan. Nothing is recorded, and false returned, when nothing changed but the saved
    // state (a guard answered, a dialog cancelled).
    bool record(std::string name, const SpectrumSnapshot& before, const Workspace& ws,
                const std::string& caption, bool scan = false);

    bool can_undo() const { return position_ > 0; }
    bool can_redo() const { return position_ < changes_.size(); }
    // The name of the change an undo (a redo) would walk over; empty when there is none.
    const std::string& undo_name() const;
    const std::string& redo_name() const;
    // Whether that change is a scan's.
    bool undo_is_scan() const;

    // One change back (forward): the parts it changed are written into `ws` as they were
    // before (after) it, and the saved state into ws.Estado_Salvado and `caption`. Nothing
    // happens when there is no change to walk over.
    void undo(Workspace& ws, std::string& caption);
    void redo(Workspace& ws, std::string& caption);

    // The spectrum on screen was just saved, under the title `caption`.
    void mark_saved(const std::string& caption);
    // What was saved is at no point of the history (it was saved while a scan filled it).
    void forget_saved() { saved_at_.reset(); }
    // Whether the spectrum on screen is, by the history, the one saved last.
    bool at_saved() const { return saved_at_ && *saved_at_ == position_; }

    // Changes held, to undo and to redo.
    std::size_t size() const { return changes_.size(); }
    // The memory they take, in bytes (their own storage, as allocated).
    std::size_t bytes() const { return bytes_; }
    // Grows at every record, undo and redo: what shows the names needs updating only then.
    std::size_t revision() const { return revision_; }

  private:
    struct Change;
    // Writes the parts of change `c` as they were after it (`after`) or before it.
    void store(const Change& c, bool after, Workspace& ws, std::string& caption) const;
    void drop_oldest();

    std::size_t max_changes_, max_bytes_;
    std::deque<std::unique_ptr<Change>> changes_;
    std::size_t position_ = 0;  // changes applied: the next undo walks over changes_[position_-1]
    std::size_t bytes_ = 0;
    std::size_t revision_ = 0;
    std::optional<std::size_t> saved_at_;  // the position of the state saved last
    std::string saved_caption_;
};

}  // namespace lumo
