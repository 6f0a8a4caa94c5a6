// The smaller platform services: the clock and calendar, the clipboard, the
// printer and the application itself.
#pragma once

#include <string>

namespace lumo {

class Form;

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::string short_date() const = 0;   // the system's short date form
    virtual std::string time_of_day() const = 0;  // the system's time form
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void set_text(const std::string& text) = 0;
    virtual std::string text() const = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Prints the image of a window on the default printer (or the PDF file
    // that the settings name instead).
    virtual void print_form(const Form& form) = 0;
};

class Application {
public:
    virtual ~Application() = default;
    // Ends the program at once: every window closes, nothing is asked.
    virtual void quit() = 0;
};

}  // namespace lumo
