#include "qt/form_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "qt/fit_text.h"
#include "qt/form_render.h"
#include "qt/render.h"

namespace lumo::qt {

namespace {
QList<FormView*>& open_views() {
    static QList<FormView*> views;
    return views;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

QIcon standard_icon(const std::string& name) {
    QStyle* s = QApplication::style();
    if (name == "save") return s->standardIcon(QStyle::SP_DialogSaveButton);
    if (name == "open") return s->standardIcon(QStyle::SP_DialogOpenButton);
    if (name == "settings") return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    if (name == "start") return s->standardIcon(QStyle::SP_MediaPlay);
    if (name == "stop") return s->standardIcon(QStyle::SP_MediaStop);
    return s->standardIcon(QStyle::SP_FileIcon);
}

Qt::CursorShape cursor_shape(MousePointer p) {
    switch (p) {
        case MousePointer::Hourglass:
            return Qt::WaitCursor;
        case MousePointer::Crosshair:
            return Qt::CrossCursor;
        default:
            return Qt::ArrowCursor;
    }
}

QString colour_css(Color c) { return QStringLiteral("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b); }
}  // namespace

// A text box. The form's text is the box's whole text; while the box does not hold the
// focus and a number in exponent form is too wide for it, the box shows the number with
// fewer mantissa digits and its exponent whole, and offers the whole text as its tooltip.
// With the focus it shows the whole text, so the user edits what the form holds.
class TextBoxWidget : public QLineEdit {
  public:
    // `got_focus` hears when the user moves the focus into the box (a click, Tab). Focus that
    // comes back with its window (a message box closed) is not the user's move and is not
    // told, so a handler that shows a box from its GotFocus cannot bring itself back at once.
    TextBoxWidget(QWidget* parent, std::function<void()> got_focus)
        : QLineEdit(parent), got_focus_(std::move(got_focus)) {
        // Connected before the view's own handler: what the user types is the whole text.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { whole_ = t; });
    }
    const QString& whole_text() const { return whole_; }
    void set_whole_text(const QString& t) {
        whole_ = t;
        show_text(true);
    }
    void set_declared_tooltip(const QString& t) {
        if (declared_tip_ == t) return;
        declared_tip_ = t;
        show_text(false);
    }

  protected:
    void focusInEvent(QFocusEvent* e) override {
        show_text(false);
        QLineEdit::focusInEvent(e);
        if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
            got_focus_();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        show_text(false);
    }
    void resizeEvent(QResizeEvent* e) override {
        QLineEdit::resizeEvent(e);
        show_text(false);
    }

  private:
    // `from_program`: a text the program put in, shown from its start even with the focus.
    void show_text(bool from_program) {
        QString shown = whole_;
        if (!hasFocus() && width() > 0) {
            const QMargins m = textMargins();
            const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
            // Qt keeps two more pixels of margin on each side of a line edit's text.
            const int room = contentsRect().width() - m.left() - m.right() - 2 * frame - 4;
            const QFontMetrics metrics = fontMetrics();
            shown = QString::fromStdString(
                fit_number_text(whole_.toStdString(), [&](const std::string& t) {
                    return metrics.horizontalAdvance(QString::fromStdString(t)) <= room;
                }));
        }
        if (text() != shown) {
            // A box that had all its text selected (a dialog's first box, ready for typing)
            // keeps it selected when the whole text takes the place of the rounded one.
            const bool all = hasSelectedText() && selectedText() == text();
            setText(shown);
            setCursorPosition(0);
            if (all) setSelection(static_cast<int>(shown.size()), -static_cast<int>(shown.size()));
        } else if (from_program) {
            setCursorPosition(0);
        }
        const QString tip = shown != whole_ ? whole_ : declared_tip_;
        if (toolTip() != tip) setToolTip(tip);
    }

    std::function<void()> got_focus_;
    QString whole_;
    QString declared_tip_;
};

// An option button. The form keeps the group of options, so Qt's own arrow-key moves (which
// would only pass the focus on) are left to the view: the arrows choose among the options of
// a frame (FormView::move_between_options).
class OptionWidget : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
                e->ignore();
                return;
            default:
                QRadioButton::keyPressEvent(e);
        }
    }
};

// The panel under the menu bar: the form's face, with its background and the
// texts printed on it, on which the controls stand at their scaled places.
class Panel : public QWidget {
  public:
    explicit Panel(FormView& view) : QWidget(&view), view_(view) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paint_form_face(p, view_.form(), rect(), view_.px_per_twip());
    }
    void resizeEvent(QResizeEvent*) override { view_.layout_controls(); }

