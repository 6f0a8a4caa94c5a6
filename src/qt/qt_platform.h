// The Qt implementations of the platform: prompter, scan timer, clock,
// clipboard and application (the printer is in qt/qt_printer.h).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <string>

#include "platform/platform.h"

class QMessageBox;
class QWidget;

namespace lumo::qt {

// The width a window's frame needs to show `title` whole.
int title_width(const QString& title);
// Keeps a message box at least as wide as its title needs ("MENSAJE DE ERROR" whole).
void keep_title_whole(QMessageBox& box);

// The size of a window that opens maximised when the user restores it: two thirds of the
// screen, at least its design size, at most the screen.
QSize normal_size(const QWidget& window, QSize design);
// Shows a window maximised, with `design` (its size in pixels at 15 twips to a pixel) giving
// its normal size; without a window manager it takes the screen's available area itself.
void show_maximised(QWidget& window, QSize design);

class QtPrompter : public Prompter {
  public:
    Answer message(const std::string& title, const std::string& text, Buttons buttons) override;
    std::optional<std::string> choose_file(const FileRequest& request) override;

  protected:
    void run_modal(Form& form) override;
    void run_modeless(Form& form) override;
};

// A precise timer. With set_enabled(true) the ticks come every interval from that
// moment; with start_schedule(period) tick k is due k x period after the start.
// Either way each deadline is counted from the start, never from the tick before,
// so lateness does not accumulate. A tick that falls due while the previous
// tick's handler is still running (it showed a modal message) waits until that
// handler returns; then every overdue tick runs at once, one after another, and
// the later ones keep their own times. Tick 0 of a schedule, due at once, runs before
// any repaint that is waiting (the window's, after the message that started a scan).
class QtTimer : public QObject, public Timer {
  public:
    QtTimer();
    void set_interval(int ms) override;
    int interval() const override { return interval_ms_; }
    void set_enabled(bool on) override;
    bool enabled() const override { return enabled_; }
    void start_schedule(double period_ms) override;

  protected:
    void customEvent(QEvent* e) override;

  private:
    void restart(double period_ms, int first);
    qint64 deadline_ns() const;
    void schedule();
    void on_timeout();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 start_ns_ = 0;
    qint64 done_ = 0;
    int first_ = 1;
    double period_ms_ = 50;
    int interval_ms_ = 50;
    bool enabled_ = false;
    bool in_handler_ = false;
    int schedules_ = 0;  // which schedule a posted tick 0 belongs to
};

class QtClock : public Clock {
  public:
    std::string short_date() const override;
    std::string time_of_day() const override;
    double seconds() const override;
};

class QtClipboard : public Clipboard {
  public:
    void set_text(const std::string& text) override;
    std::string text() const override;
};

class QtApplication : public Application {
  public:
    void quit() override;
};

}  // namespace lumo::qt
