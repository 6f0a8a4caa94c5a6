// Everything the program needs from the machine it runs on, handed to every
// window as one bundle.
#pragma once

#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/timer.h"

namespace lumo {

struct Platform {
    Prompter& prompter;
    Timer& timer;  // the scan timer Reloj of the main window
    Clock& clock;
    Clipboard& clipboard;
    Printer& printer;
    Application& app;
};

}  // namespace lumo