  private:
    FormView& view_;
};

FormView::FormView(Form& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(q(form.name()));
    // The window can hold the keyboard focus itself, so that none of its boxes has to.
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!form_.menu().empty()) {
        menu_bar_ = new QMenuBar(this);
        // Every entry gets its letter even when the form was never loaded (a test's view).
        assign_mnemonics(form_.menu());
        build_menu(nullptr, form_.menu());
        layout->setMenuBar(menu_bar_);
        // F10 opens the first menu of the bar, as in the usual desktops.
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
        connect(f10, &QShortcut::activated, this, [this] {
            for (QAction* a : menu_bar_->actions()) {
                if (a->isVisible() && a->isEnabled() && a->menu()) {
                    menu_bar_->setActiveAction(a);
                    return;
                }
            }
        });
    }
    panel_ = new Panel(*this);
    layout->addWidget(panel_);
    build_controls();
    const int w = static_cast<int>(std::lround(form_.size.width / 15.0));
    const int h = static_cast<int>(std::lround(form_.size.height / 15.0));
    panel_->setMinimumSize(form_.border == BorderStyle::FixedDialog ? QSize(w, h)
                                                                    : QSize(w / 2, h / 2));
    if (form_.border == BorderStyle::FixedDialog) panel_->setFixedSize(w, h);
    resize(w, h + (menu_bar_ ? menu_bar_->sizeHint().height() : 0));
    place_beside();
    open_views().append(this);
    sync();
}

FormView::~FormView() { open_views().removeAll(this); }

FormView* FormView::find(const Form& form) {
    for (FormView* v : open_views())
        if (&v->form() == &form) return v;
    return nullptr;
}

double FormView::px_per_twip() const {
    if (form_.border == BorderStyle::FixedDialog) return 1.0 / 15.0;
    const double sx = panel_->width() / static_cast<double>(form_.size.width);
    const double sy = panel_->height() / static_cast<double>(form_.size.height);
    return std::max(1.0 / 15.0 / 2, std::min(sx, sy));
}

QString menu_text(const MenuItem& m) {
    // Qt takes "&" as the mark of the letter to underline: a caption's own "&" is doubled.
    QString caption = q(m.caption);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!m.mnemonic) return caption;
    const QChar letter = QLatin1Char(m.mnemonic);
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (caption[i].toLower() == letter.toLower()) return caption.insert(i, QLatin1Char('&'));
    }
    return caption;
}

