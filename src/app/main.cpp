// lumo: starts the program. Options:
//   --ini PATH          configuration file (else LUMO_INI, else
//                       $XDG_CONFIG_HOME/lumo/lumo.ini)
//   --screenshot FILE   renders the main window after its first paint into
//                       FILE (PNG) and exits; works without a display
//   --set-password      reads a new password of the scan-time parameters dialog
//                       from standard input (without echo on a terminal) and
//                       writes its hash beside the configuration file
//   --muestra NAME      the sample the simulated detectors look at (else
//                       LUMO_MUESTRA; with LUMO_PRESION, LUMO_ESPESOR, LUMO_INDICE
//                       and LUMO_GAP, acquisition/sample_settings.h; LUMO_MONOCROMADOR,
//                       the simulated monochromator's drive error, acquisition/
//                       simulated_monochromator.h)
//   --hpib BUS          the HP-IB bus: simulado, prologix:HOST[:PORT] or
//                       prologix:/dev/ttyUSB0 (else LUMO_HPIB); --hpib-timeout MS
//   --tarjeta CARD      the card: simulada or comedi:/dev/comedi0[,...] (else
//                       LUMO_TARJETA); workspace/settings_backends.h
//   --version           prints the version and exits
//   --comprobar         self-check of an installation: starts the program without a window
//                       (offscreen where there is no display), draws the main window once,
//                       loads the icon and Qt's Spanish translations, says what it found
//                       and exits with 0 when all is well
//   --help
// At start-up a scan journal left by a run that did not save its scan is offered
// back (acquisition/journal_file.h, in $XDG_STATE_HOME/lumo).
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QSvgRenderer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/card/card_backend.h"
#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/hpib_backend.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/instruments.h"
#include "acquisition/journal_file.h"
#include "acquisition/sample_settings.h"
#include "acquisition/simulated_monochromator.h"
#include "platform/large_buffers.h"
#include "qt/form_view.h"
#include "qt/qt_platform.h"
#include "qt/qt_printer.h"
#include "qt/qt_worker.h"
#include "qt/spanish.h"
#include "ui/Lumo.h"
#include "workspace/password.h"
#include "workspace/settings.h"
#include "workspace/settings_backends.h"
#include "workspace/workspace.h"

