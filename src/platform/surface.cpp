/*
 * Records drawing calls as a compact display list, together with the canvas state that each call
 * stamps onto what it records. Surface turns dot, line, text and print calls into list items using
 * its current colour, width, style and scale. It bumps revision on every change and erasures on
 * every clear. DisplayList keeps one Entry per run of consecutive matching dots or per other item,
 * and finds an item by its index with a binary search over the entries' starts.
 */
#include "platform/surface.h"

#include <algorithm>
#include <utility>

namespace lumo {

// Entry starts ascend because each one is size_ at the time it is pushed. Example: entries
// starting at 0 (a run of 3 dots), 3 (a line) and 4 (a run); for i = 2, upper_bound stops at start
// 3, and one back gives entry 0. An empty list yields 0, so at() then throws.
std::size_t DisplayList::entry_at(std::size_t i) const {
    // The last entry that starts at or before item i.
    const auto it = std::upper_bound(entries_.begin(), entries_.end(), i,
                                     [](std::size_t v, const Entry& e) { return v < e.start; });
    return it == entries_.begin() ? 0 : static_cast<std::size_t>(it - entries_.begin()) - 1;
}

DisplayItem DisplayList::operator[](std::size_t i) const {
    const Entry& e = entries_.at(entry_at(i));
    if (e.run < 0) return others_.at(e.other);
    const DotRun& r = runs_[static_cast<std::size_t>(e.run)];
    // The item's offset inside its run picks the dot; its normalised position uses the scale
    // stored with the run.
    const PackedDot& d = dots_.at(r.first + (i - e.start));
    return DotItem{d.x, d.y, r.nx(d.x), r.ny(d.y), r.color, r.width};
}

std::size_t DisplayList::bytes() const {
    std::size_t n = entries_.capacity() * sizeof(Entry) + runs_.capacity() * sizeof(DotRun) +
                    dots_.capacity() * sizeof(PackedDot) + others_.capacity() * sizeof(DisplayItem);
    // Only text items own heap memory beyond the vectors, so their string capacities are added.
    for (const auto& o : others_)
        if (const auto* t = std::get_if<TextItem>(&o))
            n += t->text.capacity() + t->font.name.capacity();
    return n;
}

void DisplayList::add_dot(double x, double y, Color c, int width, double left, double top, double w,
                          double h) {
    // A dot joins the last run only if no line or text came after it and the colour, width and
    // scale all match, so a change of scale starts a new run and nx, ny stay correct.
    const bool joins = !entries_.empty() && entries_.back().run >= 0 && [&] {
        const DotRun& r = runs_.back();
        return r.color == c && r.width == width && r.left == left && r.top == top &&
               r.width_units == w && r.height_units == h;
    }();
    if (!joins) {
        // count starts at 0 and is raised below on both paths.
        runs_.push_back(DotRun{c, width, left, top, w, h, dots_.size(), 0});
        entries_.push_back(Entry{size_, static_cast<long>(runs_.size() - 1), 0});
    }
    dots_.push_back(PackedDot{x, y});
    ++runs_.back().count;
    ++size_;
}

void DisplayList::add(DisplayItem item) {
    others_.push_back(std::move(item));
    entries_.push_back(Entry{size_, -1, others_.size() - 1});
    ++size_;
}

void DisplayList::clear() {
    entries_.clear();
    runs_.clear();
    dots_.clear();
    others_.clear();
    size_ = 0;
}

Surface::Surface() = default;

void Surface::set_scale(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    // A zero extent would make every position infinite; keep the old one.
    if (width != 0) width_ = width;
    if (height != 0) height_ = height;
}

void Surface::set_background(Color c) {
    background_ = c;
    // Going through clear() bumps erasures, so views repaint from scratch.
    clear();
}

double Surface::nx(double x) const { return (x - left_) / width_; }
double Surface::ny(double y) const { return (y - top_) / height_; }

void Surface::dot(double x, double y) {
    // The scale goes with the dot so that its run can normalise it later, while lines are
    // normalised here at once.
    items_.add_dot(x, y, foreground_, draw_width_, left_, top_, width_, height_);
    ++revision_;
}

void Surface::line(double x1, double y1, double x2, double y2) {
    items_.add(
        LineItem{x1, y1, x2, y2, nx(x1), ny(y1), nx(x2), ny(y2), foreground_, draw_width_, style_});
    ++revision_;
}

void Surface::text(std::string text, double x_twips, double y_twips, HAlign h, VAlign v, Font font,
                   Color color) {
    items_.add(TextItem{std::move(text), x_twips, y_twips, h, v, std::move(font), color});
    ++revision_;
}

void Surface::print(std::string text, double x, double y, Font font) {
    items_.add(TextItem{std::move(text), nx(x), ny(y), HAlign::Left, VAlign::Top, std::move(font),
                        foreground_, true});
    ++revision_;
}

void Surface::clear() {
    items_.clear();
    ++revision_;
    // A view compares this count to tell a full repaint from painting only the items added since.
    ++erasures_;
}

}  // namespace lumo
