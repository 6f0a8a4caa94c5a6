/*
 * Holds a window's controls and menu tree and turns user events into handler calls. Each event
 * finds its target by name and array index and refuses it unless the user could reach it. It then
 * updates the control's own state, such as an option group or a check, and runs the handler
 * through dispatch, which routes a std::exception to on_error.
 */
#include "platform/form.h"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace lumo {

Form::Form(std::string name) : name_(std::move(name)) {}
Form::~Form() = default;

Control& Form::add(Control c) {
    // A canvas always gets a surface, even when its Control was built without one.
    if (c.kind == ControlKind::Canvas && !c.canvas) c.canvas = std::make_unique<Surface>();
    // Controls live behind unique_ptr, so returned references stay valid while later adds grow the
    // vector.
    controls_.push_back(std::make_unique<Control>(std::move(c)));
    return *controls_.back();
}

Control* Form::find(std::string_view name, int index) {
    for (auto& c : controls_)
        if (c->name == name && c->index == index) return c.get();
    return nullptr;
}

Control& Form::control(std::string_view name, int index) {
    if (Control* c = find(name, index)) return *c;
    // A missing name is a mistake in a form's code, so this throws where find returns null.
    throw std::logic_error("form " + name_ + " has no control " + std::string(name));
}

const Control& Form::control(std::string_view name, int index) const {
    return const_cast<Form*>(this)->control(name, index);
}

namespace {
// Depth first: an item is checked before its children, and the first match in menu order wins.
MenuItem* find_in(std::vector<MenuItem>& items, std::string_view name) {
    for (auto& m : items) {
        if (m.name == name) return &m;
        if (MenuItem* found = find_in(m.children, name)) return found;
    }
    return nullptr;
}

// The chain of items from the menu bar down to `name`, so a click can check
// that every level is enabled and visible, as a user would have to open them.
bool path_to(std::vector<MenuItem>& items, std::string_view name, std::vector<MenuItem*>& path) {
    // Each item is pushed before its subtree is searched and popped when nothing under it matched,
    // so on true the path runs from the menu bar to the item.
    for (auto& m : items) {
        path.push_back(&m);
        if (m.name == name || path_to(m.children, name, path)) return true;
        path.pop_back();
    }
    return false;
}
}  // namespace

MenuItem* Form::find_menu(std::string_view name) { return find_in(menu_, name); }

MenuItem& Form::menu_item(std::string_view name) {
    if (MenuItem* m = find_menu(name)) return *m;
    throw std::logic_error("form " + name_ + " has no menu item " + std::string(name));
}

void Form::load() {
    // Only the first call acts, so the Load handler and the mnemonic pass never repeat.
    if (loaded_) return;
    loaded_ = true;
    closed_ = false;
    // Every entry of the menu bar can be reached by keyboard once the menus are complete.
    assign_mnemonics(menu_);
    if (on_load) dispatch(on_load);
}

void Form::request_close() {
    if (on_frame_close)
        dispatch(on_frame_close);
    else
        close();
}

// An empty handler does nothing. Only std::exception is caught; without on_error it is rethrown,
// and with it the pointer returns to Default first so a failed handler's hourglass does not stay.
void Form::dispatch(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& e) {
        if (!on_error) throw;
        pointer = MousePointer::Default;
        on_error(e);
    }
}

namespace {
bool usable(const Control* c) { return c && c->visible && c->enabled; }
}  // namespace

bool Form::click(std::string_view name, int index) {
    Control* c = find(name, index);
    if (!usable(c)) return false;
    // Options group by container name, so all options outside any frame form one group.
    if (c->kind == ControlKind::Option) {
        // Choosing an option clears the others of its container, as a group.
        for (auto& other : controls_)
            if (other->kind == ControlKind::Option && other->container == c->container)
                other->value = false;
        c->value = true;
    } else if (c->kind == ControlKind::Check) {
        // The value is toggled before on_click runs, so the handler reads the new state.
        c->value = !c->value;
    }
    dispatch(c->on_click);
    return true;
}

bool Form::type(std::string_view name, std::string text, int index) {
    Control* c = find(name, index);
    if (!usable(c) || c->kind != ControlKind::TextBox) return false;
    // Typing the same text counts as taken but fires no on_change.
    if (c->text == text) return true;
    c->text = std::move(text);
    dispatch(c->on_change);
    return true;
}

bool Form::mouse_down(std::string_view name, const MouseEvent& e, int index) {
    Control* c = find(name, index);
    if (!usable(c)) return false;
    if (c->on_mouse_down) dispatch([&] { c->on_mouse_down(e); });
    return true;
}

bool Form::select(std::string_view name, int item, int index) {
    Control* c = find(name, index);
    if (!usable(c) || c->kind != ControlKind::List) return false;
    // An item outside the list leaves list_index unchanged and runs nothing.
    if (item < 0 || item >= static_cast<int>(c->items.size())) return false;
    c->list_index = item;
    dispatch(c->on_click);
    return true;
}

bool Form::get_focus(std::string_view name, int index) {
    Control* c = find(name, index);
    if (!usable(c)) return false;
    dispatch(c->on_got_focus);
    return true;
}

bool Form::lose_focus(std::string_view name, int index) {
    Control* c = find(name, index);
    // Only existence is required here, so a control hidden or disabled while focused still gets
    // its lost-focus handler.
    if (!c) return false;
    dispatch(c->on_lost_focus);
    return true;
}

