#include "qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QTime>
#include <QTimer>
#include <cmath>

#include "platform/form.h"
#include "qt/form_view.h"
#include "qt/spanish.h"

namespace lumo::qt {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }

// "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC" becomes Qt's
// "Todos los ficheros(*.*) (*);;Ficheros de datos(*.ASC) (*.ASC *.asc)".
QStringList qt_filters(const std::string& filter) {
    const QStringList parts = q(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        if (pattern == QLatin1String("*.*")) {
            pattern = QStringLiteral("*");
        } else {
            QStringList both;
            for (const QString& p : pattern.split(QLatin1Char(';'))) both << p << p.toLower();
            both.removeDuplicates();
            pattern = both.join(QLatin1Char(' '));
        }
        out << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

// The extension a save dialog adds to a name typed without one while an entry of the filter
// is chosen: "ASC" for "*.ASC"; nothing for "*.*" or an entry of several patterns.
QStringList filter_suffixes(const std::string& filter) {
    const QStringList parts = q(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& pattern = parts[i + 1];
        const bool single = pattern.startsWith(QLatin1String("*.")) &&
                            pattern.count(QLatin1Char('*')) == 1 &&
                            !pattern.contains(QLatin1Char(';'));
        out << (single ? pattern.mid(2) : QString());
    }
    return out;
}
}  // namespace

Answer QtPrompter::message(const std::string& title, const std::string& text, Buttons buttons) {
    // What the handler changed so far (the last point of a scan and its read-out, a refined
    // curve under its "RESULTADO") is on the screen before the box stops everything.
    FormView::sync_all();
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(q(title));
    box.setText(q(spanish_message(text)));
    keep_title_whole(box);
    switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoDefaultNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            break;
    }
    const int r = box.exec();
    switch (r) {
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo ? Answer::No
                   : buttons == Buttons::OkCancel && r != QMessageBox::Ok          ? Answer::Cancel
                                                                                   : Answer::Ok;
    }
}

