// The journal on disk, in a temporary folder of its own.
#include "acquisition/journal_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/run_error.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

using test::TempFolder;

// A header with a fixed date and time. On a set-aside, that date and time give the name
// barrido-2024-05-14-10-05-09.diario.
JournalHeader header(double n) {
    JournalHeader h;
    h.fecha = "14/05/2024";
    h.hora = "10:05:09";
    h.Num_Puntos = n;
    h.Lon2 = 500;
    return h;
}

// Values are half the index, so point 4 holds 2.0.
JournalPoint point(int i) {
    JournalPoint p;
    p.index = i;
    p.value = 0.5f * static_cast<float>(i);
    return p;
}

// journal_folder reads the environment through the lookup it is given. A non-empty XDG_STATE_HOME
// wins; otherwise HOME/.local/state is used; with neither it falls back to the current folder.
TEST(JournalFolder, FollowsTheStateFolderOfTheUser) {
    struct Case {
        const char* state;
        const char* home;
        std::string folder;
    };
    const Case cases[] = {
        {"/var/state", "/home/ana", "/var/state/lumo"},
        {nullptr, "/home/ana", "/home/ana/.local/state/lumo"},
        {"", "/home/ana", "/home/ana/.local/state/lumo"},
        {nullptr, nullptr, "./.local/state/lumo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(journal_folder([&c](const char* name) -> const char* {
                      return std::string(name) == "XDG_STATE_HOME" ? c.state
                             : std::string(name) == "HOME"         ? c.home
                                                                   : nullptr;
                  }),
                  c.folder);
    }
}

// The journal file's life: begin creates it, making the folder as needed, each append is on disk
// at once, and finish records whether the scan completed. A later begin replaces the file, and
// discard removes it.
TEST(ScanJournalFile, KeepsEachPointUntilDiscarded) {
    TempFolder temp;
    const std::string folder = temp.path() + "/state/lumo";  // made when needed
    ScanJournal journal(folder);
    EXPECT_EQ(journal.existing(), std::nullopt);
    ASSERT_TRUE(journal.begin(header(10)));
    EXPECT_TRUE(journal.is_open());
    for (int i = 1; i <= 4; ++i) {
        // The second argument is the time in seconds, used to pace requests to the disk.
        journal.append(point(i), 0.1 * i);
        // Each line is in the file as soon as it is appended, before any close.
        ASSERT_EQ(read_scan_journal(read_file(journal.path())).points.size(),
                  static_cast<std::size_t>(i));
    }
    journal.finish(false);
    EXPECT_FALSE(journal.is_open());
    EXPECT_FALSE(journal.completed());
    const JournalContents kept = read_scan_journal(*journal.existing());
    ASSERT_EQ(kept.points.size(), 4u);
    EXPECT_EQ(kept.points[3].value, 2.0f);
    // After finish the journal is closed, so appends are ignored.
    journal.append(point(5), 1);  // no scan: nothing written
    EXPECT_EQ(read_scan_journal(*journal.existing()).points.size(), 4u);

    // A new scan replaces the journal of the one before.
    ASSERT_TRUE(journal.begin(header(3)));
    journal.append(point(1), 0);
    journal.finish(true);
    EXPECT_TRUE(journal.completed());
    EXPECT_EQ(read_scan_journal(*journal.existing()).header.Num_Puntos, 3);
    EXPECT_EQ(read_scan_journal(*journal.existing()).points.size(), 1u);

    journal.discard();
    EXPECT_EQ(journal.existing(), std::nullopt);
    EXPECT_FALSE(journal.completed());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              0)
        << "nothing left behind";
}

// A sync is requested at the first point of a scan and then only once at least a second has passed
// since the last request. At 0.3 s ticks that is every fourth tick: 10, 11.2 and so on, 5 among 17
// ticks.
TEST(ScanJournalFile, AskedToGoToTheDiskAtMostOnceASecond) {
    TempFolder temp;
    ScanJournal journal(temp.path());
    ASSERT_TRUE(journal.begin(header(100)));
    // Ticks every 0.3 s from t = 10 s: requests at 10, 11.2, 12.4, 13.6, 14.8 ...
    for (int i = 1; i <= 17; ++i) journal.append(point(i), 10 + 0.3 * (i - 1));
    EXPECT_EQ(journal.sync_requests(), 5);
    // Slow ticks: every one of them.
    for (int i = 18; i <= 20; ++i) journal.append(point(i), 20 + 5.0 * i);
    EXPECT_EQ(journal.sync_requests(), 8);
    // begin resets the count of requests.
    ASSERT_TRUE(journal.begin(header(100)));
    EXPECT_EQ(journal.sync_requests(), 0);
    journal.append(point(1), 0);
    EXPECT_EQ(journal.sync_requests(), 1) << "the first point of a scan";
}

