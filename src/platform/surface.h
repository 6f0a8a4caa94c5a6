// Surface: the program's drawing canvas.
//
// Two kinds exist. A *canvas surface* (a plot such as Graf_Espectro) draws in
// user coordinates set by set_scale(left, top, width, height); a *window
// surface* (the face of a form) prints texts at positions in twips. Both keep
// a display list of everything drawn since the last erase: the Qt canvas
// replays it at whatever size the widget has, and tests read it to check what
// was drawn without pixels. Positions are given both as drawn (user units or
// twips, for tests) and normalised to 0..1 of the scale (for replay).
//
// A long session overlays scan on scan until Borrar, so the list holds dots by
// the hundred thousand: a dot is kept as its two coordinates alone (16 bytes),
// and the colour, width and scale it shares with the dots drawn just before it
// are kept once for the whole run of them. The list still reads item by item
// as dots, lines and texts in the order they were drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/color.h"
#include "platform/font.h"

namespace lumo {

enum class LineStyle { Solid, Dot };

struct DotItem {
    double x, y;    // user coordinates
    double nx, ny;  // 0..1 across the scale, from the left and the top
    Color color;
    int width;  // pixels
};

struct LineItem {
    double x1, y1, x2, y2;
    double nx1, ny1, nx2, ny2;
    Color color;
    int width;
    LineStyle style;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// A text printed on a window surface at a position in twips; the anchor says
// which point of the text's box stands at (x, y), so the core needs no font
// metrics: the view measures the text when it paints. A text printed on a
// canvas (on_canvas) has the top-left corner of its box at (x, y) given as
// 0..1 across the scale, as the dots' nx and ny, so it keeps its place at any
// size (a flag rather than two more fields keeps every display item small).
struct TextItem {
    std::string text;
    double x, y;  // twips; on_canvas: 0..1 across the scale, from the left and the top
    HAlign halign;
    VAlign valign;
    Font font;
    Color color;
    bool on_canvas = false;
};

using DisplayItem = std::variant<DotItem, LineItem, TextItem>;

// A dot as the list keeps it.
struct PackedDot {
    double x, y;  // user coordinates
};

// Consecutive dots of one colour, width and scale.
struct DotRun {
    Color color;
    int width;
    double left, top, width_units, height_units;  // the scale they were drawn in
    std::size_t first, count;                     // their place in the list's dot store

    double nx(double x) const { return (x - left) / width_units; }
    double ny(double y) const { return (y - top) / height_units; }
};

// The display list: read as a sequence of DisplayItem values (each built on demand, so
// take them by value), or visited run by run, which is how a view replays it.
class DisplayList {
  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    DisplayItem operator[](std::size_t i) const;
    DisplayItem back() const { return (*this)[size_ - 1]; }
    // The dot store, for benchmarks that must keep the list alive.
    const PackedDot* data() const { return dots_.data(); }
    // Bytes held by the list, reserved capacity included.
    std::size_t bytes() const;

    class const_iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = DisplayItem;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = DisplayItem;
        const_iterator(const DisplayList* list, std::size_t i) : list_(list), i_(i) {}
        DisplayItem operator*() const { return (*list_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.i_ == b.i_;
        }

      private:
        const DisplayList* list_;
        std::size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    // Calls dots(run, first, last) for each stretch of dots and item(DisplayItem) for each
    // line and text, in drawing order, from item `from` (an index of the list) to the end.
    template <class Dots, class Item>
    void visit(std::size_t from, Dots&& dots, Item&& item) const {
        if (from >= size_) return;
        for (std::size_t e = entry_at(from); e < entries_.size(); ++e) {
            const Entry& en = entries_[e];
            if (en.run >= 0) {
                const DotRun& r = runs_[static_cast<std::size_t>(en.run)];
                const std::size_t skip = from > en.start ? from - en.start : 0;
                dots(r, dots_.data() + r.first + skip, dots_.data() + r.first + r.count);
            } else {
                item(others_[en.other]);
            }
        }
    }

    void add_dot(double x, double y, Color c, int width, double left, double top, double w,
                 double h);
    void add(DisplayItem item);
    void clear();

  private:
    struct Entry {
        std::size_t start;  // index of its first item in the list
        long run;           // index into runs_, or -1 for a line or a text
        std::size_t other;  // index into others_ when not a run
    };
    std::size_t entry_at(std::size_t i) const;

    std::vector<Entry> entries_;
    std::vector<DotRun> runs_;
    std::vector<PackedDot> dots_;
    std::vector<DisplayItem> others_;
    std::size_t size_ = 0;
};

class Surface {
  public:
    Surface();

    // User coordinates: x runs from left to left + width, y from top to top + height
    // (a negative height makes y grow upwards).
    void set_scale(double left, double top, double width, double height);
    double scale_left() const { return left_; }
    double scale_top() const { return top_; }
    double scale_width() const { return width_; }
    double scale_height() const { return height_; }

    // Setting the background erases everything drawn.
    void set_background(Color c);
    Color background() const { return background_; }
    void set_foreground(Color c) { foreground_ = c; }
    Color foreground() const { return foreground_; }
    void set_draw_width(int pixels) { draw_width_ = pixels < 1 ? 1 : pixels; }
    int draw_width() const { return draw_width_; }
    void set_draw_style(LineStyle s) { style_ = s; }
    LineStyle draw_style() const { return style_; }

    void dot(double x, double y);
    void line(double x1, double y1, double x2, double y2);
    void text(std::string text, double x_twips, double y_twips, HAlign h, VAlign v, Font font,
              Color color);
    // Prints a text on a canvas with the top-left corner of its box at user position (x, y),
    // in the drawing colour (a title on a plot).
    void print(std::string text, double x, double y, Font font);

    // Erases what was drawn and printed; colours and scale stay.
    void clear();

    const DisplayList& items() const { return items_; }
    // Grows with every change, so a view repaints only when something changed.
    std::uint64_t revision() const { return revision_; }
    // Grows with every erase: while it stays, the list only grows at its end, so a view
    // that kept its picture paints just the items added since.
    std::uint64_t erasures() const { return erasures_; }

  private:
    double nx(double x) const;
    double ny(double y) const;

    double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    Color background_{255, 255, 255};
    Color foreground_{0, 0, 0};
    int draw_width_ = 1;
    LineStyle style_ = LineStyle::Solid;
    DisplayList items_;
    std::uint64_t revision_ = 0;
    std::uint64_t erasures_ = 0;
};

}  // namespace lumo
