// The Qt tests' way of meeting a window as a user does: a view shown as the active window
// with its pending events run, and the next message box as it opens.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace lumo::qt {

inline void show_and_activate(QWidget& view) {
    view.show();
    QApplication::setActiveWindow(&view);
    QApplication::processEvents();
}

// Once the event loop runs (a message box's own, in its exec), waits for the modal message box
// to open and hands it to `act`, which must close it.
inline void on_next_message_box(std::function<void(QMessageBox&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        for (int i = 0; !modal && i < 100; ++i) {
            QTest::qWait(10);
            modal = QApplication::activeModalWidget();
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        act(*box);
    });
}

}  // namespace lumo::qt
