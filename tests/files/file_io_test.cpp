#include "files/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/run_error.h"
#include "support/errors.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

using test::error_of;

class FileIo : public testing::Test {
  protected:
    void SetUp() override { folder_ = temp_.folder(); }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    static void put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Names in the folder, to show that no temporary file is left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            result.push_back(entry.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    lumo::test::TempFolder temp_;

    fs::path folder_;
};

TEST_F(FileIo, ReadGivesTheBytesAsTheyAre) {
    const std::string bytes("1\r\n\"Informaci\xF3n\"\r\n\0\x1A", 20);
    put(at("A.ASC"), bytes);
    EXPECT_EQ(read_file(at("A.ASC")), bytes);
    put(at("EMPTY.ASC"), "");
    EXPECT_EQ(read_file(at("EMPTY.ASC")), "");
}

TEST_F(FileIo, ReadFailuresHaveTheirErrorNumbers) {
    put(at("file"), "x");
    fs::create_directory(at("sub"));
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {"", 52},
        {std::string("a\0b", 3), 52},
        {at("missing.ASC"), 53},           // the folder exists
        {at("nofolder/missing.ASC"), 76},  // the folder does not
        {at("file/inside.ASC"), 76},       // a file where a folder should be
        {at("sub"), 75},                   // a folder is not a file
        {at(std::string(300, 'n')), 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of([&] { read_file(c.path); }), c.error) << c.path;
    }
}

// Nothing but a regular file is read, and nothing is waited for: a named pipe without a
// writer would block an ordinary open for good, and /dev/zero never ends.
TEST_F(FileIo, ReadRefusesWhatIsNotARegularFileAtOnce) {
    put(at("file.ASC"), "3\r\n");
    ASSERT_EQ(::mkfifo(at("pipe.ASC").c_str(), 0600), 0) << std::strerror(errno);
    fs::create_directory(at("folder.ASC"));
    fs::create_symlink(at("pipe.ASC"), at("link-to-pipe.ASC"));
    fs::create_symlink("/dev/zero", at("link-to-zero.ASC"));
    fs::create_symlink(at("file.ASC"), at("link-to-file.ASC"));

    // A socket bound to a name in the folder (sun_path is short: bind from inside it).
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket.ASC");
    const bool bound =
        sock >= 0 && ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    fs::current_path(before);

    const std::string refused[] = {
        at("pipe.ASC"), at("link-to-pipe.ASC"), "/dev/zero", at("link-to-zero.ASC"),
        "/dev/null",    at("folder.ASC"),
    };
    for (const std::string& path : refused) {
        EXPECT_EQ(error_of([&] { read_file(path); }), 75) << path;
    }
    if (bound) {
        EXPECT_EQ(error_of([&] { read_file(at("socket.ASC")); }), 75);
    }
    if (sock >= 0) ::close(sock);
    // A link to a regular file is taken.
    EXPECT_EQ(read_file(at("link-to-file.ASC")), "3\r\n");
}

TEST_F(FileIo, ReadRefusesAFileBeyondTheBoundOfItsKind) {
    const FileKind small{"de prueba", 16};
    put(at("16"), std::string(16, 'x'));
    put(at("17"), std::string(17, 'x'));
    EXPECT_EQ(read_file(at("16"), small), std::string(16, 'x'));
    try {
        read_file(at("17"), small);
        ADD_FAILURE() << "a file over the bound was read";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 7);
        EXPECT_EQ(e.description,
                  "Fichero demasiado grande: un fichero de prueba no pasa de 16 bytes");
    }

    // A data file one byte over 8 MB (sparse: nothing is written), refused by its size alone.
    put(at("huge.ASC"), "");
    fs::resize_file(at("huge.ASC"), (std::uintmax_t{8} << 20) + 1);
    try {
        read_file(at("huge.ASC"));
        ADD_FAILURE() << "a file over the bound was read";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 7);
        EXPECT_EQ(e.description, "Fichero demasiado grande: un fichero de datos no pasa de 8 MB");
    }
    EXPECT_EQ(error_of([&] { read_file(at("huge.ASC"), kConfigurationFile); }), 7);
}