// Failures stop the journal and leave failure() saying why. This covers a folder that cannot be
// created, a disk filling mid-line, and a disk too full for a new header.
TEST(ScanJournalFile, AFailureStopsTheJournalAndSaysWhy) {
    TempFolder temp;
    // A folder that cannot be made: a part of its path is a file.
    const std::string blocker = temp.path() + "/fichero";
    write_file_replacing(blocker, "x");
    ScanJournal unwritable(blocker + "/lumo");
    EXPECT_FALSE(unwritable.begin(header(5)));
    EXPECT_EQ(unwritable.failure(), "No se ha encontrado la ruta de acceso (" + blocker + "/lumo)");
    unwritable.append(point(1), 0);  // nothing, no crash

    // A disk that fills up in the middle of the fourth line.
    std::size_t room = 0;
    // The write hook stands in for ::write: it writes at most room bytes, and once room is 0 it
    // fails with ENOSPC.
    ScanJournal full(temp.path(), [&room](int fd, const char* data, std::size_t size) -> ssize_t {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(room, size);
        room -= n;
        return ::write(fd, data, n);
    });
    room = 1 << 20;
    ASSERT_TRUE(full.begin(header(5)));
    room = 2;
    // Room for three whole lines plus 2 bytes, so the fourth line is cut after 2 characters.
    for (int i = 1; i <= 3; ++i) room += journal_point_line(point(i)).size();
    for (int i = 1; i <= 5; ++i) full.append(point(i), i);
    EXPECT_EQ(full.failure(), "Disco lleno (" + temp.path() + ")");
    EXPECT_FALSE(full.is_open());
    const JournalContents left = read_scan_journal(*full.existing());
    EXPECT_EQ(left.points.size(), 3u);
    EXPECT_TRUE(left.cut) << "the torn fourth line";

    // The next scan starts afresh.
    room = 1 << 20;
    ASSERT_TRUE(full.begin(header(5)));
    // A successful begin clears the previous failure.
    EXPECT_EQ(full.failure(), "");

    // A disk already full at the start: the old journal, whole, does not stay where a crash
    // of the new scan would offer it back as the latest; it is set aside under its own date.
    full.append(point(1), 0);
    full.finish(false);
    // Ten bytes is too little for the new header, so begin fails after moving the old journal
    // aside.
    room = 10;
    EXPECT_FALSE(full.begin(header(7)));
    EXPECT_EQ(full.failure(), "Disco lleno (" + temp.path() + ")");
    EXPECT_EQ(full.existing(), std::nullopt);
    const JournalContents aside =
        read_scan_journal(read_file(temp.path() + "/barrido-2024-05-14-10-05-09.diario"));
    EXPECT_EQ(aside.header.Num_Puntos, 5);
    EXPECT_EQ(aside.points.size(), 1u);
}

// Whether a folder or a named pipe sits at the journal's path, begin moves it aside keeping its
// type and then starts the journal normally.
TEST(ScanJournalFile, APathHoldingNoFileIsSetAsideAndTheJournalStarts) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a named pipe" : "a folder");
        TempFolder temp;
        const std::string path = temp.path() + "/" + kJournalFileName;
        if (pipe)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(path);
        ScanJournal journal(temp.path());
        ASSERT_TRUE(journal.begin(header(5)));
        EXPECT_EQ(journal.failure(), "");
        journal.append(point(1), 0);
        journal.finish(false);
        EXPECT_EQ(read_scan_journal(*journal.existing()).points.size(), 1u);
        // What stood there is kept under a name of its own: "no valido" and when it was written.
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
            if (entry.path().filename() != kJournalFileName)
                aside.push_back(entry.path().filename().string());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(aside[0].starts_with("barrido-no-valido-20")) << aside[0];
        EXPECT_TRUE(aside[0].ends_with(".diario")) << aside[0];
        EXPECT_EQ(std::filesystem::is_fifo(temp.path() + "/" + aside[0]), pipe);
    }
}

// Setting aside under a name already taken adds -2, -3 and so on, so nothing is overwritten. The
// name comes from the given text: "14/05/2024 10:05:09" gives barrido-14-05-2024-10-05-09.diario.
TEST(ScanJournalFile, SetAsideChoosesAFreeNameAndNeverRemoves) {
    TempFolder temp;
    ScanJournal journal(temp.path());
    const std::string names[] = {"barrido-14-05-2024-10-05-09.diario",
                                 "barrido-14-05-2024-10-05-09-2.diario",
                                 "barrido-14-05-2024-10-05-09-3.diario"};
    for (const std::string& name : names) {
        ASSERT_TRUE(journal.begin(header(5)));
        journal.append(point(1), 0);
        journal.finish(false);
        EXPECT_EQ(journal.set_aside("14/05/2024 10:05:09"), temp.path() + "/" + name);
        EXPECT_EQ(journal.existing(), std::nullopt);
    }
    for (const std::string& name : names)
        EXPECT_EQ(read_scan_journal(read_file(temp.path() + "/" + name)).points.size(), 1u);
    try {
        // With no journal file there, set_aside throws a RunError numbered 76.
        journal.set_aside("x");
        ADD_FAILURE() << "nothing to set aside";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 76);
    }
}

// A journal built with no folder is disabled: begin reports success but opens nothing, and every
// other call does nothing and records no failure.
TEST(ScanJournalFile, SwitchedOffWithoutAFolder) {
    ScanJournal journal;
    EXPECT_FALSE(journal.enabled());
    EXPECT_TRUE(journal.begin(header(5)));
    EXPECT_FALSE(journal.is_open());
    journal.append(point(1), 0);
    journal.finish(true);
    journal.discard();
    EXPECT_EQ(journal.existing(), std::nullopt);
    EXPECT_EQ(journal.failure(), "");
}

}  // namespace
}  // namespace lumo
