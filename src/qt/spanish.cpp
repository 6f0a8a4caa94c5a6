#include "qt/spanish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <utility>

namespace lumo::qt {

bool install_spanish_translations(QCoreApplication& app) {
    // The translators live as long as the application does.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

namespace {

// The C library's texts (strerror) of the errors a device, a file or a connection gives, as
// the program says them.
const std::pair<const char*, const char*> kSystemErrors[] = {
    {"No such file or directory", "no existe ese fichero o directorio"},
    {"No such device or address", "no existe ese dispositivo o dirección"},
    {"No such device", "no existe ese dispositivo"},
    {"Permission denied", "permiso denegado"},
    {"Operation not permitted", "operación no permitida"},
    {"Device or resource busy", "el dispositivo está ocupado"},
    {"Input/output error", "error de entrada/salida"},
    {"Is a directory", "es un directorio"},
    {"Not a directory", "no es un directorio"},
    {"Read-only file system", "sistema de ficheros de solo lectura"},
    {"No space left on device", "no queda espacio en el dispositivo"},
    {"Resource temporarily unavailable", "recurso no disponible por ahora"},
    {"Invalid argument", "argumento no válido"},
    {"Connection refused", "conexión rechazada"},
    {"Connection timed out", "tiempo de conexión agotado"},
    {"Connection reset by peer", "el otro extremo ha cortado la conexión"},
    {"No route to host", "no hay ruta hasta el equipo"},
    {"Network is unreachable", "la red no es accesible"},
    {"Broken pipe", "la conexión se ha cerrado"},
    {"Inappropriate ioctl for device", "el dispositivo no admite esa operación"},
};

// U+2060 WORD JOINER: no line break on either side of it, and nothing shown.
constexpr const char* kWordJoiner = "\u2060";

bool path_character(char c) { return c != ' ' && c != '\n' && c != '\t' && c != '(' && c != ')'; }

}  // namespace

std::string spanish_message(const std::string& text) {
    std::string out = text;
    for (const auto& [english, spanish] : kSystemErrors) {
        for (std::size_t at = out.find(english); at != std::string::npos;
             at = out.find(english, at + std::string(spanish).size()))
            out.replace(at, std::string(english).size(), spanish);
    }
    // A slash inside a word of a path ("/dev/comedi0", "a/b.ASC") holds to what follows it.
    std::string joined;
    joined.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        joined += out[i];
        if (out[i] == '/' && i + 1 < out.size() && path_character(out[i + 1]))
            joined += kWordJoiner;
    }
    return joined;
}

}  // namespace lumo::qt
