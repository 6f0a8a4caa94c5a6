/*
 * Exercises the password file and the set-password command. write_password_hash stores a salted
 * Argon2id hash line that only its owner can read. password_matches accepts exactly the stored
 * password and refuses anything that is not a usable hash. password_hash_cost reads the cost a
 * hash states, so a hash beyond the sensitive limits is refused before it is tried.
 * set_password_command is driven through string streams: one line is taken when piped, two
 * matching lines are needed when interactive, and nothing is written when the input gives no
 * usable password. Hashes are written at least_password_cost() to keep the tests fast.
 */
#include "workspace/password.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "files/file_io.h"
#include "files/run_error.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Fixture folder, taken from the LUMO_TEST_DATA macro given at build time.
const std::string kData = LUMO_TEST_DATA;

TEST(PasswordFile, HoldsASaltedArgon2idHashAndNeverThePassword) {
    const fs::path folder = test::scratch_folder();
    const std::string first = (folder / "a").string();
    const std::string second = (folder / "b").string();
    // Same password and same cost in two files, so only the salt can make the two lines differ.
    write_password_hash(first, "vadu", least_password_cost());
    write_password_hash(second, "vadu", least_password_cost());
    const std::string a = read_file(first);
    const std::string b = read_file(second);
    // rfind with position 0 only matches at index 0, so this is a starts-with test.
    EXPECT_EQ(a.rfind("$argon2id$", 0), 0u) << a;
    // The plain password must appear nowhere in the stored line.
    EXPECT_EQ(a.find("vadu"), std::string::npos);
    EXPECT_NE(a, b);  // each hash has its own salt
    EXPECT_TRUE(password_matches(first, "vadu"));
    EXPECT_TRUE(password_matches(second, "vadu"));
    // Only its owner may read it.
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    // Masking with every group and other bit must leave nothing, whatever the owner bits are.
    EXPECT_EQ(fs::status(first).permissions() & others, fs::perms::none);
}

TEST(PasswordFile, MatchesOnlyTheExactPassword) {
    const std::string path = kData + "/password_vadu.hash";  // written elsewhere, CR LF ended
    struct Case {
        const char* typed;
        bool matches;
    };
    // Matching is case sensitive and does not trim the typed text: a trailing space or newline
    // fails, though the file's own CR LF ending is tolerated, and the empty text fails too.
    const Case cases[] = {{"vadu", true},   {"VADU", false}, {"vad", false},   {"vadux", false},
                          {"xvadu", false}, {"", false},     {"vadu ", false}, {"vadu\n", false}};
    for (const Case& c : cases) EXPECT_EQ(password_matches(path, c.typed), c.matches) << c.typed;
}

TEST(PasswordFile, WithoutAUsableHashEveryTextIsRefused) {
    const fs::path folder = test::scratch_folder();
    write_file_replacing((folder / "plain").string(), "vadu\n");
    write_file_replacing((folder / "empty").string(), "");
    // Each path must refuse both the right password and the empty one, so an empty or missing hash
    // can never be passed by typing nothing.
    const std::string cases[] = {
        kData + "/password_vadu_argon2i.hash",  // not Argon2id
        kData + "/password_truncated.hash",
        (folder / "missing").string(),
        (folder / "plain").string(),  // the password itself, not a hash
        (folder / "empty").string(),
        folder.string(),  // a folder
    };
    for (const std::string& path : cases) {
        EXPECT_FALSE(password_matches(path, "vadu")) << path;
        EXPECT_FALSE(password_matches(path, "")) << path;
    }
}

// The fixture's hash line with one of its parameters changed (the hash itself then no longer
// fits, which does not matter: a hash that costs too much is never tried).
std::string fixture_hash_with(const std::string& from, const std::string& to) {
    std::string line = read_file(kData + "/password_vadu.hash");
    // Keeps only the first line and drops the fixture's CR LF, so the edited parameter lands in a
    // bare hash line that then gets a single LF.
    line.resize(line.find_first_of("\r\n"));
    // from must occur in the fixture; the EXPECT names it if it does not.
    const std::size_t at = line.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return line.replace(at, from.size(), to) + "\n";
}