namespace {

bool has_display() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void usage() {
    std::cout
        << "Uso: lumo [--ini FICHERO] [--muestra MUESTRA] [--screenshot IMAGEN.png]\n"
           "            [--hpib BUS] [--hpib-timeout MS] [--tarjeta TARJETA] [--set-password]\n"
           "  --ini FICHERO         fichero de configuración (si no: LUMO_INI, o\n"
           "                        $XDG_CONFIG_HOME/lumo/lumo.ini)\n"
           "  --muestra MUESTRA     muestra que ven los detectores simulados (si no:\n"
           "                        LUMO_MUESTRA; por omisión lineas):\n"
           "                          rubi    fotoluminiscencia del rubí (líneas R1 y R2)\n"
           "                          neon    lámpara de calibración de neón\n"
           "                          capa    transmisión de una capa fina semiconductora\n"
           "                          sustrato  el sustrato de la capa, sin ella\n"
           "                          lineas  fondo con líneas inventadas\n"
           "                          rubilorentz  el rubí sin la función del instrumento\n"
           "                          rubineon     el rubí con la lámpara de neón\n"
           "  --hpib BUS            bus HP-IB (si no: LUMO_HPIB; por omisión simulado):\n"
           "                          prologix:EQUIPO[:PUERTO]  adaptador GPIB-Ethernet\n"
           "                                                    (puerto 1234 por omisión)\n"
           "                          prologix:/dev/ttyUSB0     adaptador GPIB-USB\n"
           "                        código de selección 7 = el adaptador; la dirección\n"
           "                        7dd es la dirección GPIB dd del instrumento\n"
           "  --hpib-timeout MS     espera del adaptador por cada lectura, 1 a 3000 ms\n"
           "                        (si no: LUMO_HPIB_TIMEOUT; 1000)\n"
           "  --tarjeta TARJETA     tarjeta de entradas analógicas (si no: LUMO_TARJETA;\n"
           "                        por omisión simulada):\n"
           "                          comedi:/dev/comedi0[,/dev/comedi1...]\n"
           "                        tras cada dispositivo, =masa, =comun o =dif elige\n"
           "                        la referencia de las entradas\n"
           "  Si el bus o la tarjeta no se pueden usar, Lumo lo avisa al arrancar y\n"
           "  sigue con el simulado, y la línea de estado lo recuerda.\n"
           "  Conexiones: GPIB-Ethernet: el adaptador en la red del laboratorio, con\n"
           "  dirección IP fija; GPIB-USB: el usuario en el grupo dialout; en ambos el\n"
           "  cable GPIB al HPIB-BC (dirección 16) y al HPIB-LCK (dirección 23).\n"
           "  Comedi: el módulo del controlador cargado (comedi_config si la tarjeta\n"
           "  no es PCI/USB) y el usuario en el grupo iocard; la señal a la entrada\n"
           "  analógica que se elija en Detección > Tarjeta > PCL.\n"
           "  --screenshot IMAGEN   dibuja la ventana principal en IMAGEN.png y termina\n"
           "  --comprobar           comprueba la instalación (dibuja la ventana sin\n"
           "                        mostrarla, carga el icono y las traducciones) y termina\n"
           "  --version             muestra la versión y termina\n"
           "  --set-password        lee de la entrada estándar la contraseña del diálogo\n"
           "                        de parámetros y guarda su resumen junto al fichero\n"
           "                        de configuración\n"
           "Variables de entorno de las muestras simuladas:\n"
           "  LUMO_PRESION   presión sobre el rubí, GPa (0 a 150; 0)\n"
           "  LUMO_ESPESOR   espesor de la capa, µm (más de 0, hasta 1000; 2)\n"
           "  LUMO_INDICE    índice de refracción de la capa (1 a 10; 3.5)\n"
           "  LUMO_GAP       gap de la capa, eV (0.1 a 10; 1.42)\n"
           "  LUMO_INDICE_B  dispersión de la capa: n = LUMO_INDICE + B/λ², B en nm²\n"
           "                 (0 a 1000000; 0)\n"
           "  LUMO_SUSTRATO  índice del sustrato de la capa y del sustrato solo (1 a 4; 1.52)\n"
           "  LUMO_MONOCROMADOR  error del monocromador simulado, \"desplazamiento_nm,escala\":\n"
           "                 pasa desplazamiento + escala x lectura (por omisión, ninguno)\n"
           "Cada punto de un barrido se guarda al medirse en\n"
           "$XDG_STATE_HOME/lumo/barrido.diario (si no: ~/.local/state/lumo); si el\n"
           "programa se cierra sin salvar el espectro, al arrancar ofrece recuperarlo.\n";
}

// Switches the terminal's echo off while it lives, so a typed password is not
// shown; nothing happens when standard input is not a terminal.
class EchoOff {
  public:
    EchoOff() {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool active() const { return active_; }

  private:
    termios saved_{};
    bool active_ = false;
};

#ifndef LUMO_VERSION
#define LUMO_VERSION "0.0"
#endif

// The icon the desktop entry names, installed beside the program (PREFIX/bin/lumo and
// PREFIX/share/icons/hicolor/scalable/apps/lumo.svg); empty when there is none.
QString installed_icon() {
    const QString path =
        QCoreApplication::applicationDirPath() + "/../share/icons/hicolor/scalable/apps/lumo.svg";
    return QFileInfo::exists(path) ? QFileInfo(path).canonicalFilePath() : QString();
}

// Whether the picture holds a drawing: more than one colour.
bool drawn(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first) return true;
    return false;
}

int set_password(const std::vector<std::string>& args) {
    const lumo::Settings settings =
        lumo::resolve_settings(args, [](const char* n) { return std::getenv(n); });
    EchoOff echo_off;
    return lumo::set_password_command(std::cin, std::cout, std::cerr, settings.password_path,
                                      echo_off.active());
}

}  // namespace