// A regular file whose size the system does not know beforehand (those of /proc say 0) is
// still read no further than the bound.
TEST_F(FileIo, ReadStopsAtTheBoundWhateverTheFileSaidItsSizeWas) {
    const std::string status = "/proc/self/status";
    struct stat st {};
    if (::stat(status.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) {
        GTEST_SKIP() << "no /proc file that gives a size of 0";
    }
    EXPECT_EQ(error_of([&] { read_file(status, FileKind{"de prueba", 64}); }), 7);
    EXPECT_FALSE(read_file(status, kConfigurationFile).empty());
}

TEST_F(FileIo, ReadWithoutPermissionIsAnAccessError) {
    put(at("locked"), "x");
    fs::permissions(at("locked"), fs::perms::none);
    if (::access(at("locked").c_str(), R_OK) == 0) {
        GTEST_SKIP() << "running as a user who can read any file (root)";
    }
    EXPECT_EQ(error_of([&] { read_file(at("locked")); }), 75);
}

TEST_F(FileIo, WriteCreatesOrReplacesAndLeavesNothingElse) {
    write_file_replacing(at("NEW"), "first\r\n");
    EXPECT_EQ(read_file(at("NEW")), "first\r\n");
    write_file_replacing(at("NEW"), "second, longer\r\n");
    EXPECT_EQ(read_file(at("NEW")), "second, longer\r\n");
    write_file_replacing(at("NEW"), "");
    EXPECT_EQ(read_file(at("NEW")), "");
    EXPECT_EQ(names(), std::vector<std::string>{"NEW"});
}

TEST_F(FileIo, WriteWithARelativeName) {
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    write_file_replacing("REL.ASC", "x");
    fs::current_path(before);
    EXPECT_EQ(read_file(at("REL.ASC")), "x");
}

TEST_F(FileIo, AReplacedFileKeepsItsPermissions) {
    put(at("shared.ASC"), "old");
    fs::permissions(at("shared.ASC"), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::group_write);
    write_file_replacing(at("shared.ASC"), "new");
    EXPECT_EQ(fs::status(at("shared.ASC")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::group_write);
}

TEST_F(FileIo, WriteFailuresHaveTheirErrorNumbersAndChangeNothing) {
    put(at("file"), "x");
    fs::create_directory(at("sub"));
    put(at("sub/keep"), "kept");
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {"", 52},         {at("nofolder/NEW.ASC"), 76},    {at("file/NEW.ASC"), 76},
        {at("sub"), 75},  // a folder cannot be replaced by a file
        {at("sub/"), 75}, {at(std::string(300, 'n')), 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of([&] { write_file_replacing(c.path, "data"); }), c.error) << c.path;
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"file", "sub"}));
    EXPECT_EQ(read_file(at("sub/keep")), "kept");
    EXPECT_EQ(error_of([] { write_file_replacing("/dev/null", "data"); }), 75);
}

TEST_F(FileIo, WriteIntoAReadOnlyFolderKeepsTheOldFile) {
    put(at("OLD.ASC"), "old contents");
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(folder_.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running as a user who can write into any folder (root)";
    }
    EXPECT_EQ(error_of([&] { write_file_replacing(at("OLD.ASC"), "new"); }), 75);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(read_file(at("OLD.ASC")), "old contents");
    EXPECT_EQ(names(), std::vector<std::string>{"OLD.ASC"});
}

// A disk that fails part way through the new file: the old file stays whole and the
// temporary file is gone.
TEST_F(FileIo, AFailedWriteKeepsTheOldFileWhole) {
    struct Case {
        int error_code;
        int error;
    };
    const Case cases[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EIO, 57}, {EACCES, 75}};
    for (const Case& c : cases) {
        put(at("SPECTRUM.ASC"), "old contents\r\n");
        std::size_t written = 0;
        const auto fills_up = [&](int fd, const char* data, std::size_t size) -> ssize_t {
            if (written >= 4) {
                errno = c.error_code;
                return -1;
            }
            const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, 4));
            written += static_cast<std::size_t>(n);
            return n;
        };
        EXPECT_EQ(error_of([&] {
                      file_io_detail::write_file_replacing(at("SPECTRUM.ASC"),
                                                           "new contents, longer\r\n", fills_up);
                  }),
                  c.error)
            << "errno " << c.error_code;
        EXPECT_EQ(read_file(at("SPECTRUM.ASC")), "old contents\r\n");
        EXPECT_EQ(names(), std::vector<std::string>{"SPECTRUM.ASC"});
    }
}

TEST_F(FileIo, ShortAndInterruptedWritesStillWriteEverything) {
    bool interrupted = false;
    const auto trickle = [&](int fd, const char* data, std::size_t) -> ssize_t {
        if (!interrupted) {
            interrupted = true;
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, 1);
    };
    file_io_detail::write_file_replacing(at("SLOW.ASC"), "500\r\n.5\r\n", trickle);
    EXPECT_EQ(read_file(at("SLOW.ASC")), "500\r\n.5\r\n");
}

// ---- temporaries left by saves that were killed ---------------------------------------------

// A save of `bytes` to `path` running in a child process, stopped after its temporary file
// is written and before it is renamed, until kill() ends the process there.
class StoppedSave {
  public:
    StoppedSave(const std::string& path, const std::string& bytes) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            file_io_detail::write_file_replacing(path, bytes,
                                                 [&](int fd, const char* data, std::size_t size) {
                                                     const ssize_t n = ::write(fd, data, size);
                                                     (void)!::write(ready[1], "r", 1);
                                                     for (;;) ::pause();  // until killed
                                                     return n;
                                                 });
            ::_exit(0);  // not reached
        }
        ::close(ready[1]);
        char c;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);  // the temporary is written
        ::close(ready[0]);
    }
    // Kills the save before its rename; its process is then gone.
    void kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

  private:
    pid_t pid_;
};

