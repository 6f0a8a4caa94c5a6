// A Prologix-type GPIB adapter for tests: it speaks the adapter's "++" commands on a
// TCP connection (127.0.0.1, an ephemeral port) or on the master side of a
// pseudo-terminal pair, and plays the laboratory's two instruments from a simulated
// bus behind it:
//   ++addr dd      the instrument at 7dd receives the next lines
//   ++ifc          HpibReset of the bus
//   ++clr          the clear of the instrument the adapter is addressed to (HpibClear
//                  of 7dd; recorded in clears(), -1 when nothing was addressed yet)
//   ++eot_enable n, ++eot_char c
//                  after an answer the instrument ends with EOI the adapter sends the
//                  character c (when n is 1), as a real adapter does
//   ++read eoi     the instrument's answer (HpibEnter) as one line, "\r\n" with EOI on
//                  its last byte, the number by the program's own text rule with all
//                  the digits a float needs; when the bus has no answer the adapter
//                  sends nothing, as after its read timeout
//   other ++       taken and remembered, not acted on
//   any other line HpibOutputs of the bus (ESC-escaped bytes unescaped)
// Tests make it misbehave as lab hardware does: silent, late (each answer some time
// after its ++read, whatever comes meanwhile), flooding (unasked lines "1.5\n" without
// end), answering a fixed text ("9.9E+37", "1.#INF", "12abc"), ending answers with EOI
// alone, or dropping the connection.
//
// It serves on a thread of its own, which waits at most 20 ms at a time and ends when
// the emulator is destroyed, or after `lifetime` (60 s unless given) whatever happens,
// so a test never hangs on it.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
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
    explicit PrologixEmulator(SimulatedHpib& bus,
                              std::chrono::seconds lifetime = std::chrono::seconds(60));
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
    // The answers of the next `reads` ++read (all of them when -1) leave `ms` after
    // their ++read (0: at once).
    void set_late(int ms, int reads = -1);
    // The next ++read is answered with this line (once), instead of the number.
    void answer_next(std::string line);
    // Sends "1.5\n" without end, asked or not (true), or stops (false).
    void set_flood(bool flood);
    // Answers end with EOI alone, no line feed (the adapter's ++eot_char follows when
    // ++eot_enable 1 was given).
    void set_eoi_only(bool eoi_only);
    // The next n ++read are not answered (then it answers again).
    void silence_reads(int n);

    // Every byte received, in order.
    std::string received() const;
    void clear_received();
    // The ++read commands answered or not, since the start.
    int reads() const;
    // The GPIB address of each ++clr, in order (-1: before any ++addr).
    std::vector<int> clears() const;
    // Whether the connection is up (the adapter has a client).
    bool connected() const;

  private:
    void serve();
    void process(std::string_view bytes);
    void line(const std::string& text, bool command);
    void reply(const std::string& text);
    void drop();
    void send_due();  // late answers whose time has come, and the flood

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
    bool addressed_ = false;
    bool silent_ = false;
    int silent_reads_ = 0;
    int late_ms_ = 0;
    int late_reads_ = -1;
    std::deque<std::string> next_answers_;
    bool flood_ = false;
    bool eoi_only_ = false;
    bool eot_enable_ = false;
    char eot_char_ = '\n';
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> late_;
    std::vector<int> clears_;
    std::optional<std::string> answer_;
    int drop_at_ = -1;
    int reads_ = 0;

    std::chrono::seconds lifetime_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace lumo::test