bool Form::choose_menu(std::string_view name) {
    std::vector<MenuItem*> path;
    if (!path_to(menu_, name, path)) return false;
    // Every level on the way must be enabled and visible; item() disables entries built without a
    // handler, so those are refused, while an enabled entry with an empty handler returns true and
    // does nothing.
    for (MenuItem* m : path)
        if (!m->enabled || !m->visible) return false;
    dispatch(path.back()->on_click);
    return true;
}

namespace {
const MenuItem* with_shortcut(const std::vector<MenuItem>& items, std::string_view keys) {
    for (const MenuItem& m : items) {
        // Empty shortcuts are skipped, so empty keys never match an item that has none.
        if (!m.shortcut.empty() && m.shortcut == keys) return &m;
        for (const std::string& more : m.more_shortcuts)
            if (more == keys) return &m;
        if (const MenuItem* found = with_shortcut(m.children, keys)) return found;
    }
    return nullptr;
}

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

bool Form::press_shortcut(std::string_view keys) {
    const MenuItem* m = with_shortcut(menu_, keys);
    // Goes through choose_menu so the same enabled and visible checks apply.
    return m && choose_menu(m->name);
}

void assign_mnemonics(std::vector<MenuItem>& items) {
    // The first pass collects the letters siblings already carry, so an explicit mnemonic further
    // down is not taken by an earlier entry; siblings Archivo and Ayuda without mnemonics get A
    // and y.
    std::string used;
    for (const MenuItem& m : items)
        if (m.mnemonic) used += lower(m.mnemonic);
    for (MenuItem& m : items) {
        if (!m.mnemonic) {
            for (char c : m.caption) {
                // Bytes of accented letters (UTF-8) are above 127 and never taken.
                if (static_cast<unsigned char>(c) > 127 ||
                    !std::isalnum(static_cast<unsigned char>(c)))
                    continue;
                // Compared in lower case but stored as written in the caption.
                if (used.find(lower(c)) != std::string::npos) continue;
                m.mnemonic = c;
                used += lower(c);
                break;
            }
        }
        assign_mnemonics(m.children);
    }
}

const Control* Form::return_button() const {
    // A named default is found by name alone, even when hidden or disabled; press_return's click
    // then refuses it if it cannot be used.
    if (!default_button.empty()) {
        for (const auto& c : controls_)
            if (c->name == default_button) return c.get();
        return nullptr;
    }
    const Control* only = nullptr;
    for (const auto& c : controls_) {
        // Only plain buttons count, not picture buttons or options; a second visible one makes the
        // answer null.
        if (c->kind != ControlKind::Button || !c->visible) continue;
        if (only) return nullptr;
        only = c.get();
    }
    return only;
}

bool Form::press_return() {
    if (!menu_.empty()) return false;
    const Control* b = return_button();
    if (!b) return false;
    return click(b->name, b->index);
}

bool Form::press_escape() {
    if (!menu_.empty()) return false;
    // Clicked with index -1, so the cancel button cannot be an element of a control array.
    if (!cancel_button.empty()) return click(cancel_button);
    // Returns true even when on_frame_close keeps the form open.
    request_close();
    return true;
}

Control button(std::string name, std::string caption, Place place) {
    Control c;
    c.kind = ControlKind::Button;
    c.name = std::move(name);
    c.caption = std::move(caption);
    c.place = place;
    return c;
}

Control label(std::string name, std::string caption, Place place) {
    Control c;
    c.kind = ControlKind::Label;
    c.name = std::move(name);
    c.caption = std::move(caption);
    c.place = place;
    return c;
}

Control text_box(std::string name, Place place, std::string text) {
    Control c;
    c.kind = ControlKind::TextBox;
    c.name = std::move(name);
    c.place = place;
    c.text = std::move(text);
    return c;
}

Control option(std::string name, std::string caption, Place place) {
    Control c = button(std::move(name), std::move(caption), place);
    c.kind = ControlKind::Option;
    return c;
}

Control check_box(std::string name, std::string caption, Place place) {
    Control c = button(std::move(name), std::move(caption), place);
    c.kind = ControlKind::Check;
    return c;
}

Control list_box(std::string name, Place place) {
    Control c;
    c.kind = ControlKind::List;
    c.name = std::move(name);
    c.place = place;
    return c;
}

Control frame(std::string name, std::string caption, Place place) {
    Control c = label(std::move(name), std::move(caption), place);
    c.kind = ControlKind::Frame;
    return c;
}

Control canvas(std::string name, Place place) {
    Control c;
    c.kind = ControlKind::Canvas;
    c.name = std::move(name);
    c.place = place;
    c.canvas = std::make_unique<Surface>();
    return c;
}

Control picture_button(std::string name, std::string icon, Place place) {
    Control c;
    c.kind = ControlKind::PictureButton;
    c.name = std::move(name);
    c.icon = std::move(icon);
    c.place = place;
    return c;
}

MenuItem submenu(std::string name, std::string caption, std::vector<MenuItem> children) {
    MenuItem m;
    m.name = std::move(name);
    m.caption = std::move(caption);
    m.children = std::move(children);
    return m;
}

MenuItem item(std::string name, std::string caption, std::function<void()> on_click) {
    MenuItem m;
    m.name = std::move(name);
    m.caption = std::move(caption);
    // An item is enabled only when a handler is given; submenus stay enabled with none.
    m.enabled = static_cast<bool>(on_click);
    m.on_click = std::move(on_click);
    return m;
}

}  // namespace lumo
