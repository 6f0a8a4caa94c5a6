// Forms: every window and dialog of the program is declared as a Form, with
// its controls (kind, name, caption, place in twips, font, colours, visible,
// enabled, text), its menu tree and its handlers. A handler changes the
// workspace and the form's controls and never touches a toolkit: the views of
// src/qt build widgets from the declaration, keep them in step after every
// event and forward events here; tests drive the same entry points directly.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/font.h"
#include "platform/surface.h"

namespace lumo {

enum class ControlKind {
    Button,
    PictureButton,
    TextBox,
    Label,
    Canvas,
    List,
    Option,
    Frame,
    Check,
    // A line of text along the bottom of a window (its caption), for the state of a
    // long operation; the view docks it under every other control, whatever its place.
    StatusBar
};
enum class MousePointer { Default, Hourglass, Crosshair };
enum class WindowState { Normal, Maximized };
enum class BorderStyle { Sizable, FixedDialog };

// Place and size in twips (1/1440 inch, 15 to a pixel at 96 dpi). A width or
// height of 0 means "as large as the caption needs" (labels).
struct Place {
    int left = 0, top = 0, width = 0, height = 0;
};

struct MouseEvent {
    int button = 1;       // 1 left, 2 right, 4 middle
    int shift = 0;        // 1 shift, 2 control, 4 alt
    double x = 0, y = 0;  // in the canvas's user coordinates
};

struct Control {
    ControlKind kind = ControlKind::Label;
    std::string name;
    int index = -1;       // element of a control array such as Text1(3); -1 when not one
    std::string caption;  // buttons, labels, frames, options
    std::string text;     // text boxes
    Place place;
    std::string container;     // the frame that holds it; its place is then relative to the frame
    std::optional<Font> font;  // none: the form's font
    std::optional<Color> fore, back;  // none: the form's colours (system colours for buttons)
    bool visible = true;
    bool enabled = true;
    bool value = false;              // option buttons and check boxes
    std::vector<std::string> items;  // lists
    int list_index = -1;             // selected item of a list, -1 for none
    std::string icon;                // picture buttons: a neutral name such as "save"
    std::string tooltip;             // shown when the pointer rests on the control
    MousePointer pointer = MousePointer::Default;
    std::unique_ptr<Surface> canvas;  // canvases only

    std::function<void()> on_click;
    std::function<void()> on_change;
    std::function<void()> on_got_focus;
    std::function<void()> on_lost_focus;
    std::function<void(const MouseEvent&)> on_mouse_down;
};

struct MenuItem {
    std::string name;
    std::string caption;
    bool enabled = true;
    bool visible = true;
    std::function<void()> on_click;
    std::vector<MenuItem> children;
    // The keyboard. `mnemonic`: the letter of the caption (an ASCII letter or digit, as it
    // stands in the caption) that opens the entry with Alt from the menu bar, or alone inside
    // its open menu; the view underlines it, the caption's text stays as it is. 0 until
    // assign_mnemonics gives one. `shortcut`: keys that run the item from anywhere in its
    // window ("Ctrl+O", "F5"), shown beside the caption.
    char mnemonic = 0;
    std::string shortcut;
    // Further keys that run the item as `shortcut` does, not shown beside the caption.
    std::vector<std::string> more_shortcuts;
    // An item that stands for a choice: the view shows a check mark while this says true.
    std::function<bool()> checked;
};

// Gives every entry without a mnemonic the first letter or digit of its caption that no
// entry beside it uses yet (case does not matter), through the whole tree; an entry whose
// caption has none left keeps 0.
void assign_mnemonics(std::vector<MenuItem>& items);

class Form {
  public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }

    std::string caption;
    Place size;  // client area in twips (left and top unused)
    Color back = rgb(192, 192, 192);
    Color fore = rgb(0, 0, 0);
    Font font;
    WindowState state = WindowState::Normal;
    BorderStyle border = BorderStyle::FixedDialog;
    MousePointer pointer = MousePointer::Default;

    // A window shown beside another (Prompter::show): that window's form and the control it
    // opens beside, so that it covers neither that window's menus nor its buttons.
    const Form* beside_form = nullptr;
    std::string beside_control;

    // The face of the window, for what is printed on it in twips.
    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }

    Control& add(Control c);
    Control& control(std::string_view name, int index = -1);
    const Control& control(std::string_view name, int index = -1) const;
    Control* find(std::string_view name, int index = -1);
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    std::vector<MenuItem>& menu() { return menu_; }
    const std::vector<MenuItem>& menu() const { return menu_; }
    MenuItem* find_menu(std::string_view name);
    MenuItem& menu_item(std::string_view name);

    // Lifecycle: load() runs the Load handler once; close() unloads the form
    // (a modal form's caller then returns); request_close() is a close by the
    // window frame, which runs on_frame_close when set and otherwise closes.
    void load();
    bool loaded() const { return loaded_; }
    void close() { closed_ = true; }
    bool is_closed() const { return closed_; }
    void request_close();

    // The keyboard's buttons of a dialog (a form without a menu bar): Return presses
    // `default_button` (when none is named, the form's only visible button); Escape presses
    // `cancel_button`, and without one it closes the form as its frame does. Windows with a
    // menu bar take neither key.
    std::string default_button;
    std::string cancel_button;

    std::function<void()> on_load;
    std::function<void()> on_frame_close;
    // Reports an error that escaped a handler (set by the window code, which
    // shows it through its own file-error routine); without it the error passes on.
    std::function<void(const std::exception&)> on_error;

    // Events from the user. Each returns false when the target cannot take the
    // event (missing, hidden or disabled, or its form's parent menu disabled).
    bool click(std::string_view name, int index = -1);
    bool type(std::string_view name, std::string text, int index = -1);
    bool mouse_down(std::string_view name, const MouseEvent& e, int index = -1);
    bool select(std::string_view name, int item, int index = -1);
    bool get_focus(std::string_view name, int index = -1);
    bool lose_focus(std::string_view name, int index = -1);
    bool choose_menu(std::string_view name);
    // A menu shortcut pressed in the window ("Ctrl+O"): runs the item that carries it, as
    // choose_menu does; false when no item carries it or it cannot run.
    bool press_shortcut(std::string_view keys);
    // Return and Escape, as the user presses them anywhere in the form; false when the form
    // takes no such key.
    bool press_return();
    bool press_escape();
    // The button Return presses: the named default, or the only visible button; null
    // when there is none.
    const Control* return_button() const;

    // Runs a handler; a run-time error that escapes it goes to on_error.
    void dispatch(const std::function<void()>& handler);

  private:
    std::string name_;
    Surface surface_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<MenuItem> menu_;
    bool loaded_ = false;
    bool closed_ = false;
};

// Builders that keep the declarations of the forms short.
Control button(std::string name, std::string caption, Place place);
Control label(std::string name, std::string caption, Place place);
Control text_box(std::string name, Place place, std::string text = {});
Control option(std::string name, std::string caption, Place place);
Control check_box(std::string name, std::string caption, Place place);
Control list_box(std::string name, Place place);
Control frame(std::string name, std::string caption, Place place);
Control canvas(std::string name, Place place);
Control picture_button(std::string name, std::string icon, Place place);
inline Control status_bar(std::string name) {
    Control c;
    c.kind = ControlKind::StatusBar;
    c.name = std::move(name);
    return c;
}
MenuItem submenu(std::string name, std::string caption, std::vector<MenuItem> children = {});
MenuItem item(std::string name, std::string caption, std::function<void()> on_click = {});

}  // namespace lumo
