// The two instrument layers that the program talks to: the HP-IB interface
// library and the analog-input card driver. main() chooses the back ends (the
// simulated ones by default) and hands them to the main window as one bundle, with
// the Worker where their input and output run (platform/worker.h): the Qt shell's
// thread in the program. Without one the work runs at once on the window's thread.
#pragma once

#include "acquisition/card/card_driver.h"
#include "acquisition/hpib/hpib.h"
#include "platform/worker.h"

namespace lumo {

struct Instruments {
    HpibLibrary& hpib;
    CardDriver& card;
    Worker* worker = nullptr;
};

}  // namespace lumo
