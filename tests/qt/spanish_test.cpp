// Messages as the user reads them: the system's error texts in Spanish, paths whole.
#include "qt/spanish.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <string>

#include "qt/qt_platform.h"
#include "shown_view.h"

namespace lumo::qt {
namespace {

const std::string kJoin = "\u2060";

TEST(SpanishMessage, SaysTheSystemsErrorsInSpanishAndHoldsPathsTogether) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"No se ha podido usar la tarjeta de --tarjeta comedi:/dev/comedi0 (/dev/comedi0: No such "
         "file or directory). Lumo sigue con la tarjeta simulada.",
         "No se ha podido usar la tarjeta de --tarjeta comedi:/" + kJoin + "dev/" + kJoin +
             "comedi0 (/" + kJoin + "dev/" + kJoin +
             "comedi0: no existe ese fichero o directorio). Lumo sigue con la tarjeta simulada."},
        {"/dev/ttyUSB0: Permission denied",
         "/" + kJoin + "dev/" + kJoin + "ttyUSB0: permiso denegado"},
        {"Device or resource busy; Input/output error",
         "el dispositivo está ocupado; error de entrada/" + kJoin + "salida"},
        {"Error 53: ese fichero no existe", "Error 53: ese fichero no existe"},
        {"a / b y c/", "a / b y c/"},  // a slash alone is no path
    };
    for (const Case& c : cases) EXPECT_EQ(spanish_message(c.text), c.shown) << c.text;
}

// The message box shows the Spanish text: what the start-up notice of a card that failed says.
TEST(SpanishMessage, TheMessageBoxShowsIt) {
    QString shown;
    on_next_message_box([&](QMessageBox& box) {
        shown = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    QtPrompter().message("MENSAJE DE ERROR", "/dev/comedi0: No such device", Buttons::Ok);
    shown.remove(QChar(0x2060));
    EXPECT_EQ(shown, QStringLiteral("/dev/comedi0: no existe ese dispositivo"));
}

}  // namespace
}  // namespace lumo::qt
