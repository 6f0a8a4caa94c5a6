// The smaller platform services: the clock and calendar, the clipboard, the
// printer and the application itself.
#pragma once

#include <string>
#include <vector>

namespace lumo {

class Form;

class Clock {
  public:
    virtual ~Clock() = default;
    // The date and the time as the laboratory writes them, whatever the machine's locale:
    // dd/mm/yyyy ("14/12/2026") and hh:mm:ss on 24 hours ("01:51:11").
    virtual std::string short_date() const = 0;
    virtual std::string time_of_day() const = 0;
    // Seconds on a steady clock from an arbitrary origin: for measuring time, never
    // changed by the calendar.
    virtual double seconds() const = 0;
};

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void set_text(const std::string& text) = 0;
    virtual std::string text() const = 0;
};

// What became of a print or an export.
struct PrintResult {
    std::string error;     // empty when it succeeded; otherwise the reason, in Spanish
    std::string pdf_path;  // set when no printer is installed and the page went to this PDF
    bool ok() const { return error.empty(); }
};

// A page of straight lines in a user coordinate system (the plotter page): x runs from
// `left` to left + width, y from `top` to top + height (height negative: y grows upwards).
struct LinePage {
    double left = 0, top = 0, width = 1, height = 1;
    struct Line {
        double x1, y1, x2, y2;
    };
    std::vector<Line> lines;
};

class Printer {
  public:
    virtual ~Printer() = default;
    // Prints the image of a window on the default printer (or the PDF file
    // that the settings name instead), one page.
    virtual PrintResult print_form(const Form& form) = 0;
    // Prints one page of lines, as one job.
    virtual PrintResult print_lines(const LinePage& page) = 0;
    // Writes what a print of the window shows of its plot (canvases, texts printed on the
    // window, labels) into `path`, the format following its extension (.png, .svg, .pdf).
    virtual PrintResult export_form(const Form& form, const std::string& path) = 0;
};

class Application {
  public:
    virtual ~Application() = default;
    // Ends the program at once: every window closes, nothing is asked.
    virtual void quit() = 0;
};

}  // namespace lumo
