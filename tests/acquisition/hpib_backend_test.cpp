// The HP-IB back end chosen at start-up: a Prologix adapter where it answers, the
// simulated bus with a message and a status-line notice where it does not.
#include "acquisition/hpib/hpib_backend.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "acquisition/hpib/simulated_hpib.h"
#include "support/main_window.h"
#include "support/prologix_emulator.h"

namespace lumo {
namespace {

// Returns a loopback TCP port with nothing listening on it. Binding to port 0 (the zeroed
// sockaddr_in) makes the kernel pick a free port, getsockname reads it back, and closing the
// socket leaves that port closed when the caller connects.
int closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the buffer size and writes back the size it filled, so it must
    // start as the size of the sockaddr_in.
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    // sin_port is kept in network byte order, so it is converted before it is returned as a
    // number.
    return ntohs(a.sin_port);
}

// A reachable adapter is used: the library is set, and both the message and the status line stay
// empty. Calls made through the library reach the simulated bus behind the emulator.
TEST(HpibBackend, AnAdapterThatAnswersIsUsed) {
    SimulatedHpib bus;
    test::PrologixEmulator emulator(bus);
    const std::string port = std::to_string(emulator.listen_tcp());
    // The second item names where the value came from, for messages. The 700 ms passed here
    // reappears below as the adapter's read timeout.
    const HpibBackend backend = open_hpib_backend({"prologix:127.0.0.1:" + port, "--hpib"}, 700);
    ASSERT_NE(backend.library, nullptr) << backend.failure;
    EXPECT_EQ(backend.message, "");
    EXPECT_EQ(backend.status, "");
    std::int16_t handle = 0;
    EXPECT_EQ(backend.library->HpibOpen(7, handle), 0);
    float value = 0;
    // Address 723 with "X1" is the input-1 query of the instrument the simulated bus knows at that
    // address.
    EXPECT_EQ(backend.library->HpibOutputs(handle, 723, "X1", 2), 0);
    EXPECT_EQ(backend.library->HpibEnter(handle, 723, value), 0);
    // rfind(prefix, 0) == 0 tests that the emulator's stream starts with the set-up commands the
    // back end sends on start. This includes the read timeout, taken from the 700 given to
    // open_hpib_backend.
    EXPECT_EQ(emulator.received().rfind(
                  "++mode 1\n++auto 0\n++eoi 1\n++eos 3\n++eot_enable 1\n++eot_char 10\n"
                  "++read_tmo_ms 700\n",
                  0),
              0u)
        << emulator.received();
}

// Three ways of failing to start: a refused connection, a device path that does not exist, and a
// path that exists but is not a serial port. Each leaves no library, and gives a failure text, a
// long message and a shorter status-line text.
TEST(HpibBackend, AnAdapterThatCannotStartLeavesTheSimulatedBusWithAMessage) {
    struct Case {
        std::string value;
        std::string failure;
    };
    // The port was bound and then closed, so connecting to it is refused.
    const std::string port = std::to_string(closed_port());
    const Case cases[] = {
        {"prologix:127.0.0.1:" + port, "127.0.0.1:" + port + ": conexión rechazada"},
        {"prologix:/dev/ttyUSB-lumo-no-such-port", "/dev/ttyUSB-lumo-no-such-port: no existe"},
        {"prologix:/dev/null", "/dev/null: no es un puerto serie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // "LUMO_HPIB" is the source name; it appears as "LUMO_HPIB=value" in both the message and
        // the status text.
        const HpibBackend backend = open_hpib_backend({c.value, "LUMO_HPIB"}, 1000);
        EXPECT_EQ(backend.library, nullptr);
        EXPECT_EQ(backend.failure, c.failure);
        // The message quotes the source, the value and the failure text between parentheses.
        EXPECT_EQ(backend.message, "No se ha podido usar el adaptador GPIB de LUMO_HPIB=" +
                                       c.value + " (" + c.failure +
                                       "). Lumo sigue con el bus HP-IB simulado: sus lecturas "
                                       "no son medidas reales.");
        EXPECT_EQ(backend.status, "HP-IB simulado: falló LUMO_HPIB=" + c.value);
    }
    // The simulated bus itself is no failure.
    for (const char* simulated : {"", "simulado"}) {
        // An empty setting and "simulado" both choose the simulated bus on purpose, so there is no
        // library and also no message.
        const HpibBackend backend = open_hpib_backend({simulated, "--hpib"}, 1000);
        EXPECT_EQ(backend.library, nullptr);
        EXPECT_EQ(backend.message, "");
    }
}

// hpib_setting_error only checks the text and opens nothing. A host or a device path after the
// prefix is accepted; an empty target, a port above 65535, an unknown scheme and a capitalised
// prefix are refused.
TEST(HpibBackend, SettingsThatNameNoBusAreRefusedBeforeStarting) {
    struct Case {
        const char* value;
        bool ok;
    };
    const Case cases[] = {
        {"", true},
        {"simulado", true},
        {"prologix:lab-gpib", true},
        {"prologix:/dev/ttyACM0", true},
        {"prologix:", false},
        {"prologix:lab-gpib:99999", false},
        {"gpib0", false},
        {"Prologix:lab-gpib", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string error = hpib_setting_error({c.value, "--hpib"});
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (!c.ok) {
            // Every refusal starts with the source name and ": ".
            EXPECT_EQ(error.rfind("--hpib: ", 0), 0u) << error;
        }
    }
}

// A notice set before a scan stays on the status line. During the scan it follows the progress
// text after " · ", and it still follows the final summary.
TEST(HpibBackend, TheStatusLineKeepsTheNoticeThroughAScan) {
    test::MainWindow w;
    const std::string notice = "HP-IB simulado: falló --hpib prologix:lab-gpib";
    w.lumo.set_instrument_notice(notice);
    EXPECT_EQ(w.lumo.control("Barra_Estado").caption, notice);
    // The form answer is registered before the menu that shows the form, so the prompter can fill
    // "Text1" with 2 points and press the button when the form appears.
    w.prompter().expect_form("NPuntos", [](Form& f) {
        f.type("Text1", "2");
        f.click("Command1");
    });
    ASSERT_TRUE(w.lumo.choose_menu("Menu_NumeroPuntos"));
    ASSERT_TRUE(w.lumo.choose_menu("Prueba"));
    // Registered before Menu_Lanzar, which shows this prompt before the scan starts.
    w.prompter().expect_message("  ", "Pulsar el botón para iniciar el barrido");
    ASSERT_TRUE(w.lumo.choose_menu("Menu_Lanzar"));
    // Each timer tick takes one point; this first tick takes point 1 of 2.
    EXPECT_TRUE(w.timer().tick());
    const std::string line = w.lumo.control("Barra_Estado").caption;
    EXPECT_EQ(line.rfind("Punto 1 de 2", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(" · " + notice)) << line;
    // The second tick takes the last point, ends the scan and shows this message.
    w.prompter().expect_message("INFORMACION", "Barrido terminado");
    EXPECT_TRUE(w.timer().tick());
    EXPECT_EQ(w.lumo.control("Barra_Estado").caption, "Barrido completo: 2 puntos · " + notice);
}

}  // namespace
}  // namespace lumo
