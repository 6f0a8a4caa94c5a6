#include "platform/surface.h"

#include <utility>

namespace lumo {

Surface::Surface() { items_.reserve(1024); }

void Surface::set_scale(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    // A zero extent would make every position infinite; keep the old one.
    if (width != 0) width_ = width;
    if (height != 0) height_ = height;
}

void Surface::set_background(Color c) {
    background_ = c;
    clear();
}

double Surface::nx(double x) const { return (x - left_) / width_; }
double Surface::ny(double y) const { return (y - top_) / height_; }

void Surface::dot(double x, double y) {
    items_.push_back(DotItem{x, y, nx(x), ny(y), foreground_, draw_width_});
    ++revision_;
}

void Surface::line(double x1, double y1, double x2, double y2) {
    items_.push_back(
        LineItem{x1, y1, x2, y2, nx(x1), ny(y1), nx(x2), ny(y2), foreground_, draw_width_, style_});
    ++revision_;
}

void Surface::text(std::string text, double x_twips, double y_twips, HAlign h, VAlign v, Font font,
                   Color color) {
    items_.push_back(TextItem{std::move(text), x_twips, y_twips, h, v, std::move(font), color});
    ++revision_;
}

void Surface::print(std::string text, double x, double y, Font font) {
    items_.push_back(TextItem{std::move(text), nx(x), ny(y), HAlign::Left, VAlign::Top,
                              std::move(font), foreground_, true});
    ++revision_;
}

void Surface::clear() {
    items_.clear();
    ++revision_;
}

}  // namespace lumo
