// Whole scans through a Prologix-type adapter: the main window, its menus and its
// timer ticks, with the HP-IB library speaking to the adapter emulator on loopback
// (and on a pseudo-terminal pair), which plays the laboratory's instruments from a
// simulated bus. The spectrum must be the one that the same bus gives without the
// adapter in between, and every failure of the connection must reach the user
// through the scan's own message while the program goes on.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "acquisition/card/simulated_card.h"
#include "acquisition/hpib/prologix_hpib.h"
#include "acquisition/hpib/simulated_hpib.h"
#include "acquisition/simulated_monochromator.h"
#include "support/adapter_scan.h"
#include "ui/scan_steps.h"

namespace lumo {
namespace {

using test::PrologixEmulator;

using Window = test::AdapterWindow;
using test::Adapter;
using test::loopback;
using test::test_adapter_options;

void set_points(Window& w, int n) { test::set_points(w.lumo, w.fake.prompter, n); }

void launch(Window& w) { test::launch(w.lumo, w.fake.prompter); }

// n ticks, which must end the scan with "Barrido terminado".
void run_to_end(Window& w, int n) {
    w.fake.prompter.expect_message("INFORMACION", "Barrido terminado");
    EXPECT_EQ(w.fake.timer.ticks(n + 5), n);
    EXPECT_EQ(w.ws.Estado_Barrido, 0);
    w.fake.prompter.verify();
}

class PrologixScan : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(TcpAndSerial, PrologixScan, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Serial" : "Tcp"; });

TEST_P(PrologixScan, BothInstrumentsGiveTheSpectrumOfTheSimulatedBus) {
    constexpr int kPoints = 60;
    for (const char* menu : {"Tarjeta_HPIB", "HPIB_LCK"}) {
        SCOPED_TRACE(menu);
        // The same bus twice: one reached directly, one behind the adapter.
        SimulatedHpib direct;
        Adapter adapter(GetParam());
        Window plain(direct);
        Window through(*adapter.hpib);
        direct.set_monochromator(&plain.monochromator);
        adapter.bus.set_monochromator(&through.monochromator);
        for (Window* w : {&plain, &through}) {
            set_points(*w, kPoints);
            ASSERT_TRUE(w->lumo.choose_menu(menu));
            launch(*w);
            run_to_end(*w, kPoints);
        }
        float low = through.ws.Espectro(1);
        float high = low;
        for (int i = 1; i <= kPoints; ++i) {
            ASSERT_EQ(through.ws.Espectro(i), plain.ws.Espectro(i)) << "point " << i;
            low = std::min(low, through.ws.Espectro(i));
            high = std::max(high, through.ws.Espectro(i));
        }
        EXPECT_GT(high - low, 0.1f) << "the sweep should cross the sample's lines";
        EXPECT_EQ(through.lumo.scan_state().Estado_HPIB, 0);
        EXPECT_EQ(adapter.emulator.reads(), kPoints);
    }
}

struct Failure {
    const char* what;
    std::string message;  // the scan's one report
};

TEST(PrologixScanFailure, EachFailureIsReportedOnceAndTheScanRunsToItsEnd) {
    const std::string counted = "; los siguientes fallos iguales se cuentan en la línea de estado";
    const Failure cases[] = {
        {"silent", "Timeout (estado 4) en el punto 1" + counted},
        {"drop", "Card is not open (estado 11) en el punto 3" + counted},
        {"not a number", "el instrumento no da un número en el punto 1" + counted},
    };
    constexpr int kPoints = 4;
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.what);
        Adapter adapter(false);
        Window w(*adapter.hpib);
        set_points(w, kPoints);
        ASSERT_TRUE(w.lumo.choose_menu("HPIB_LCK"));
        launch(w);
        const std::string what = c.what;
        int good = 0;  // points read before the failure
        if (what == "silent") adapter.emulator.set_silent(true);
        if (what == "drop") {
            adapter.emulator.drop_at_read(3);  // mid-scan
            good = 2;
        }
        if (what == "not a number") adapter.emulator.set_answer("OVLD");
        w.fake.prompter.expect_message("AVISO", c.message);
        run_to_end(w, kPoints);
        for (int i = 1; i <= kPoints; ++i) {
            if (i <= good) {
                EXPECT_NE(w.ws.Espectro(i), 0.0f) << "point " << i;
            } else {
                EXPECT_EQ(w.ws.Espectro(i), 0.0f) << "point " << i;  // a failed reading reads 0
            }
        }
        EXPECT_EQ(w.lumo.caption, "Adquisición de espectros: espectro no salvado");
        EXPECT_EQ(w.lumo.scan_state().failed.size(), static_cast<std::size_t>(kPoints - good));

        // The adapter is back to normal: the next scan reads again (connecting anew
        // after the drop).
        adapter.emulator.set_silent(false);
        adapter.emulator.set_answer(std::nullopt);
        w.ws.Estado_Salvado = kSaved;  // as after "Salvar": no question before the next scan
        launch(w);
        run_to_end(w, kPoints);
        EXPECT_EQ(w.lumo.scan_state().Estado_HPIB, 0);
        EXPECT_NE(w.ws.Espectro(kPoints), 0.0f);
    }
}

TEST(PrologixScanFailure, ARefusedConnectionIsReportedAndTheScanRunsToItsEnd) {
    // A port where nobody listens.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    PrologixHpib hpib(test_adapter_options(loopback(ntohs(a.sin_port))));
    Window w(hpib);
    set_points(w, 3);
    ASSERT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    w.fake.prompter.expect_message(
        "AVISO",
        "Error del bus HP-IB en HpibOpen: Cannot Open This Card (estado 10). El barrido "
        "continúa.");
    launch(w);
    run_to_end(w, 3);
    EXPECT_EQ(w.ws.Espectro(3), 0.0f);
}

}  // namespace
}  // namespace lumo
