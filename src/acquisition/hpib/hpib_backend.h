// The HP-IB back end chosen at start-up (workspace/settings_backends.h): the simulated
// bus, or a Prologix-type adapter (prologix_hpib.h).
//
// A setting that names no back end ("prologix" without its adapter, an unknown kind)
// is an error of the installation and stops the program before its window opens. A
// back end that is named right but cannot start (no such host, a refused connection,
// no such device, no permission) does not stop it: the program goes on with the
// simulated bus and says so, once in a message and for the whole run in the status
// line, so that nobody takes simulated readings for real ones.
#pragma once

#include <memory>
#include <string>

#include "acquisition/hpib/hpib.h"
#include "workspace/settings_backends.h"

namespace lumo {

// "" when the setting names a back end; else what is wrong with it.
std::string hpib_setting_error(const BackendSetting& setting);

struct HpibBackend {
    std::unique_ptr<HpibLibrary> library;  // nullptr: the simulated bus
    std::string failure;                   // why a real back end could not start
    // The message shown once at start-up when it could not ("" otherwise).
    std::string message;
    // What the status line says for the whole run ("" otherwise).
    std::string status;
};

// Starts the back end of the setting (a connection attempt is bounded by
// connect_timeout_ms). A simulated setting gives no library and no failure.
HpibBackend open_hpib_backend(const BackendSetting& setting, int read_timeout_ms,
                              int connect_timeout_ms = 2000);

}  // namespace lumo
