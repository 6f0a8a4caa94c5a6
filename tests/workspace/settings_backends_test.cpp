// The settings that choose the instrument back ends: options before environment
// variables, both spellings of an option, and the adapter's read timeout.
#include "workspace/settings_backends.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace lumo {
namespace {

TEST(BackendSettings, OptionsComeBeforeTheEnvironmentAndDefaultsAreSimulated) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        // The *_written fields hold what as_written() gives. An option is shown as "--name value"
        // even when it was given as --name=value, and an environment value as "NAME=value".
        std::string hpib, hpib_written, tarjeta, tarjeta_written;
        int timeout;
        bool error;
    };
    // With nothing set, both back-end values are empty and the read timeout is 1000 ms; when
    // --hpib and LUMO_HPIB are both given, the option wins.
    const Case cases[] = {
        {{}, {}, "", "", "", "", 1000, false},
        {{"--hpib", "prologix:10.0.0.5"},
         {{"LUMO_HPIB", "prologix:/dev/ttyUSB0"}},
         "prologix:10.0.0.5",
         "--hpib prologix:10.0.0.5",
         "",
         "",
         1000,
         false},
        {{},
         {{"LUMO_HPIB", "prologix:/dev/ttyUSB0"}, {"LUMO_TARJETA", "comedi:/dev/comedi0"}},
         "prologix:/dev/ttyUSB0",
         "LUMO_HPIB=prologix:/dev/ttyUSB0",
         "comedi:/dev/comedi0",
         "LUMO_TARJETA=comedi:/dev/comedi0",
         1000,
         false},
        {{"--tarjeta=comedi:/dev/comedi1", "--hpib-timeout=250"},
         {},
         "",
         "",
         "comedi:/dev/comedi1",
         "--tarjeta comedi:/dev/comedi1",
         250,
         false},
        {{}, {{"LUMO_HPIB_TIMEOUT", "3000"}}, "", "", "", "", 3000, false},
        {{"--hpib-timeout", "0"}, {}, "", "", "", "", 1000, true},
        {{"--hpib-timeout", "3001"}, {}, "", "", "", "", 1000, true},
        {{"--hpib-timeout", "2.5"}, {}, "", "", "", "", 1000, true},
        {{"--hpib-timeout", "1e999"}, {}, "", "", "", "", 1000, true},
        {{}, {{"LUMO_HPIB_TIMEOUT", "mucho"}}, "", "", "", "", 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " " + ::testing::PrintToString(c.env));
        // Stands in for getenv. A name absent from the case's map gives nullptr, and the returned
        // pointer stays valid because c outlives the call.
        const BackendSettings s = resolve_backend_settings(c.args, [&c](const char* name) {
            auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(s.hpib.value, c.hpib);
        EXPECT_EQ(s.tarjeta.value, c.tarjeta);
        // as_written() is checked only where a value was set.
        if (!c.hpib.empty()) {
            EXPECT_EQ(s.hpib.as_written(), c.hpib_written);
        }
        if (!c.tarjeta.empty()) {
            EXPECT_EQ(s.tarjeta.as_written(), c.tarjeta_written);
        }
        // An invalid timeout leaves 1000 in place and sets an error, whether it comes from an
        // option or the environment: 0, 3001, 2.5, 1e999 and "mucho" all do this, while 250 and
        // 3000 are taken.
        EXPECT_EQ(s.hpib_timeout_ms, c.timeout);
        // Any non-empty error text counts as an error.
        EXPECT_EQ(!s.error.empty(), c.error) << s.error;
    }
}

}  // namespace
}  // namespace lumo
