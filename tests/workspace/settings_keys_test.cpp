/*
 * Checks that key=value settings can live in the configuration file after its first three lines,
 * which hold the numbers read by Leer_Configuracion and parse_configuration. with_setting_keys
 * adds a key, replaces it in place or removes it in the file text, and pads a short file with zero
 * lines. parse_setting_keys reads the keys back, and store_setting_keys and read_setting_keys do
 * the same on a file on disk. Escribir_Configuracion rewrites the numbers and must keep the stored
 * keys, and neither side may change what the other reads.
 */
#include "workspace/settings_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/file_io.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "workspace/configuration.h"
#include "workspace/settings.h"
#include "workspace/workspace.h"

namespace lumo {
namespace {

TEST(SettingKeys, FollowTheThreeNumbersAndLeaveThemAlone) {
    struct Case {
        const char* what;
        std::string before;
        // A nullopt value removes the key; a string adds or replaces it.
        std::map<std::string, std::optional<std::string>> changes;
        std::string after;
    };
    // Every output uses CR LF, even where the input was LF-only or empty.
    const Case cases[] = {
        {"keys added after the numbers",
         "12.5\r\n3\r\n.1\r\n",
         {{"presion_modo", "2"}},
         "12.5\r\n3\r\n.1\r\npresion_modo=2\r\n"},
        {"a key replaced in its place, the others kept",
         "1\r\n2\r\n3\r\na=1\r\npresion_modo=1\r\nz=9\r\n",
         {{"presion_modo", "2"}},
         "1\r\n2\r\n3\r\na=1\r\npresion_modo=2\r\nz=9\r\n"},
        {"a key removed",
         "1\r\n2\r\n3\r\npresion_lambda0=694.25\r\n",
         {{"presion_lambda0", std::nullopt}},
         "1\r\n2\r\n3\r\n"},
        {"no file yet: zeros for the numbers", "", {{"k", "v"}}, "0\r\n0\r\n0\r\nk=v\r\n"},
        {"a short file keeps its lines and gets zeros",
         "7\n",
         {{"k", "v"}},
         "7\r\n0\r\n0\r\nk=v\r\n"},
        {"lines of another shape stay",
         "1\r\n2\r\n3\r\n# nota\r\n",
         {{"k", "v"}},
         "1\r\n2\r\n3\r\n# nota\r\nk=v\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(with_setting_keys(c.before, c.changes), c.after) << c.what;
    // A line is split at its first '=', so a value may hold more '=' signs. An empty value is
    // kept, while the empty key and the B line are dropped.
    const SettingKeys keys = parse_setting_keys("1\r\n2\r\n3\r\na=x=y\r\nB=no\r\n=no\r\nc=\r\n");
    EXPECT_EQ(keys, (SettingKeys{{"a", "x=y"}, {"c", ""}}));
    // A file holding only keys yields none, because its first three lines are taken as the
    // numbers.
    EXPECT_TRUE(parse_setting_keys("a=1\r\nb=2\r\n").empty()) << "the first three lines are values";
}

// The parameters dialog rewrites the three numbers and keeps the keys; the keys are stored
// without touching the numbers; the numbers are read as before.
TEST(SettingKeys, SurviveTheParametersDialogAndLeaveTheNumbersReadable) {
    const std::string path = (test::scratch_folder() / "lumo.ini").string();
    Escribir_Configuracion(path, 12.5, 3, 0.1f);
    store_setting_keys(path, {{"presion_escala", "mao1986"}});
    // Rewriting the numbers after a key was stored must keep the key line.
    Escribir_Configuracion(path, 4, 5, 6);
    EXPECT_EQ(read_file(path), "4\r\n5\r\n6\r\npresion_escala=mao1986\r\n");
    Workspace ws;
    Leer_Configuracion(ws, path);
    // Leer_Configuracion still reads the first and third lines as numbers while a key line follows
    // them.
    EXPECT_EQ(ws.Tiempo_Fijo, 4);
    EXPECT_EQ(ws.Intervalo_Fijo, 6);
    EXPECT_EQ(read_setting_keys(path), (SettingKeys{{"presion_escala", "mao1986"}}));
    // A missing file gives no keys rather than an error.
    EXPECT_TRUE(read_setting_keys(path + ".missing").empty());
}

// Whatever a configuration file holds (the reader's seeds: valid, short, damaged, LF-only,
// empty), storing and removing keys leaves the three numbers the program reads as they were.
TEST(SettingKeys, NeverChangeTheNumbersOfAnyConfigurationFile) {
    // The fuzzing seeds sit one level above the test data folder.
    const std::filesystem::path seeds =
        std::filesystem::path(test::data("")) / ".." / "fuzz" / "corpus" / "configuration";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = read_file(entry.path().string());
        const ConfigurationValues before = parse_configuration(bytes);
        const std::string with = with_setting_keys(bytes, {{"presion_modo", "2"}});
        // Each seed gets a key added and then removed, and both results are checked.
        const std::string without = with_setting_keys(with, {{"presion_modo", std::nullopt}});
        for (const std::string& after : {with, without}) {
            const ConfigurationValues v = parse_configuration(after);
            EXPECT_EQ(v.tiempo_fijo, before.tiempo_fijo);
            EXPECT_EQ(v.factor_barrido, before.factor_barrido);
            EXPECT_EQ(v.intervalo_fijo, before.intervalo_fijo);
        }
        EXPECT_EQ(parse_setting_keys(with).at("presion_modo"), "2");
        EXPECT_EQ(parse_setting_keys(without).count("presion_modo"), 0u);
        ++seen;
    }
    // Without this check, an empty or misplaced seed folder would let the test pass having checked
    // nothing.
    EXPECT_GT(seen, 0) << "no configuration files in " << seeds;
}

}  // namespace
}  // namespace lumo