// A hash states its own cost, and checking a text costs what it states: one beyond
// libsodium's "sensitive" limits (4 passes, 1 GiB) is refused without being tried. Were the
// hash with t = 2^32 - 1 tried, this test would run for hours.
TEST(PasswordFile, AHashCostlierThanTheSensitiveLimitsIsNeverTried) {
    const fs::path folder = test::scratch_folder();
    // Passes and memory are each pushed both to the 32-bit maximum and to just past the limit; t=5
    // is one pass beyond 4, and m counts KiB, so 1048576 would be exactly 1 GiB.
    const std::string costly[] = {
        fixture_hash_with("t=1", "t=4294967295"), fixture_hash_with("t=1", "t=5"),
        fixture_hash_with("m=8", "m=4294967295"),
        fixture_hash_with("m=8", "m=1048577"),  // 1 GiB and 1 KiB
    };
    for (const std::string& line : costly) {
        const std::string path = (folder / "costly").string();
        write_file_replacing(path, line);
        EXPECT_FALSE(password_matches(path, "vadu")) << line;
        // usable_password_hash gives the same verdict on the line itself, without a file.
        EXPECT_FALSE(usable_password_hash(line)) << line;
    }

    // A true hash of "vadu" one pass beyond the limit is refused all the same; at the limit
    // it is tried.
    const std::size_t least_memory = least_password_cost().memory;
    // Both files use the least memory, so only the pass count differs between them.
    write_password_hash((folder / "t5").string(), "vadu", {5, least_memory});
    write_password_hash((folder / "t4").string(), "vadu", {4, least_memory});
    EXPECT_FALSE(password_matches((folder / "t5").string(), "vadu"));
    EXPECT_TRUE(password_matches((folder / "t4").string(), "vadu"));
}

TEST(PasswordFile, TheCostIsReadAsLibsodiumReadsIt) {
    struct Case {
        const char* hash;
        std::optional<PasswordCost> cost;
    };
    // m is in KiB and memory in bytes: 65536 KiB is 64u << 20 bytes, 1048576 KiB is 1u << 30, and
    // the 32-bit maximum times 1024 needs the 64-bit product. Numbers must be plain decimal,
    // without a leading zero or sign, and must fit in 32 bits. The version, the m, t, p order and
    // the closing $ are all required, and only $argon2id$ counts.
    const Case cases[] = {
        {"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA", PasswordCost{2, 64u << 20}},
        {"$argon2id$v=19$m=1048576,t=4,p=1$", PasswordCost{4, 1u << 30}},
        {"$argon2id$v=19$m=4294967295,t=4294967295,p=1$",
         PasswordCost{4294967295u, 4294967295ull * 1024}},
        {"$argon2id$v=19$m=065536,t=2,p=1$", std::nullopt},  // leading zero
        {"$argon2id$v=19$m=65536,t=02,p=1$", std::nullopt},
        {"$argon2id$v=19$m=65536,t=4294967296,p=1$", std::nullopt},  // beyond 32 bits
        {"$argon2id$v=19$m=65536,t=+2,p=1$", std::nullopt},
        {"$argon2id$v=19$m=,t=2,p=1$", std::nullopt},
        {"$argon2id$m=65536,t=2,p=1$", std::nullopt},  // no version
        {"$argon2id$v=19$m=65536,t=2,p=1", std::nullopt},
        {"$argon2id$v=19$t=2,m=65536,p=1$", std::nullopt},
        {"$argon2i$v=19$m=65536,t=2,p=1$", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PasswordCost> cost = password_hash_cost(c.hash);
        // ASSERT returns from the test on a mismatch, so the dereferences below never meet an
        // empty optional.
        ASSERT_EQ(cost.has_value(), c.cost.has_value()) << c.hash;
        if (!cost) continue;
        EXPECT_EQ(cost->ops, c.cost->ops) << c.hash;
        EXPECT_EQ(cost->memory, c.cost->memory) << c.hash;
    }
}

// A named pipe is not waited for, a device not read, and a file larger than a password
// file can be is refused, even when it begins with a good hash.
TEST(PasswordFile, OnlyARegularFileOfAPasswordFilesSizeIsRead) {
    const fs::path folder = test::scratch_folder();
    const std::string pipe = (folder / "pipe").string();
    // mkfifo returns 0 on success; the pipe never gets a writer, so a blocking open on it would
    // not return.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string padded = read_file(kData + "/password_vadu.hash");
    // 4u << 10 is 4096. The good hash padded with newlines to 4097 bytes is refused, while the
    // same file cut back to exactly 4096 bytes is accepted, which also shows that blank lines
    // after the hash are ignored.
    padded.resize((4u << 10) + 1, '\n');
    write_file_replacing((folder / "padded").string(), padded);
    for (const std::string& path : {pipe, std::string("/dev/zero"), (folder / "padded").string()})
        EXPECT_FALSE(password_matches(path, "vadu")) << path;
    padded.resize(4u << 10);
    write_file_replacing((folder / "padded").string(), padded);
    EXPECT_TRUE(password_matches((folder / "padded").string(), "vadu"));
}

TEST(PasswordFile, WritingMakesTheFolderAndAFailureKeepsTheOldFile) {
    const fs::path folder = test::scratch_folder();
    // Two folders that do not exist yet must be made by the write.
    const std::string nested = (folder / "new" / "deeper" / "lumo.password").string();
    write_password_hash(nested, "vadu", least_password_cost());
    EXPECT_TRUE(password_matches(nested, "vadu"));

    // A file where the folder should be: the hash cannot be written.
    write_file_replacing((folder / "blocker").string(), "x");
    // The path runs through a regular file, so the write must throw a RunError with number 76 and
    // leave the blocking file's content untouched.
    try {
        write_password_hash((folder / "blocker" / "lumo.password").string(), "vadu",
                            least_password_cost());
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 76);
    }
    EXPECT_EQ(read_file((folder / "blocker").string()), "x");
}

