// The Spanish face of Qt's own dialogs (file dialogs, message box buttons: "Guardar", "Sí",
// "No" ...), from the translations Debian installs (qt6-translations-l10n). Numbers are not
// Qt's business in this program: they keep the period whatever the language.
#pragma once

class QCoreApplication;

namespace lumo::qt {

// Loads Qt's Spanish translations into the application; false when they are not installed
// (the dialogs then stay in English, nothing else changes).
bool install_spanish_translations(QCoreApplication& app);

}  // namespace lumo::qt
