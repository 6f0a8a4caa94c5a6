// A Prologix-type GPIB adapter for tests: it speaks the adapter's "++" commands on a
// TCP connection (127.0.0.1, an ephemeral port) or on the master side of a
// pseudo-terminal pair, and plays the laboratory's two instruments from a simulated
// bus behind it:
//   ++addr dd      the instrument at 7dd receives the next lines
//   ++ifc, ++clr   HpibReset and HpibClear of the bus
//   ++read eoi     the instrument's answer (HpibEnter) as one line, the number by the
//                  program's own text rule with all the digits a float needs; when
//                  the bus has no answer the adapter sends nothing, as after its read
//                  timeout
//   other ++       taken and remembered, not acted on
//   any other line HpibOutputs of the bus (ESC-escaped bytes unescaped)
// Tests can make it silent, answer a fixed text, or drop the connection.
//
// It serves on a thread of its own, which waits at most 20 ms at a time and ends when
// the emulator is destroyed, or after 60 s whatever happens, so a test never hangs on it.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/hpib/simulated_hpib.h"

namespace lumo::test {

class PrologixEmulator {
  public:
    // The bus must outlive the emulator; only the emulator's thread uses it while it runs.
    explicit PrologixEmulator(SimulatedHpib& bus);
    ~PrologixEmulator();
    PrologixEmulator(const PrologixEmulator&) = delete;
    PrologixEmulator& operator=(const PrologixEmulator&) = delete;

    // Listens on 127.0.0.1 at a port the system chooses, and returns it.
    int listen_tcp();
    // Opens a pseudo-terminal pair, serves its master, and returns the path of its slave.
    std::string open_pty();

    // No answer to ++read from now on (true) or again (false).
    void set_silent(bool silent);
    // Every ++read is answered with this line instead of the instrument's number.
    void set_answer(std::optional<std::string> line);
    // The connection is closed when the n-th ++read (counted from now) arrives.
    void drop_at_read(int n);

    // Every byte received, in order.
    std::string received() const;
    void clear_received();
    // The ++read commands answered or not, since the start.
    int reads() const;

  private:
    void serve();
    void process(std::string_view bytes);
    void line(const std::string& text, bool command);
    void reply(const std::string& text);
    void drop();

    SimulatedHpib& bus_;
    std::int16_t handle_ = 0;
    int listen_fd_ = -1;
    int client_fd_ = -1;
    int pty_slave_fd_ = -1;  // kept open so the master sees no hang-up between users
    bool is_pty_ = false;

    mutable std::mutex mutex_;  // guards everything below, and the bus
    std::string received_;
    std::string partial_;
    bool partial_command_ = false;
    bool escape_ = false;
    int address_ = 0;
    bool silent_ = false;
    std::optional<std::string> answer_;
    int drop_at_ = -1;
    int reads_ = 0;

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace lumo::test