struct CommandRun {
    int status;
    std::string out, err;
};

// Runs the command on string streams at the least cost and returns its status and the text written
// to each stream.
CommandRun set_password(const std::string& input, const std::string& path, bool interactive) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = set_password_command(in, out, err, path, interactive, least_password_cost());
    return {status, out.str(), err.str()};
}

TEST(SetPasswordCommand, WritesTheHashAndConfirmsWithoutThePassword) {
    const fs::path folder = test::scratch_folder();
    struct Case {
        const char* what;
        const char* input;
        bool interactive;
    };
    const Case cases[] = {
        {"piped", "vadu\n", false},
        {"piped with CR LF", "vadu\r\n", false},
        {"piped without a line end", "vadu", false},
        {"typed twice on a terminal", "vadu\nvadu\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (folder / "lumo.password").string();
        // Each case starts without a file, so the match below proves that this run wrote it.
        fs::remove(path);
        const CommandRun run = set_password(c.input, path, c.interactive);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "Contraseña guardada en " + path + "\n");
        // Prompts and messages on err must never echo the password.
        EXPECT_EQ(run.err.find("vadu"), std::string::npos);
        EXPECT_TRUE(password_matches(path, "vadu"));
        EXPECT_EQ(run.err.empty(), !c.interactive);  // prompts only on a terminal
    }
}

TEST(SetPasswordCommand, ChangesNothingWhenThereIsNoUsablePassword) {
    const fs::path folder = test::scratch_folder();
    const std::string path = (folder / "lumo.password").string();
    // This hash of "old" must still match after every refused run.
    write_password_hash(path, "old", least_password_cost());
    struct Case {
        const char* what;
        const char* input;
        bool interactive;
        const char* reason;
    };
    // On a terminal, a missing second line counts as a mismatch, not as an empty entry.
    const Case cases[] = {
        {"nothing read", "", false,
         "lumo: no se ha leído ninguna contraseña; no se ha cambiado nada\n"},
        {"empty line", "\n", false,
         "lumo: la contraseña no puede estar vacía; no se ha cambiado nada\n"},
        {"second entry differs", "vadu\nvadx\n", true,
         "lumo: las contraseñas no coinciden; no se ha cambiado nada\n"},
        {"no second entry", "vadu\n", true,
         "lumo: las contraseñas no coinciden; no se ha cambiado nada\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandRun run = set_password(c.input, path, c.interactive);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // Checking for "vad" covers both entries of the mismatch case, "vadu" and "vadx".
        EXPECT_EQ(run.err.find("vad"), std::string::npos);
        EXPECT_TRUE(password_matches(path, "old"));
    }
}

TEST(SetPasswordCommand, ReportsAFileThatCannotBeWritten) {
    const fs::path folder = test::scratch_folder();
    write_file_replacing((folder / "blocker").string(), "x");
    const std::string path = (folder / "blocker" / "lumo.password").string();
    const CommandRun run = set_password("vadu\n", path, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    // The whole of err is compared: prefix, path and the reason after the colon, with nothing on
    // out.
    EXPECT_EQ(run.err,
              "lumo: no se pudo escribir " + path + ": No se ha encontrado la ruta de acceso\n");
}

}  // namespace
}  // namespace lumo