std::optional<std::string> QtPrompter::choose_file(const FileRequest& r) {
    QFileDialog dialog(QApplication::activeWindow(), q(r.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = qt_filters(r.filter);
    dialog.setNameFilters(filters);
    if (r.filter_index >= 1 && r.filter_index <= filters.size())
        dialog.selectNameFilter(filters[r.filter_index - 1]);
    if (r.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwrite_prompt);
        // A name typed without an extension gets the one of the chosen filter entry (before
        // the overwrite question, which then asks about the file really written).
        const QStringList suffixes = filter_suffixes(r.filter);
        auto follow = [&dialog, filters, suffixes](const QString& chosen) {
            const auto k = filters.indexOf(chosen);
            dialog.setDefaultSuffix(k >= 0 && k < suffixes.size() ? suffixes[k] : QString());
        };
        if (r.filter_index >= 1 && r.filter_index <= filters.size())
            follow(filters[r.filter_index - 1]);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!r.file_name.empty()) dialog.selectFile(q(r.file_name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

int title_width(const QString& title) {
    const QFontMetrics m(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // The frame's own buttons (close, maximise) and its margins stand beside the title.
    return m.horizontalAdvance(title) + 160;
}

void keep_title_whole(QMessageBox& box) {
    // A message box sizes itself to its text and buttons; a short text under a long title
    // ("INFORMACION") would leave the frame too narrow to show the title. A spacer across the
    // bottom of the box's grid keeps it at least as wide as the title needs.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(title_width(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QSize normal_size(const QWidget& window, QSize design) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return design;
    const QSize room = screen->availableGeometry().size();
    // Two thirds of the screen, at least the window's design size, never more than the screen.
    return design.expandedTo(room * 2 / 3).boundedTo(room);
}

void show_maximised(QWidget& window, QSize design) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QSize normal = normal_size(window, design);
    // The normal geometry, which restoring the window gives back: a framed window in the
    // middle of the screen, not one as large as the screen.
    window.resize(normal);
    if (screen)
        window.move(screen->availableGeometry().center() - QRect(QPoint(), normal).center());
    window.showMaximized();
    // Without a window manager maximising does nothing: the window then takes the screen's
    // available area itself, once it is clear that nothing else will.
    QPointer<QWidget> guard(&window);
    QTimer::singleShot(500, &window, [guard, screen, normal] {
        if (!guard || !screen || !guard->isVisible() || !guard->isMaximized()) return;
        if (guard->size() == normal) guard->setGeometry(screen->availableGeometry());
    });
}

void QtPrompter::run_modal(Form& form) {
    // What the handler changed before opening the dialog (the caption "Máximo  5" of the last
    // press of "Acumular") is on the screen while the dialog is open.
    FormView::sync_all();
    FormView view(form, nullptr);
    view.setWindowModality(Qt::ApplicationModal);
    if (form.border == BorderStyle::FixedDialog) view.setWindowFlag(Qt::Dialog);
    QEventLoop loop;
    QObject::connect(&view, &FormView::closed, &loop, &QEventLoop::quit);
    if (form.state == WindowState::Maximized) {
        show_maximised(view, view.size());
    } else {
        view.show();
    }
    if (!form.is_closed()) loop.exec();
    FormView::sync_all();
}

void QtPrompter::run_modeless(Form& form) {
    auto* view = new FormView(form, nullptr);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
}

QtTimer::QtTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { on_timeout(); });
    clock_.start();
}

namespace {
// Tick 0 of the schedule numbered `schedule`, posted to run as soon as the event loop turns.
class TickZero : public QEvent {
  public:
    static QEvent::Type type() {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    explicit TickZero(int schedule) : QEvent(type()), schedule(schedule) {}
    const int schedule;
};
}  // namespace

void QtTimer::restart(double period_ms, int first) {
    period_ms_ = period_ms < 1 ? 1 : period_ms;
    start_ns_ = clock_.nsecsElapsed();
    done_ = 0;
    first_ = first;
    ++schedules_;
    if (first == 0) {
        // Due now: a timer of 0 ms would run only once the event loop had nothing else to do,
        // behind the repaint of the whole window that closing the start message asks for
        // (several milliseconds at full screen), and point 1 would be read that much late.
        // A posted event of high priority runs before the repaint's.
        timer_.stop();
        QCoreApplication::postEvent(this, new TickZero(schedules_), Qt::HighEventPriority);
        return;
    }
    schedule();
}

void QtTimer::customEvent(QEvent* e) {
    // A tick 0 of an earlier schedule, stopped or started again since, is dropped; one that
    // comes while a tick's handler is open is run by that handler's return (on_timeout).
    if (e->type() == TickZero::type() && static_cast<TickZero*>(e)->schedule == schedules_ &&
        done_ == 0)
        on_timeout();
}

qint64 QtTimer::deadline_ns() const {
    // Counted from the start in nanoseconds: a period of a fraction of a millisecond
    // more than a whole number keeps its fraction over the whole scan.
    return start_ns_ + std::llround(static_cast<double>(done_ + first_) * period_ms_ * 1e6);
}

void QtTimer::set_interval(int ms) {
    interval_ms_ = ms < 1 ? 1 : ms;
    if (enabled_) restart(interval_ms_, 1);
}

void QtTimer::set_enabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        restart(interval_ms_, 1);
    else
        timer_.stop();
}

void QtTimer::start_schedule(double period_ms) {
    enabled_ = true;
    restart(period_ms, 0);
}

// The system's timers count whole milliseconds and wake late by a fraction of
// one, or by more when the machine is busy. So the Qt timer is asked to wake
// half a millisecond or more before the deadline (the wait rounded down to
// whole milliseconds) and on_timeout waits out the rest on the clock: the tick
// then runs within microseconds of its deadline, at the cost of a short busy
// wait, under a millisecond a tick on average.
namespace {
constexpr qint64 kWakeEarlyNs = 500000;
}  // namespace

void QtTimer::schedule() {
    const qint64 wait_ns = deadline_ns() - kWakeEarlyNs - clock_.nsecsElapsed();
    timer_.start(wait_ns <= 0 ? 0 : static_cast<int>(wait_ns / 1000000));
}

void QtTimer::on_timeout() {
    if (!enabled_) return;
    if (in_handler_) return;  // the handler below schedules the next tick when it returns
    // Wait out the sub-millisecond rest of the deadline, so ticks do not run early.
    while (clock_.nsecsElapsed() < deadline_ns()) {
    }
    ++done_;
    in_handler_ = true;
    fire();
    in_handler_ = false;
    // What the tick changed (the read-out, the new dot, the caption at the
    // end of a scan) reaches the screen now, not at the user's next event.
    FormView::sync_all();
    if (!enabled_) return;
    // An overdue deadline gives a wait of 0: the tick runs at once.
    schedule();
}

std::string QtClock::short_date() const {
    // The laboratory's form, whatever the machine's locale: 14/12/2026.
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

double QtClock::seconds() const {
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.nsecsElapsed() / 1e9;
}

std::string QtClock::time_of_day() const {
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

void QtClipboard::set_text(const std::string& text) {
    QGuiApplication::clipboard()->setText(q(text));
}

std::string QtClipboard::text() const { return QGuiApplication::clipboard()->text().toStdString(); }

void QtApplication::quit() {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QCoreApplication::exit(0);
}

}  // namespace lumo::qt
