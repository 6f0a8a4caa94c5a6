// No point ever lost: a 500-point scan runs in a child process, which tells the
// parent every point it stores and waits for a go before the next tick; the parent
// kills it with SIGKILL after a tick chosen at random (from a fixed seed, so the
// test is the same every time), then recovers the journal and compares it with its
// own record of what the child stored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "acquisition/journal_file.h"
#include "acquisition/scan_journal.h"
#include "files/file_io.h"
#include "journal_window.h"
#include "scan_steps.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

constexpr int kPoints = 500;

struct Stored {
    std::int32_t index;
    float value, traza1, traza2;
};

bool read_all(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The child: the user's steps, then one tick per go from the parent.
[[noreturn]] void run_child(const std::string& folder, bool double_mode, int report, int go) {
    test::JournalWindow w(folder);
    test::set_points(w.lumo, w.prompter(), kPoints);
    if (double_mode) test::set_double_mode(w.lumo, w.prompter());
    w.lumo.choose_menu("Tarjeta_HPIB");
    test::launch(w.lumo, w.prompter());
    for (int i = 1; i <= kPoints; ++i) {
        if (i == kPoints) w.prompter().expect_message("INFORMACION", "Barrido terminado");
        w.timer().tick();
        const Stored s{i, w.ws.Espectro(i), w.ws.Traza1(i), w.ws.Traza2(i)};
        char ok = 0;
        if (::write(report, &s, sizeof s) != static_cast<ssize_t>(sizeof s) ||
            ::read(go, &ok, 1) != 1)
            break;
    }
    ::_exit(0);  // no destructors, no test framework: the parent judges
}

TEST(LumoScanJournal, AScanKilledAtAnyTickLosesNoStoredPoint) {
    test::TempFolder temp;
    std::mt19937 random(20240514);
    for (int run = 0; run < 50; ++run) {
        const int kill_after = 1 + static_cast<int>(random() % kPoints);
        const bool double_mode = run % 2 == 1;
        SCOPED_TRACE("run " + std::to_string(run) + ": killed after point " +
                     std::to_string(kill_after));
        int report[2], go[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            ::close(go[1]);
            run_child(temp.path(), double_mode, report[1], go[0]);
        }
        ::close(report[1]);
        ::close(go[0]);
        std::vector<Stored> record;
        for (;;) {
            Stored s{};
            if (!read_all(report[0], &s, sizeof s)) break;
            record.push_back(s);
            if (static_cast<int>(record.size()) == kill_after) {
                ::kill(child, SIGKILL);
                break;
            }
            const char ok = 1;
            if (::write(go[1], &ok, 1) != 1) break;
        }
        ::close(report[0]);
        ::close(go[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died alone";
        ASSERT_EQ(static_cast<int>(record.size()), kill_after);

        const JournalContents journal =
            read_scan_journal(read_file(temp.path() + "/" + kJournalFileName));
        EXPECT_EQ(journal.header.Num_Puntos, kPoints);
        ASSERT_EQ(journal.points.size(), record.size());
        EXPECT_FALSE(journal.cut);
        for (std::size_t k = 0; k < record.size(); ++k) {
            const JournalPoint& p = journal.points[k];
            ASSERT_EQ(p.index, record[k].index);
            ASSERT_EQ(p.value, record[k].value) << k;
            if (double_mode) {
                ASSERT_EQ(p.traza1, record[k].traza1) << k;
                ASSERT_EQ(p.traza2, record[k].traza2) << k;
            } else {
                ASSERT_FALSE(p.traza1.has_value());
            }
        }

        // What the user gets back at the next start.
        test::JournalWindow next(temp.path());
        next.prompter().expect_message(
            "AVISO",
            "Se ha encontrado un barrido que no llegó a salvarse (14/05/2024 10:05:09, " +
                std::to_string(kill_after) + " de 500 puntos, 0 - 500 nm). ¿Recuperarlo?",
            Answer::Yes);
        next.lumo.recover_unsaved_scan();
        for (const Stored& s : record) ASSERT_EQ(next.ws.Espectro(s.index), s.value);
        EXPECT_EQ(next.ws.Estado_Salvado, kUnsaved);
    }
}

}  // namespace
}  // namespace lumo
