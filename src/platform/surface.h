// Surface: the program's drawing canvas.
//
// Two kinds exist. A *canvas surface* (a plot such as Graf_Espectro) draws in
// user coordinates set by set_scale(left, top, width, height); a *window
// surface* (the face of a form) prints texts at positions in twips. Both keep
// a display list of everything drawn since the last erase: the Qt canvas
// replays it at whatever size the widget has, and tests read it to check what
// was drawn without pixels. Positions are stored both as given (user units or
// twips, for tests) and normalised to 0..1 of the scale (for replay).
#pragma once

#include <cstdint>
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

    const std::vector<DisplayItem>& items() const { return items_; }
    // Grows with every change, so a view repaints only when something changed.
    std::uint64_t revision() const { return revision_; }

  private:
    double nx(double x) const;
    double ny(double y) const;

    double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    Color background_{255, 255, 255};
    Color foreground_{0, 0, 0};
    int draw_width_ = 1;
    LineStyle style_ = LineStyle::Solid;
    std::vector<DisplayItem> items_;
    std::uint64_t revision_ = 0;
};

}  // namespace lumo
