// lumo_emulador_prologix: the adapter emulator of the tests as a program of its own, to
// try Lumo by hand against a GPIB adapter that misbehaves. It listens on 127.0.0.1 (the
// port the system gives, or --puerto N), prints the setting to start Lumo with, and takes
// orders on its standard input, one a line:
//   silencio S     no answer for S seconds, then answers again
//   lento MS       each answer MS ms after its query (0: at once)
//   inunda S       lines nobody asked for ("1.5") for S seconds
//   normal         everything back to normal
//   fin            ends (so does the end of the input, or an hour)
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "acquisition/hpib/simulated_hpib.h"
#include "support/prologix_emulator.h"

int main() {
    using namespace std::chrono;
    lumo::SimulatedHpib bus;
    lumo::test::PrologixEmulator emulator(bus, hours(1));
    const int port = emulator.listen_tcp();
    if (port <= 0) {
        std::cerr << "lumo_emulador_prologix: no se puede escuchar en 127.0.0.1\n";
        return 1;
    }
    std::cout << "lumo --hpib prologix:127.0.0.1:" << port << std::endl;
    std::atomic<long long> quiet_until{0}, flood_until{0};
    std::atomic<bool> done{false};
    std::thread clock([&] {
        bool silent = false, flooding = false;
        while (!done) {
            const long long now =
                duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
            const bool s = now < quiet_until, f = now < flood_until;
            if (s != silent) emulator.set_silent(silent = s);
            if (f != flooding) emulator.set_flood(flooding = f);
            std::this_thread::sleep_for(milliseconds(50));
        }
    });
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string order;
        double amount = 0;
        words >> order >> amount;
        const long long now =
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        if (order == "silencio") {
            quiet_until = now + static_cast<long long>(amount * 1000);
        } else if (order == "lento") {
            emulator.set_late(static_cast<int>(amount));
        } else if (order == "inunda") {
            flood_until = now + static_cast<long long>(amount * 1000);
        } else if (order == "normal") {
            quiet_until = 0;
            flood_until = 0;
            emulator.set_late(0);
        } else if (order == "fin") {
            break;
        } else if (!order.empty()) {
            std::cerr << "órdenes: silencio S, lento MS, inunda S, normal, fin\n";
            continue;
        }
        std::cout << "hecho: " << line << std::endl;
    }
    done = true;
    clock.join();
    return 0;
}
