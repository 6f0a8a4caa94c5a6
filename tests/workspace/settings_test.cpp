/*
 * Checks how resolve_settings picks the configuration file: a --ini option first, then LUMO_INI,
 * then XDG_CONFIG_HOME, then HOME. The password file is placed beside it. The environment is given
 * as a lookup function, so no real variables are touched. Leer_Configuracion must fill the three
 * Workspace numbers from a file and zero every value it cannot read, including when the name is a
 * pipe, a device, a folder or a file over its size limit.
 */
#include "workspace/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>

#include "files/file_io.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

TEST(Settings, ConfigurationFileComesFromOptionThenEnvironmentThenXdg) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string ini;
    };
    // An empty value counts as unset, so the lookup falls through to the next source.
    const Case cases[] = {
        {"option", {"--ini", "/a/b.ini"}, {{"LUMO_INI", "/env.ini"}}, "/a/b.ini"},
        {"option with =", {"--ini=/c.ini"}, {}, "/c.ini"},
        {"environment", {}, {{"LUMO_INI", "/env.ini"}, {"XDG_CONFIG_HOME", "/x"}}, "/env.ini"},
        {"xdg", {}, {{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, "/x/lumo/lumo.ini"},
        {"home", {}, {{"HOME", "/h"}}, "/h/.config/lumo/lumo.ini"},
        {"empty environment values are ignored",
         {},
         {{"LUMO_INI", ""}, {"XDG_CONFIG_HOME", "/x"}},
         "/x/lumo/lumo.ini"},
    };
    for (const auto& c : cases) {
        const Settings s = resolve_settings(c.args, [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(s.ini_path, c.ini) << c.what;
    }
}

TEST(Settings, PasswordFileLivesBesideTheConfigurationFile) {
    // No environment lookup is given; the option alone decides the path.
    const Settings s = resolve_settings({"--ini", "/etc/lab/lumo.ini"}, nullptr);
    // The .ini name is swapped for .password in the same folder.
    EXPECT_EQ(s.password_path, "/etc/lab/lumo.password");
}

TEST(LeerConfiguracion, ReadsThreeValuesAndZeroesWhatCannotBeRead) {
    struct Case {
        const char* file;
        double tiempo, factor;
        float intervalo;
    };
    // A bad second line zeroes only that value while the third is still read, so lines are read
    // one by one; lines missing from a short file give zero.
    const Case cases[] = {
        {"lumo_ini_valid.ini", 12.5, 3, 0.25f},
        {"lumo_ini_bad_line.ini", 7, 0, 2.5f},
        {"lumo_ini_short.ini", 42, 0, 0},
        {"no_such_file.ini", 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto ws = std::make_unique<Workspace>();
        // Preset to 99 so that a zero shows the value was written and not left as it was.
        ws->Tiempo_Fijo = ws->Factor_Barrido = 99;
        ws->Intervalo_Fijo = 99;
        Leer_Configuracion(*ws, std::string(LUMO_TEST_DATA) + "/" + c.file);
        EXPECT_EQ(ws->Tiempo_Fijo, c.tiempo) << c.file;
        EXPECT_EQ(ws->Factor_Barrido, c.factor) << c.file;
        EXPECT_EQ(ws->Intervalo_Fijo, c.intervalo) << c.file;
    }
}

// Start-up reads the configuration file: a named pipe in its place must not hang the
// program, a device or a folder must not be read, and an endless or huge file not taken.
TEST(LeerConfiguracion, ANameThatIsNoConfigurationFileGivesZerosAtOnce) {
    namespace fs = std::filesystem;
    const fs::path folder = test::scratch_folder();
    const std::string pipe = (folder / "pipe.ini").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = (folder / "huge.ini").string();
    write_file_replacing(huge, "12.5\r\n3\r\n.25\r\n");
    // resize_file pads the file with zero bytes to 64 KiB plus one, so its good first lines do not
    // save a file that is over the limit.
    fs::resize_file(huge, (64u << 10) + 1);
    for (const std::string& path : {pipe, std::string("/dev/zero"), folder.string(), huge}) {
        auto ws = std::make_unique<Workspace>();
        ws->Tiempo_Fijo = ws->Factor_Barrido = 99;
        ws->Intervalo_Fijo = 99;
        Leer_Configuracion(*ws, path);
        EXPECT_EQ(ws->Tiempo_Fijo, 0) << path;
        EXPECT_EQ(ws->Factor_Barrido, 0) << path;
        EXPECT_EQ(ws->Intervalo_Fijo, 0) << path;
    }
    // Removes the folder, pipe included.
    fs::remove_all(folder);
}

}  // namespace
}  // namespace lumo
