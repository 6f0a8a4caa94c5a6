// Settings of the installation that choose the instrument back ends, read once at
// start-up (the back ends are not changed while the program runs):
//
//   --hpib BUS   (or LUMO_HPIB)        the HP-IB bus: "simulado" (the default) or a
//                                      Prologix-type adapter, prologix:HOST[:PORT] or
//                                      prologix:/dev/ttyUSB0
//   --hpib-timeout MS (LUMO_HPIB_TIMEOUT) the adapter's read timeout, 1..3000 ms
//                                      (default 1000)
//   --tarjeta CARD (or LUMO_TARJETA)   the analog-input card: "simulada" (the default)
//                                      or comedi:/dev/comedi0[,/dev/comedi1 ...]
//
// An option takes precedence over its environment variable; "--name VALUE" and
// "--name=VALUE" are both accepted. The texts are only gathered here; the back ends
// read their own syntax (acquisition/hpib/hpib_backend.h, acquisition/card/card_backend.h).
#pragma once

#include <string>
#include <vector>

#include "workspace/settings.h"

namespace lumo {

struct BackendSetting {
    std::string value;   // empty: the default, simulated
    std::string source;  // where it came from, for messages: "--hpib" or "LUMO_HPIB"
    // "--hpib prologix:..." or "LUMO_HPIB=prologix:...": the setting as the user wrote it.
    std::string as_written() const;
};

struct BackendSettings {
    BackendSetting hpib;
    BackendSetting tarjeta;
    int hpib_timeout_ms = 1000;
    std::string error;  // not empty: a value that cannot be right (the program stops)
};

inline constexpr int kHpibTimeoutMinMs = 1;
inline constexpr int kHpibTimeoutMaxMs = 3000;

BackendSettings resolve_backend_settings(const std::vector<std::string>& args,
                                         const Environment& env);

}  // namespace lumo
