// FormView: the one generic view that renders any form. It builds the
// widgets from the form's declaration (controls, menu tree), places them from
// their twips scaled to the window, forwards the user's events to the form's
// handlers and, after every event, brings every open view back in step with
// its form. No window of the program has a Qt class of its own.
#pragma once

#include <QImage>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QRadioButton;

namespace lumo::qt {

class CanvasWidget;

// The text Qt shows for a menu entry: its caption with the entry's letter marked for
// underlining (and any "&" of the caption kept as itself).
QString menu_text(const MenuItem& m);

class FormView : public QWidget {
    Q_OBJECT
  public:
    explicit FormView(Form& form, QWidget* parent = nullptr);
    ~FormView() override;

    Form& form() { return form_; }
    // Brings the widgets in step with the form (captions, texts, visibility,
    // lists, menu states, canvases, window caption and pointer).
    void sync();
    // Syncs every open view; closes those whose form has closed.
    static void sync_all();
    // The view that shows `form`, if one is open.
    static FormView* find(const Form& form);

    // Twips to pixels at the present window size.
    double px_per_twip() const;
    QWidget* widget_for(const std::string& name, int index = -1) const;
    QAction* action_for(const std::string& name) const;
    QMenuBar* menu_bar() const { return menu_bar_; }

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* e) override;
    // Return and Escape of a dialog: its default and cancel buttons (the form's rule).
    void keyPressEvent(QKeyEvent* e) override;
    // A dialog opens with the keyboard in its first box; a window with a menu bar holds the
    // focus itself.
    void showEvent(QShowEvent* e) override;

  private:
    friend class Panel;
    void build_controls();
    void build_menu(QMenu* parent_menu, std::vector<MenuItem>& items);
    void layout_controls();
    // A window that opens beside another form's control (Form::beside_form): its top at the
    // control's top, its left at the control's right edge, moved left and up as far as the
    // screen needs to show it whole.
    void place_beside();
    // The option in force of a dialog, else its first visible and enabled option.
    QRadioButton* first_option() const;
    // Up and Left, Down and Right on an option: the previous or next option of its frame
    // (round the end) takes the focus and is clicked. False when no option has the focus.
    bool move_between_options(bool forward_step);
    // The dialog's first visible and enabled text box, if it has one.
    QLineEdit* first_box() const;
    // Runs one event on the form, then brings all views in step.
    void forward(const std::function<void()>& event);

    Form& form_;
    QMenuBar* menu_bar_ = nullptr;
    QWidget* panel_ = nullptr;
    struct Bound {
        Control* control;
        QWidget* widget;
    };
    std::vector<Bound> bound_;
    QMap<QString, QAction*> actions_;
    QMap<QString, QMenu*> menus_;
    bool closing_ = false;
    bool laid_out_ = false;
    bool placed_ = false;
    std::uint64_t surface_revision_ = 0;
};

// The canvas of a Canvas control: shows its display list at the widget's size
// and turns a mouse press into user coordinates. It keeps a picture of what it
// showed: a paint draws only the items added since onto that picture (a scan's
// tick adds one dot), and the whole list is replayed only when the picture no
// longer stands for it (the canvas erased, resized, or moved to a screen of
// another density). Printing and export replay the list themselves.
class CanvasWidget : public QWidget {
    Q_OBJECT
  public:
    CanvasWidget(Control& control, QWidget* parent);
    Control& control() { return control_; }
    void refresh();
    // How many whole replays of the list the picture has needed so far.
    int full_replays() const { return full_replays_; }
    // How many pixels of the picture have been brought to the screen so far.
    std::int64_t painted_pixels() const { return painted_pixels_; }

  signals:
    void pressed(const lumo::MouseEvent& e);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    // Whether the kept picture is still good for the widget and only lacks the items added
    // since it was painted.
    bool picture_can_grow() const;
    // Paints those items onto it; returns the rectangle they touched.
    QRectF add_new_items_to_picture();
    void bring_picture_up_to_date();
    double text_scale() const;

    Control& control_;
    std::uint64_t shown_revision_ = ~std::uint64_t{0};
    QImage picture_;
    std::uint64_t picture_erasures_ = ~std::uint64_t{0};
    std::size_t picture_items_ = 0;
    Color picture_back_{};
    int full_replays_ = 0;
    std::int64_t painted_pixels_ = 0;
};

}  // namespace lumo::qt
