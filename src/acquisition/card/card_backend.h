// The analog-input card back end chosen at start-up (workspace/settings_backends.h):
// the simulated card, or the Comedi devices of the setting (comedi_card.h).
//
// As for the HP-IB bus: a setting that names no back end stops the program before its
// window opens; a Comedi device that cannot be used (no such device, permission
// denied on /dev/comedi0, no analog input, a library missing) leaves the program on
// the simulated card, said once in a message and for the whole run in the status line.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "acquisition/card/card_driver.h"
#include "acquisition/card/comedi_api.h"
#include "workspace/settings_backends.h"

namespace lumo {

// "" when the setting names a back end; else what is wrong with it.
std::string card_setting_error(const BackendSetting& setting);

struct CardBackend {
    std::unique_ptr<CardDriver> driver;  // nullptr: the simulated card
    std::string failure;
    std::string message;  // shown once at start-up when the back end could not start
    std::string status;   // the status line's text for the whole run
    // Shown once at start-up while the back end works: a board that reads uncalibrated.
    std::string notice;
};

// Starts the back end of the setting over this Comedi table (nullopt: the library is
// missing, for the reason in `why_missing`).
CardBackend open_card_backend(const BackendSetting& setting, std::optional<ComediApi> api,
                              const std::string& why_missing = "");

// The same over the installed libcomedi.
CardBackend open_card_backend(const BackendSetting& setting);

}  // namespace lumo