void FormView::build_menu(QMenu* parent_menu, std::vector<MenuItem>& items) {
    for (MenuItem& m : items) {
        if (!m.children.empty()) {
            QMenu* sub =
                parent_menu ? parent_menu->addMenu(menu_text(m)) : menu_bar_->addMenu(menu_text(m));
            sub->setObjectName(q(m.name));
            menus_[q(m.name)] = sub;
            build_menu(sub, m.children);
            continue;
        }
        QAction* a =
            parent_menu ? parent_menu->addAction(menu_text(m)) : menu_bar_->addAction(menu_text(m));
        a->setObjectName(q(m.name));
        if (!m.shortcut.empty()) {
            QList<QKeySequence> keys{QKeySequence(q(m.shortcut))};
            for (const std::string& more : m.more_shortcuts) keys << QKeySequence(q(more));
            a->setShortcuts(keys);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        a->setCheckable(static_cast<bool>(m.checked));
        actions_[q(m.name)] = a;
        const std::string name = m.name;
        connect(a, &QAction::triggered, this,
                [this, name] { forward([this, name] { form_.choose_menu(name); }); });
    }
}

void FormView::build_controls() {
    // Frames first, so that the controls they hold can be made their children.
    QMap<QString, QWidget*> frames;
    std::vector<Control*> ordered;
    for (const auto& c : form_.controls())
        if (c->kind == ControlKind::Frame) ordered.push_back(c.get());
    for (const auto& c : form_.controls())
        if (c->kind != ControlKind::Frame) ordered.push_back(c.get());
    for (Control* c : ordered) {
        QWidget* parent = c->container.empty() ? panel_ : frames.value(q(c->container), panel_);
        QWidget* w = nullptr;
        const std::string name = c->name;
        const int index = c->index;
        switch (c->kind) {
            case ControlKind::Button: {
                auto* b = new QPushButton(parent);
                connect(b, &QPushButton::clicked, this,
                        [this, name, index] { forward([=, this] { form_.click(name, index); }); });
                w = b;
                break;
            }
            case ControlKind::PictureButton: {
                auto* b = new QToolButton(parent);
                b->setIcon(standard_icon(c->icon));
                b->setAutoRaise(false);
                connect(b, &QToolButton::clicked, this,
                        [this, name, index] { forward([=, this] { form_.click(name, index); }); });
                w = b;
                break;
            }
            case ControlKind::Option: {
                auto* b = new OptionWidget(parent);
                b->setAutoExclusive(false);  // the form keeps the group
                connect(b, &QRadioButton::clicked, this,
                        [this, name, index] { forward([=, this] { form_.click(name, index); }); });
                w = b;
                break;
            }
            case ControlKind::Check: {
                auto* b = new QCheckBox(parent);
                connect(b, &QCheckBox::clicked, this,
                        [this, name, index] { forward([=, this] { form_.click(name, index); }); });
                w = b;
                break;
            }
            case ControlKind::TextBox: {
                auto* e = new TextBoxWidget(parent, [this, name, index] {
                    forward([=, this] { form_.get_focus(name, index); });
                });
                connect(e, &QLineEdit::textEdited, this, [this, name, index](const QString& t) {
                    forward([=, this] { form_.type(name, t.toStdString(), index); });
                });
                connect(e, &QLineEdit::editingFinished, this, [this, name, index] {
                    forward([=, this] { form_.lose_focus(name, index); });
                });
                w = e;
                break;
            }
            case ControlKind::Label: {
                auto* l = new QLabel(parent);
                // A label given a box of its own wraps its caption inside it.
                l->setWordWrap(c->place.width > 0 && c->place.height > 0);
                w = l;
                break;
            }
            case ControlKind::Frame: {
                auto* g = new QGroupBox(parent);
                frames[q(c->name)] = g;
                w = g;
                break;
            }
            case ControlKind::List: {
                auto* l = new QListWidget(parent);
                connect(l, &QListWidget::itemClicked, this,
                        [this, l, name, index](QListWidgetItem* it) {
                            const int row = l->row(it);
                            forward([=, this] { form_.select(name, row, index); });
                        });
                w = l;
                break;
            }
            case ControlKind::StatusBar: {
                // Docked along the bottom of the window, under the panel.
                auto* bar = new QStatusBar(this);
                bar->setSizeGripEnabled(false);
                bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
                auto* box = static_cast<QBoxLayout*>(layout());
                box->addWidget(bar);
                box->setStretchFactor(panel_, 1);  // the panel takes the rest
                w = bar;
                break;
            }
            case ControlKind::Canvas: {
                auto* cw = new CanvasWidget(*c, parent);
                connect(cw, &CanvasWidget::pressed, this, [this, name, index](const MouseEvent& e) {
                    forward([=, this] { form_.mouse_down(name, e, index); });
                });
                w = cw;
                break;
            }
        }
        w->setObjectName(index < 0 ? q(name) : q(name) + QStringLiteral("_%1").arg(index));
        if (auto* b = qobject_cast<QPushButton*>(w)) b->setDefault(c == form_.return_button());
        bound_.push_back({c, w});
    }
}

void FormView::layout_controls() {
    laid_out_ = true;
    const double s = px_per_twip();
    for (const Bound& b : bound_) {
        const Control& c = *b.control;
        const Font f = c.font.value_or(form_.font);
        // A status bar is window chrome, like the menu bar: the layout places it, in the
        // system's font.
        if (c.kind == ControlKind::StatusBar) continue;
        b.widget->setFont(to_qfont(f, s * 15));
        const int x = static_cast<int>(std::lround(c.place.left * s));
        const int y = static_cast<int>(std::lround(c.place.top * s));
        if (c.place.width > 0 && c.place.height > 0) {
            b.widget->setGeometry(x, y, static_cast<int>(std::lround(c.place.width * s)),
                                  static_cast<int>(std::lround(c.place.height * s)));
        } else {
            b.widget->adjustSize();
            b.widget->move(x, y);
        }
        if (auto* tb = qobject_cast<QToolButton*>(b.widget)) {
            const int side = std::max(8, static_cast<int>(tb->width() * 0.7));
            tb->setIconSize(QSize(side, side));
        }
    }
    panel_->update();
}

void FormView::sync() {
    // An empty caption shows an empty title bar; Qt would put the program's name there.
    const QString title = form_.caption.empty() ? QStringLiteral(" ") : q(form_.caption);
    if (windowTitle() != title) setWindowTitle(title);
    setCursor(cursor_shape(form_.pointer));
    // Places and fonts are set again only when something that sizes a widget
    // changed; a scan tick then costs two texts and one canvas repaint.
    bool relayout = !laid_out_;
    for (const Bound& b : bound_) {
        const Control& c = *b.control;
        if (b.widget->isVisibleTo(panel_) != c.visible) relayout = true;
        b.widget->setVisible(c.visible);
        b.widget->setEnabled(c.enabled);
        b.widget->setCursor(cursor_shape(c.pointer));
        auto* box = dynamic_cast<TextBoxWidget*>(b.widget);
        if (box)
            box->set_declared_tooltip(q(c.tooltip));
        else if (b.widget->toolTip() != q(c.tooltip))
            b.widget->setToolTip(q(c.tooltip));
        // The colours belong to the control alone: a frame's caption colour
        // must not reach the lists it holds.
        QString style;
        if (c.fore) style += QStringLiteral("color:%1;").arg(colour_css(*c.fore));
        if (c.back) style += QStringLiteral("background-color:%1;").arg(colour_css(*c.back));
        if (!style.isEmpty()) style = QStringLiteral("#%1{%2}").arg(b.widget->objectName(), style);
        if (b.widget->styleSheet() != style) b.widget->setStyleSheet(style);
        if (box) {
            // A text the program puts into a box is shown from its start, whether or not
            // the box has the focus (what the user types is already the box's text).
            if (box->whole_text() != q(c.text)) box->set_whole_text(q(c.text));
        } else if (auto* l = qobject_cast<QLabel*>(b.widget)) {
            if (l->text() != q(c.caption)) {
                l->setText(q(c.caption));
                relayout = true;
            }
        } else if (auto* g = qobject_cast<QGroupBox*>(b.widget)) {
            g->setTitle(q(c.caption));
        } else if (auto* r = qobject_cast<QRadioButton*>(b.widget)) {
            r->setText(q(c.caption));
            r->setChecked(c.value);
        } else if (auto* k = qobject_cast<QCheckBox*>(b.widget)) {
            k->setText(q(c.caption));
            k->setChecked(c.value);
        } else if (auto* p = qobject_cast<QPushButton*>(b.widget)) {
            p->setText(q(c.caption));
        } else if (auto* lw = qobject_cast<QListWidget*>(b.widget)) {
            QStringList items;
            for (const auto& it : c.items) items << q(it);
            QStringList shown;
            for (int i = 0; i < lw->count(); ++i) shown << lw->item(i)->text();
            if (shown != items) {
                lw->clear();
                lw->addItems(items);
            }
            if (lw->currentRow() != c.list_index) lw->setCurrentRow(c.list_index);
        } else if (auto* cw = qobject_cast<CanvasWidget*>(b.widget)) {
            cw->refresh();
        } else if (auto* bar = qobject_cast<QStatusBar*>(b.widget)) {
            if (bar->currentMessage() != q(c.caption)) bar->showMessage(q(c.caption));
        }
    }
    std::function<void(std::vector<MenuItem>&)> sync_menu = [&](std::vector<MenuItem>& items) {
        for (MenuItem& m : items) {
            if (QAction* a = actions_.value(q(m.name))) {
                if (a->text() != menu_text(m)) a->setText(menu_text(m));
                a->setEnabled(m.enabled);
                a->setVisible(m.visible);
                if (m.checked) a->setChecked(m.checked());
            } else if (QMenu* sub = menus_.value(q(m.name))) {
                if (sub->title() != menu_text(m)) sub->setTitle(menu_text(m));
                sub->setEnabled(m.enabled);
                sub->menuAction()->setVisible(m.visible);
                sync_menu(m.children);
            }
        }
    };
    sync_menu(form_.menu());
    if (relayout) {
        layout_controls();
    } else if (form_.surface().revision() != surface_revision_) {
        panel_->update();  // new texts printed on the window
    }
    surface_revision_ = form_.surface().revision();
}

void FormView::sync_all() {
    const QList<FormView*> views = open_views();
    for (FormView* v : views) {
        if (!open_views().contains(v)) continue;
        if (v->form_.is_closed()) {
            if (!v->closing_) {
                v->closing_ = true;
                v->close();
                emit v->closed();
            }
            continue;
        }
        v->sync();
    }
}

void FormView::forward(const std::function<void()>& event) {
    event();
    sync_all();
}

void FormView::closeEvent(QCloseEvent* e) {
    if (closing_ || form_.is_closed()) {
        closing_ = true;
        e->accept();
        emit closed();
        return;
    }
    form_.request_close();
    if (form_.is_closed()) {
        closing_ = true;
        e->accept();
        emit closed();
        sync_all();
    } else {
        e->ignore();
        sync_all();
    }
}

void FormView::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) {
        if (move_between_options(key == Qt::Key_Down || key == Qt::Key_Right)) return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A button that holds the focus is the one Return presses, as in any dialog.
        for (const Bound& b : bound_) {
            if (b.widget == focusWidget() && qobject_cast<QPushButton*>(b.widget) &&
                form_.menu().empty()) {
                const Control* c = b.control;
                forward([this, c] { form_.click(c->name, c->index); });
                return;
            }
        }
        bool taken = false;
        forward([this, &taken] { taken = form_.press_return(); });
        if (taken) return;
    } else if (key == Qt::Key_Escape) {
        bool taken = false;
        forward([this, &taken] { taken = form_.press_escape(); });
        if (taken) return;
    }
    QWidget::keyPressEvent(e);
}

