// The Spanish face of Qt's own dialogs (file dialogs, message box buttons: "Guardar", "Sí",
// "No" ...), from the translations Debian installs (qt6-translations-l10n), and of the
// system's error texts that reach a message. Numbers are not Qt's business in this program:
// they keep the period whatever the language.
#pragma once

#include <string>

class QCoreApplication;

namespace lumo::qt {

// Loads Qt's Spanish translations into the application; false when they are not installed
// (the dialogs then stay in English, nothing else changes).
bool install_spanish_translations(QCoreApplication& app);

// A message as the user reads it: the common system error texts that libraries give in
// English ("No such file or directory", "Permission denied", ...) said in Spanish, and every
// path ("/dev/comedi0") held together so that a message box never folds it at a slash.
std::string spanish_message(const std::string& text);

}  // namespace lumo::qt
