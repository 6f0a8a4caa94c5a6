/*
 * Implements the undo history. record compares a SpectrumSnapshot with the workspace part by part
 * and keeps only the parts that differ, each with its before and after side. undo and redo move
 * position_ along the deque and let store write one side back. A point array is kept as the single
 * run from its first differing point to its last, found with block memcmp. Each change's memory is
 * counted by Change::bytes. record drops the oldest changes once the count or byte limit is
 * passed, and shifts saved_at_ so that it still names the same state.
 */
#include "workspace/history.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace lumo {

namespace {

// Bit for bit: -0 is not 0, and a NaN equals the same NaN.
bool same(double a, double b) {
    // bit_cast compares bit patterns, so a change from 0 to -0, or between NaNs with different
    // bits, counts as a change.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
// Two empties are the same; a value and an empty never are.
bool same(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

// Frames from frame_of keep the zoom fields at their defaults when no zoom is in force, so
// comparing every field never sees leftover mouse marks.
bool same(const SpectrumFrame& a, const SpectrumFrame& b) {
    return same(a.Num_Puntos, b.Num_Puntos) && same(a.Lon1, b.Lon1) && same(a.Lon2, b.Lon2) &&
           a.zoom_in_force == b.zoom_in_force && same(a.Lon1_Guardada, b.Lon1_Guardada) &&
           same(a.Lon2_Guardada, b.Lon2_Guardada) && same(a.Lon1_Aux, b.Lon1_Aux) &&
           same(a.Punto_Izq, b.Punto_Izq) && same(a.Punto_Der, b.Punto_Der) &&
           same(a.Puntos_Ampliados, b.Puntos_Ampliados) && same(a.Lon_Sel_Izq, b.Lon_Sel_Izq) &&
           same(a.Lon_Sel_Der, b.Lon_Sel_Der) && same(a.Modo_Seleccion, b.Modo_Seleccion);
}

bool same(const RegisterRange& a, const RegisterRange& b) {
    return same(a.lon1, b.lon1) && same(a.lon2, b.lon2);
}

// The selection mode as the view it stands for: a mouse step waiting for a limit (a zoom
// being marked, modes 3 and 4 of a partial operation) counts as the idle mode 1.
double view_mode(const Workspace& ws) {
    const double m = ws.Modo_Seleccion;
    // Mode 2 counts as idle only without a zoom. With zoom_in_force false, m = 2 gives 1; with a
    // zoom in force it stays 2.
    if (m == 3 || m == 4 || (m == 2 && !ws.zoom_in_force)) return 1;
    return m;
}

SpectrumFrame frame_of(const Workspace& ws) {
    SpectrumFrame f;
    f.Num_Puntos = ws.Num_Puntos;
    f.Lon1 = ws.Lon1;
    f.Lon2 = ws.Lon2;
    f.Modo_Seleccion = view_mode(ws);
    f.zoom_in_force = ws.zoom_in_force;
    // Without a zoom the zoom fields stay at their defaults, so two frames that differ only in a
    // mouse step's marks compare the same.
    if (!ws.zoom_in_force) return f;
    f.Lon1_Guardada = ws.Lon1_Guardada;
    f.Lon2_Guardada = ws.Lon2_Guardada;
    f.Lon1_Aux = ws.Lon1_Aux;
    f.Punto_Izq = ws.Punto_Izq;
    f.Punto_Der = ws.Punto_Der;
    f.Puntos_Ampliados = ws.Puntos_Ampliados;
    f.Lon_Sel_Izq = ws.Lon_Sel_Izq;
    f.Lon_Sel_Der = ws.Lon_Sel_Der;
    return f;
}

void store_frame(Workspace& ws, const SpectrumFrame& f) {
    ws.Num_Puntos = f.Num_Puntos;
    ws.Lon1 = f.Lon1;
    ws.Lon2 = f.Lon2;
    ws.Modo_Seleccion = f.Modo_Seleccion;
    ws.zoom_in_force = f.zoom_in_force;
    // Without a zoom, the workspace's zoom fields are left as they are, matching the rule in the
    // header.
    if (!f.zoom_in_force) return;
    ws.Lon1_Guardada = f.Lon1_Guardada;
    ws.Lon2_Guardada = f.Lon2_Guardada;
    ws.Lon1_Aux = f.Lon1_Aux;
    ws.Punto_Izq = f.Punto_Izq;
    ws.Punto_Der = f.Punto_Der;
    ws.Puntos_Ampliados = f.Puntos_Ampliados;
    ws.Lon_Sel_Izq = f.Lon_Sel_Izq;
    ws.Lon_Sel_Der = f.Lon_Sel_Der;
}

constexpr int kFirst = PointArray::lower;
// Every element of the array. The run functions use this to address it as a flat 0-based buffer
// from data().
constexpr int kPoints = PointArray::upper - PointArray::lower + 1;

// &a(kFirst) passes the bound check once. The run functions then index from this pointer directly.
const float* data(const PointArray& a) { return &a(kFirst); }
float* data(PointArray& a) { return &a(kFirst); }

// Register k (0 X, 1 Y, 2 Z) of the workspace: its values and its range.
template <class W>
auto register_of(W& ws, int k) {
    // decltype((member)) yields a reference type, so the Ref binds to the workspace's own fields
    // and store's writes through it reach the workspace. For a const workspace the references are
    // const.
    struct Ref {
        decltype((ws.RegistroX)) values;
        decltype((ws.Lon1_RegX)) lon1;
        decltype((ws.Lon2_RegX)) lon2;
    };
    switch (k) {
        case 0:
            return Ref{ws.RegistroX, ws.Lon1_RegX, ws.Lon2_RegX};
        case 1:
            return Ref{ws.RegistroY, ws.Lon1_RegY, ws.Lon2_RegY};
        // Any k other than 0 and 1 selects Z.
        default:
            return Ref{ws.RegistroZ, ws.Lon1_RegZ, ws.Lon2_RegZ};
    }
}

// A run of points first..first + size - 1 (0-based into the array), before and after.
struct Run {
    int first = 0;
    std::vector<float> before, after;
};

// The run of points where `before` and `after` differ, bit for bit; nothing when they are
// the same. Equal blocks are passed over whole, so an unchanged array costs one memcmp.
std::optional<Run> changed_run(const PointArray& before_array, const PointArray& after_array) {
    const float* b = data(before_array);
    const float* a = data(after_array);
    constexpr int kBlock = 64;
    int first = 0;
    // Skips equal blocks of 64 from the front. If only 0-based points 130 and 140 differ, blocks
    // 0..63 and 64..127 are passed over and the loop stops at the block starting at 128.
    while (first < kPoints) {
        const int n = std::min(kBlock, kPoints - first);
        if (std::memcmp(b + first, a + first, sizeof(float) * static_cast<std::size_t>(n)) != 0)
            break;
        first += n;
    }
    // The arrays are identical.
    if (first == kPoints) return std::nullopt;
    while (same(b[first], a[first])) ++first;
    int end = kPoints;  // one past the last that differs
    // Drops equal whole blocks from the end only while more than a block lies beyond first. With
    // 5000 points and the example above, end falls to 200, whose block 136..199 holds 140; the
    // next loop steps back to end = 141, a run of 11 values on each side.
    while (end - first > kBlock &&
           std::memcmp(b + end - kBlock, a + end - kBlock, sizeof(float) * kBlock) == 0)
        end -= kBlock;
    while (same(b[end - 1], a[end - 1])) --end;
    Run r;
    r.first = first;
    r.before.assign(b + first, b + end);
    r.after.assign(a + first, a + end);
    return r;
}

// Writes a stored run back at its own offset. The caller chooses the before or after side.
void store_run(PointArray& into, const std::vector<float>& values, int first) {
    std::memcpy(data(into) + first, values.data(), sizeof(float) * values.size());
}

}  // namespace

// A register's part of a change. The range is kept on both sides; the values are kept only when
// they differ.
struct RegisterChange {
    RegisterRange before_range, after_range;
    std::optional<Run> values;
};

// Each optional part is set only when record found it changed. The texts sit behind a pointer, so
// a change that leaves them alone carries no copy of the two InfoTexts arrays.
struct History::Change {
    std::string name;
    bool scan = false;
    SavedState saved_before, saved_after;
    std::optional<std::pair<SpectrumFrame, SpectrumFrame>> frame;
    std::optional<Run> values;
    std::unique_ptr<std::pair<InfoTexts, InfoTexts>> texts;
    std::array<std::optional<RegisterChange>, 3> registers;

    std::size_t bytes() const;
};

namespace {

// Counts heap storage only when the capacity exceeds the string object's own size; the +1 is the
// terminator.
std::size_t text_bytes(const std::string& s) {
    // A short text lives inside the string object itself.
    return s.capacity() > sizeof(std::string) ? s.capacity() + 1 : 0;
}

std::size_t run_bytes(const std::optional<Run>& r) {
    if (!r) return 0;
    return sizeof(float) * (r->before.capacity() + r->after.capacity());
}

}  // namespace

// The frame, the ranges and the optionals lie inside sizeof(Change); only the heap buffers of the
// strings, the texts and the runs are added to it.
std::size_t History::Change::bytes() const {
    std::size_t n = sizeof(Change) + text_bytes(name) + text_bytes(saved_before.caption) +
                    text_bytes(saved_after.caption) + run_bytes(values);
    if (texts) {
        n += sizeof(*texts);
        for (int k = InfoTexts::lower; k <= InfoTexts::upper; ++k)
            n += text_bytes(texts->first(k)) + text_bytes(texts->second(k));
    }
    for (const auto& r : registers)
        if (r) n += run_bytes(r->values);
    return n;
}

// Copies every point array whole. frame_of has already reduced the selection mode to the view it
// stands for.
void take_snapshot(const Workspace& ws, const std::string& caption, SpectrumSnapshot& into) {
    into.frame = frame_of(ws);
    into.values = ws.Espectro;
    into.texts = ws.Datos_Info;
    into.registers = {ws.RegistroX, ws.RegistroY, ws.RegistroZ};
    into.register_ranges = {RegisterRange{ws.Lon1_RegX, ws.Lon2_RegX},
                            RegisterRange{ws.Lon1_RegY, ws.Lon2_RegY},
                            RegisterRange{ws.Lon1_RegZ, ws.Lon2_RegZ}};
    into.saved = {ws.Estado_Salvado, caption};
}

std::unique_ptr<SpectrumSnapshot> take_snapshot(const Workspace& ws, const std::string& caption) {
    auto s = std::make_unique<SpectrumSnapshot>();
    take_snapshot(ws, caption, *s);
    return s;
}

History::History(std::size_t max_changes, std::size_t max_bytes)
    : max_changes_(max_changes), max_bytes_(max_bytes) {}

History::~History() = default;

bool History::record(std::string name, const SpectrumSnapshot& before, const Workspace& ws,
                     const std::string& caption, bool scan) {
    auto c = std::make_unique<Change>();
    bool changed = false;
    const SpectrumFrame frame = frame_of(ws);
    if (!same(before.frame, frame)) {
        c->frame.emplace(before.frame, frame);
        changed = true;
    }
    // Nothing for identical arrays, so `changed` is set only by a real difference.
    c->values = changed_run(before.values, ws.Espectro);
    changed = changed || c->values;
    for (int k = InfoTexts::lower; k <= InfoTexts::upper; ++k) {
        // The first differing text stores both whole arrays and ends the search.
        if (before.texts(k) != ws.Datos_Info(k)) {
            c->texts =
                std::make_unique<std::pair<InfoTexts, InfoTexts>>(before.texts, ws.Datos_Info);
            changed = true;
            break;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const auto now = register_of(ws, k);
        const RegisterRange range{now.lon1, now.lon2};
        std::optional<Run> values = changed_run(before.registers[k], now.values);
        // The register is kept when either its values or its range differ. Both ranges are stored
        // even when only the values changed.
        if (values || !same(before.register_ranges[k], range)) {
            c->registers[k] = RegisterChange{before.register_ranges[k], range, std::move(values)};
            changed = true;
        }
    }
    // Only the saved state differed: position_, revision_ and the list stay as they were.
    if (!changed) return false;
    c->name = std::move(name);
    c->scan = scan;
    c->saved_before = before.saved;
    c->saved_after = {ws.Estado_Salvado, caption};

    // What could be redone goes, and with it a saved point beyond this one.
    while (changes_.size() > position_) {
        bytes_ -= changes_.back()->bytes();
        changes_.pop_back();
    }
    if (saved_at_ && *saved_at_ > position_) saved_at_.reset();
    bytes_ += c->bytes();
    changes_.push_back(std::move(c));
    ++position_;
    ++revision_;
    // The newest change stays whatever it weighs.
    while (changes_.size() > 1 && (changes_.size() > max_changes_ || bytes_ > max_bytes_))
        drop_oldest();
    return true;
}

// Positions count from the front, so dropping the first change lowers position_. record calls this
// only with at least two changes and position_ equal to their count.
void History::drop_oldest() {
    bytes_ -= changes_.front()->bytes();
    changes_.pop_front();
    --position_;
    // The state before the oldest change can no longer be reached.
    if (saved_at_) {
        // A saved point at 0 was the state before the dropped change.
        if (*saved_at_ == 0)
            saved_at_.reset();
        else
            --*saved_at_;
    }
}

const std::string& History::undo_name() const {
    // A static empty string, so the returned reference stays valid when there is nothing to undo.
    static const std::string none;
    return can_undo() ? changes_[position_ - 1]->name : none;
}

const std::string& History::redo_name() const {
    static const std::string none;
    return can_redo() ? changes_[position_]->name : none;
}

bool History::undo_is_scan() const { return can_undo() && changes_[position_ - 1]->scan; }

void History::store(const Change& c, bool after, Workspace& ws, std::string& caption) const {
    // One side of each part: `after` for a redo, the side before for an undo.
    const auto side = [after](const auto& pair) -> const auto& {
        return after ? pair.second : pair.first;
    };
    const auto values = [after](const Run& r) -> const std::vector<float>& {
        return after ? r.after : r.before;
    };
    if (c.frame) store_frame(ws, side(*c.frame));
    if (c.values) store_run(ws.Espectro, values(*c.values), c.values->first);
    if (c.texts) ws.Datos_Info = side(*c.texts);
    for (int k = 0; k < 3; ++k) {
        if (!c.registers[k]) continue;
        const RegisterChange& r = *c.registers[k];
        auto reg = register_of(ws, k);
        const RegisterRange& range = after ? r.after_range : r.before_range;
        reg.lon1 = range.lon1;
        reg.lon2 = range.lon2;
        if (r.values) store_run(reg.values, values(*r.values), r.values->first);
    }
    // Back at the point where the spectrum was saved it is saved again.
    const SavedState& recorded = after ? c.saved_after : c.saved_before;
    // position_ has already moved, so at_saved describes the state being written. If mark_saved
    // was called at 2, a record moves position_ to 3, and an undo brings it back to 2, giving
    // kSaved with the saved caption.
    ws.Estado_Salvado = at_saved() ? kSaved : recorded.Estado_Salvado;
    caption = at_saved() ? saved_caption_ : recorded.caption;
}

void History::undo(Workspace& ws, std::string& caption) {
    if (!can_undo()) return;
    ++revision_;
    // The change undone is changes_[position_ - 1]. Decrementing first leaves position_ counting
    // it as not applied.
    store(*changes_[--position_], false, ws, caption);
}

void History::redo(Workspace& ws, std::string& caption) {
    if (!can_redo()) return;
    ++revision_;
    // Post-increment: the change at position_ is applied, then counted.
    store(*changes_[position_++], true, ws, caption);
}

void History::mark_saved(const std::string& caption) {
    // position_ counts the changes applied, so at_saved matches until record, undo or redo moves
    // it.
    saved_at_ = position_;
    saved_caption_ = caption;
}

}  // namespace lumo