void FormView::place_beside() {
    if (!form_.beside_form) return;
    FormView* other = find(*form_.beside_form);
    QWidget* anchor = other ? other->widget_for(form_.beside_control) : nullptr;
    if (!anchor || !anchor->isVisible()) return;
    const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen* screen = anchor->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // The frame (title bar and borders) is known once the window is shown; before, a usual
    // one is allowed for.
    const QRect frame = frameGeometry();
    const QSize outer = frame.size().expandedTo(size() + QSize(8, 32));
    int x = std::min(a.right() + 1, room.right() + 1 - outer.width());
    int y = std::min(a.top(), room.bottom() + 1 - outer.height());
    x = std::max(x, room.left());
    y = std::max(y, room.top());
    move(x, y);
}

void FormView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!placed_) {
        placed_ = true;
        place_beside();
    }
    // A dialog opens ready for typing: the keyboard in its first box (the highest on the
    // face, then the leftmost), its text selected so that typing replaces it and shown from
    // its start. A window with a menu bar keeps the focus itself, so its read-outs never hold
    // the keyboard.
    if (QLineEdit* first = form_.menu().empty() ? first_box() : nullptr) {
        first->setFocus(Qt::TabFocusReason);
        // All of it selected, the cursor at its start: a long number shows its first digits.
        first->setSelection(static_cast<int>(first->text().size()),
                            -static_cast<int>(first->text().size()));
        return;
    }
    // A dialog of choices opens with the keyboard on the option in force (else the first):
    // the arrows then choose among the options of its frame.
    if (QRadioButton* option = form_.menu().empty() ? first_option() : nullptr) {
        option->setFocus(Qt::TabFocusReason);
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

QRadioButton* FormView::first_option() const {
    QRadioButton* first = nullptr;
    for (const Bound& b : bound_) {
        auto* r = qobject_cast<QRadioButton*>(b.widget);
        if (!r || !b.control->visible || !b.control->enabled) continue;
        if (b.control->value) return r;
        if (!first) first = r;
    }
    return first;
}

bool FormView::move_between_options(bool forward_step) {
    const Bound* current = nullptr;
    for (const Bound& b : bound_)
        if (b.widget == focusWidget() && b.control->kind == ControlKind::Option) current = &b;
    if (!current) return false;
    // The options of the same frame, in the order the form declares them.
    std::vector<const Bound*> group;
    for (const Bound& b : bound_)
        if (b.control->kind == ControlKind::Option && b.control->visible && b.control->enabled &&
            b.control->container == current->control->container)
            group.push_back(&b);
    const auto at = std::find(group.begin(), group.end(), current);
    if (group.size() < 2 || at == group.end()) return true;
    const std::size_t i = static_cast<std::size_t>(at - group.begin());
    const Bound* next = group[(i + (forward_step ? 1 : group.size() - 1)) % group.size()];
    next->widget->setFocus(Qt::TabFocusReason);
    const Control* c = next->control;
    forward([this, c] { form_.click(c->name, c->index); });
    return true;
}

QLineEdit* FormView::first_box() const {
    QLineEdit* best = nullptr;
    std::pair<int, int> best_at{0, 0};
    for (const Bound& b : bound_) {
        const Control& c = *b.control;
        auto* box = qobject_cast<QLineEdit*>(b.widget);
        if (!box || !c.visible || !c.enabled) continue;
        std::pair<int, int> at{c.place.top, c.place.left};
        if (!c.container.empty()) {
            if (const Control* f = form_.find(c.container)) {
                if (!f->visible || !f->enabled) continue;
                at.first += f->place.top;
                at.second += f->place.left;
            }
        }
        if (!best || at < best_at) {
            best = box;
            best_at = at;
        }
    }
    return best;
}

QWidget* FormView::widget_for(const std::string& name, int index) const {
    for (const Bound& b : bound_)
        if (b.control->name == name && b.control->index == index) return b.widget;
    return nullptr;
}

QAction* FormView::action_for(const std::string& name) const { return actions_.value(q(name)); }

CanvasWidget::CanvasWidget(Control& control, QWidget* parent) : QWidget(parent), control_(control) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::refresh() {
    // Compared with what the widget was last asked to show, not with what was last painted:
    // a paint into a grab (a print) must not stand for the screen's.
    if (!control_.canvas || control_.canvas->revision() == shown_revision_) return;
    shown_revision_ = control_.canvas->revision();
    // Items added to a picture that is still good for the screen (a scan's tick adds a dot):
    // painted onto it now, and only the rectangle they touched goes to the screen.
    if (picture_can_grow()) {
        const QRect touched = add_new_items_to_picture().toAlignedRect() & rect();
        if (!touched.isEmpty()) update(touched);
        return;
    }
    update();
}

bool CanvasWidget::picture_can_grow() const {
    const Surface& s = *control_.canvas;
    const qreal dpr = devicePixelRatioF();
    return !picture_.isNull() && picture_.size() == (QSizeF(size()) * dpr).toSize() &&
           picture_.devicePixelRatio() == dpr && picture_erasures_ == s.erasures() &&
           picture_back_ == s.background() && picture_items_ <= s.items().size();
}

double CanvasWidget::text_scale() const {
    // Texts on the canvas keep their size relative to it.
    const double design_px = control_.place.width / 15.0;
    return design_px > 0 ? width() / design_px : 1.0;
}

QRectF CanvasWidget::add_new_items_to_picture() {
    const Surface& s = *control_.canvas;
    QRectF touched;
    if (picture_items_ < s.items().size()) {
        QPainter p(&picture_);
        touched = paint_canvas_items(p, s, QRectF(QPointF(0, 0), QSizeF(size())), picture_items_,
                                     1.0, text_scale());
    }
    picture_items_ = s.items().size();
    return touched;
}

void CanvasWidget::bring_picture_up_to_date() {
    const Surface& s = *control_.canvas;
    if (picture_can_grow()) {
        add_new_items_to_picture();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (picture_.size() != pixels) picture_ = QImage(pixels, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(dpr);
    QPainter p(&picture_);
    paint_canvas(p, s, QRectF(QPointF(0, 0), QSizeF(size())), 1.0, text_scale());
    ++full_replays_;
    picture_erasures_ = s.erasures();
    picture_back_ = s.background();
    picture_items_ = s.items().size();
}

void CanvasWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (!control_.canvas || width() <= 0 || height() <= 0) return;
    bring_picture_up_to_date();
    // Only the part the paint asks for: a tick asks for the few pixels of its dot, and copying
    // the whole picture (8 MB at full screen) would cost far more than the dot.
    const qreal dpr = picture_.devicePixelRatio();
    for (const QRect& r : e->region()) {
        p.drawImage(QRectF(r), picture_,
                    QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
        painted_pixels_ += static_cast<std::int64_t>(r.width()) * r.height();
    }
}

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
    if (!control_.canvas || width() <= 0 || height() <= 0) return;
    const Surface& s = *control_.canvas;
    MouseEvent m;
    m.button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1;
    const auto mods = e->modifiers();
    m.shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
              (mods & Qt::AltModifier ? 4 : 0);
    const QPointF pos = e->position();
    m.x = s.scale_left() + pos.x() / width() * s.scale_width();
    m.y = s.scale_top() + pos.y() / height() * s.scale_height();
    emit pressed(m);
}

}  // namespace lumo::qt