// The id of a process that has ended.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::string temporary_name(pid_t pid, int n) {
    return ".lumo-" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

TEST_F(FileIo, ASaveRemovesTheTemporariesOfSavesThatWereKilled) {
    put(at("SPECTRUM.ASC"), "old\r\n");
    StoppedSave first(at("SPECTRUM.ASC"), "first\r\n");
    StoppedSave second(at("SPECTRUM.ASC"), "second\r\n");
    first.kill();
    second.kill();
    EXPECT_EQ(names().size(), 3u);  // the two temporaries are there
    EXPECT_EQ(read_file(at("SPECTRUM.ASC")), "old\r\n");

    write_file_replacing(at("SPECTRUM.ASC"), "third\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"SPECTRUM.ASC"});
    EXPECT_EQ(read_file(at("SPECTRUM.ASC")), "third\r\n");
}

// Only the program's own temporaries of processes that are gone: nothing else, whatever it
// is called, and never a save in progress.
TEST_F(FileIo, NothingButTheTemporariesOfEndedSavesIsEverRemoved) {
    const pid_t gone = ended_process();
    const std::string g = std::to_string(gone);
    const std::vector<std::string> kept = {
        temporary_name(::getpid(), 7),  // this process: perhaps a save of its own
        temporary_name(1, 0),           // a process that runs
        ".lumo-" + g + "-1.tmp.ASC",
        "lumo-" + g + "-1.tmp",
        ".lumo-" + g + "-x.tmp",
        ".lumo-" + g + "-.tmp",
        ".lumo-0" + g + "-1.tmp",  // not a number the program writes
        ".lumo-" + g + "-01.tmp",
        ".lumo-" + g + ".tmp",
        ".lumo--" + g + "-1.tmp",
        ".lumo-0-1.tmp",
        ".LUMO-" + g + "-1.tmp",
        ".lumo-99999999999999999999-1.tmp",
        "medida.ASC",
    };
    for (const std::string& name : kept) put(at(name), "kept");
    fs::create_directory(at(temporary_name(gone, 2)));                  // a folder
    fs::create_symlink(at("medida.ASC"), at(temporary_name(gone, 3)));  // a link
    put(at(temporary_name(gone, 4)), "stale");

    // A temporary locked by a living process: a save in progress on another computer,
    // whose process ids mean nothing here.
    put(at(temporary_name(gone, 5)), "in progress elsewhere");
    const int held = ::open(at(temporary_name(gone, 5)).c_str(), O_WRONLY | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0) << std::strerror(errno);

    write_file_replacing(at("NEW.ASC"), "new");
    ::close(held);

    for (const std::string& name : kept) EXPECT_EQ(read_file(at(name)), "kept") << name;
    EXPECT_TRUE(fs::is_directory(at(temporary_name(gone, 2))));
    EXPECT_TRUE(fs::is_symlink(at(temporary_name(gone, 3))));
    EXPECT_FALSE(fs::exists(at(temporary_name(gone, 4))));
    EXPECT_TRUE(fs::exists(at(temporary_name(gone, 5))));
    EXPECT_EQ(read_file(at("NEW.ASC")), "new");

    // Once the lock is gone, so is the temporary.
    EXPECT_EQ(remove_stale_temporaries(folder_.string()), 1);
    EXPECT_FALSE(fs::exists(at(temporary_name(gone, 5))));
}

// A save that is still writing, in a process that runs, keeps its temporary while another
// save goes into the same folder, and completes.
TEST_F(FileIo, ASaveInProgressIsNeverDisturbed) {
    int go[2], ready[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(go[1]);
        ::close(ready[0]);
        file_io_detail::write_file_replacing(
            at("SLOW.ASC"), "slow\r\n", [&](int fd, const char* data, std::size_t size) {
                (void)!::write(ready[1], "r", 1);  // the temporary exists
                char c;
                (void)!::read(go[0], &c, 1);  // wait until the other save is done
                return ::write(fd, data, size);
            });
        ::_exit(0);
    }
    ::close(go[0]);
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    write_file_replacing(at("FAST.ASC"), "fast\r\n");
    EXPECT_EQ(names().size(), 2u);  // FAST.ASC and the slow save's temporary
    (void)!::write(go[1], "g", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"FAST.ASC", "SLOW.ASC"}));
    EXPECT_EQ(read_file(at("SLOW.ASC")), "slow\r\n");
    ::close(go[1]);
    ::close(ready[0]);
}

}  // namespace
}  // namespace lumo
