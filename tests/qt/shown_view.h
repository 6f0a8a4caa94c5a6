// The Qt tests' way of putting a view on the screen as a user meets it: shown, the active
// window, and its pending events run.
#pragma once

#include <QApplication>
#include <QWidget>

namespace lumo::qt {

inline void show_and_activate(QWidget& view) {
    view.show();
    QApplication::setActiveWindow(&view);
    QApplication::processEvents();
}

}  // namespace lumo::qt
