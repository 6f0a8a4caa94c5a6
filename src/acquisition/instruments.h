// The two instrument layers that the program talks to: the HP-IB interface
// library and the analog-input card driver. main() chooses the back ends (the
// simulated ones by default) and hands them to the main window as one bundle.
#pragma once

#include "acquisition/card/card_driver.h"
#include "acquisition/hpib/hpib.h"

namespace lumo {

struct Instruments {
    HpibLibrary& hpib;
    CardDriver& card;
};

}  // namespace lumo