int main(int argc, char** argv) {
    lumo::keep_large_buffers();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--set-password") != args.end())
        return set_password(args);
    std::string screenshot;
    bool check = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            usage();
            return 0;
        }
        if (args[i] == "--version") {
            std::cout << "lumo " << LUMO_VERSION << "\n";
            return 0;
        }
        if (args[i] == "--comprobar") check = true;
        if (args[i] == "--screenshot") {
            if (i + 1 >= args.size()) {
                std::cerr << "lumo: --screenshot necesita el nombre del fichero PNG\n";
                return 2;
            }
            screenshot = args[i + 1];
        }
    }
    const lumo::Environment environment = [](const char* n) { return std::getenv(n); };
    const lumo::SampleSettingsResult sample = lumo::resolve_sample_settings(args, environment);
    if (!sample.error.empty()) {
        std::cerr << "lumo: " << sample.error << "\n";
        // Started from a desktop nobody reads standard error: the same text in a box.
        if (screenshot.empty() && !check && has_display()) {
            QApplication app(argc, argv);
            lumo::qt::install_spanish_translations(app);
            lumo::qt::QtPrompter().message("MENSAJE DE ERROR", sample.error, lumo::Buttons::Ok);
        }
        return 2;
    }

    const char* drive_text = std::getenv("LUMO_MONOCROMADOR");
    const lumo::DriveErrorSetting drive = lumo::parse_drive_error(drive_text ? drive_text : "");
    if (!drive.message.empty()) {
        std::cerr << "lumo: " << drive.message << "\n";
        return 2;
    }

    const lumo::BackendSettings backends = lumo::resolve_backend_settings(args, environment);
    for (const std::string& error : {backends.error, lumo::hpib_setting_error(backends.hpib),
                                     lumo::card_setting_error(backends.tarjeta)}) {
        if (error.empty()) continue;
        std::cerr << "lumo: " << error << "\n";
        return 2;
    }

    const bool windowless = !screenshot.empty() || check;
    if (windowless && !has_display()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!windowless && !has_display()) {
        std::cerr << "lumo: no hay pantalla gráfica (DISPLAY no está definido); para arrancarlo "
                     "sin pantalla use: xvfb-run -a "
                  << argv[0] << "\n";
        return 2;
    }

    QApplication app(argc, argv);
    const bool spanish = lumo::qt::install_spanish_translations(app);
    QApplication::setDesktopFileName("lumo");
    if (const QString icon = installed_icon(); !icon.isEmpty()) app.setWindowIcon(QIcon(icon));
    lumo::Settings settings = lumo::resolve_settings(args, environment);
    settings.journal_dir = lumo::journal_folder(environment);

    auto workspace = std::make_unique<lumo::Workspace>();
    lumo::qt::QtPrompter prompter;
    lumo::qt::QtTimer timer;
    lumo::qt::QtClock clock;
    lumo::qt::QtClipboard clipboard;
    const char* pdf = std::getenv("LUMO_PRINT_TO_PDF");
    lumo::qt::QtPrinter printer(pdf ? pdf : "");
    lumo::qt::QtApplication application;
    lumo::Platform platform{prompter, timer, clock, clipboard, printer, application};

    // The instrument back ends: the simulated HP-IB bus and card, so that a
    // scan runs on any machine. They look at the chosen sample through a
    // simulated monochromator that sweeps the scan's range on the clock.
    const auto light = lumo::make_sample(sample.settings);
    lumo::SimulatedHpib hpib(lumo::SimulatedHpib::Options{.seed = 1, .sample = light});
    lumo::SimulatedCardDriver::Options card_options;
    card_options.sample = light;
    lumo::SimulatedCardDriver card(std::move(card_options));

    // A real back end where the settings ask for one and it starts; else the simulated one,
    // said once in a message and for the whole run in the status line.
    const lumo::HpibBackend hpib_backend =
        lumo::open_hpib_backend(backends.hpib, backends.hpib_timeout_ms);
    const lumo::CardBackend card_backend = lumo::open_card_backend(backends.tarjeta);
    lumo::HpibLibrary& hpib_in_use = hpib_backend.library ? *hpib_backend.library : hpib;
    lumo::CardDriver& card_in_use = card_backend.driver ? *card_backend.driver : card;
    std::vector<std::string> backend_messages;
    std::string backend_notice;
    for (const auto& [message, status] : {std::pair{hpib_backend.message, hpib_backend.status},
                                          std::pair{card_backend.message, card_backend.status}}) {
        if (message.empty()) continue;
        std::cerr << "lumo: " << message << "\n";
        backend_messages.push_back(message);
        backend_notice += (backend_notice.empty() ? "" : " · ") + status;
    }
    if (!card_backend.notice.empty()) {
        std::cerr << "lumo: " << card_backend.notice << "\n";
        backend_messages.push_back(card_backend.notice);
    }

    // The instruments' input and output run on a thread of their own, so the window never
    // waits for an instrument (destroyed before the back ends it uses).
    lumo::qt::QtWorker instrument_worker;
    lumo::Lumo main_window(*workspace, platform,
                           lumo::Instruments{hpib_in_use, card_in_use, &instrument_worker},
                           settings);
    lumo::SimulatedMonochromator monochromator(clock, *workspace, main_window.scan_state(), timer);
    if (drive.error) monochromator.set_drive_error(*drive.error);
    hpib.set_monochromator(&monochromator);
    card.set_monochromator(&monochromator);
    main_window.load();
    main_window.set_instrument_notice(backend_notice);
    lumo::qt::FormView view(main_window);
    QObject::connect(&view, &lumo::qt::FormView::closed, &app, [] { QCoreApplication::exit(0); });

    if (check) {
        // What an installation needs to run: a platform to draw on, the main window drawn,
        // the icon of the desktop entry, Qt's Spanish dialogs.
        view.resize(1280, 800);
        view.show();
        int status = 0;
        QTimer::singleShot(0, &view, [&] {
            const QImage image = view.grab().toImage();
            const QString icon = installed_icon();
            const bool icon_ok = !icon.isEmpty() && QSvgRenderer(icon).isValid();
            const auto line = [](bool ok, const std::string& what) {
                std::cout << (ok ? "  bien   " : "  FALLA  ") << what << "\n";
            };
            std::cout << "lumo " << LUMO_VERSION << ": comprobación de la instalación\n";
            line(true, "plataforma gráfica: " + QApplication::platformName().toStdString());
            line(drawn(image), "ventana principal dibujada (" + std::to_string(image.width()) +
                                   "×" + std::to_string(image.height()) + ")");
            line(icon_ok, "icono: " + (icon.isEmpty() ? std::string("no se encuentra junto al "
                                                                    "programa")
                                                      : icon.toStdString()));
            line(spanish, "traducciones de Qt al español");
            status = drawn(image) && icon_ok ? 0 : 1;
            if (!spanish)
                std::cout << "  (sin las traducciones los diálogos de Qt salen en inglés; "
                             "paquete qt6-translations-l10n)\n";
            QCoreApplication::exit(status);
        });
        app.exec();
        return status;
    }
    if (!screenshot.empty()) {
        view.resize(1280, 800);
        view.show();
        int status = 0;
        QTimer::singleShot(0, &view, [&] {
            const QImage image = view.grab().toImage();
            if (!image.save(QString::fromStdString(screenshot), "PNG")) {
                std::cerr << "lumo: no se pudo escribir " << screenshot << "\n";
                status = 1;
            }
            QCoreApplication::exit(status);
        });
        app.exec();
        return status;
    }
    lumo::qt::show_maximised(view, view.size());
    // Once the window is up: a scan that a previous run did not save is offered back.
    QTimer::singleShot(0, &view, [&main_window, &backend_messages] {
        for (const std::string& message : backend_messages)
            main_window.dispatch([&] { main_window.Mensaje("AVISO", message); });
        main_window.dispatch([&main_window] { main_window.recover_unsaved_scan(); });
        lumo::qt::FormView::sync_all();
    });
    const int status = app.exec();
    instrument_worker.shut_down();  // no instrument work outlives the monochromator it reads
    main_window.end_scan_journal();
    return status;
}
