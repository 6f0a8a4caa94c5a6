#include "files/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/run_error.h"
#include "support/errors.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

using test::error_of;

class FileIo : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(testing::TempDir()) / (std::string("file_io_") + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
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

}  // namespace
}  // namespace lumo
